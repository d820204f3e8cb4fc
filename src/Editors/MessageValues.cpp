/*
 * Runs a typed getter on a message's variables, turning an absent name or a variant type mismatch
 * into an empty string or null pointer.
 */
#include "Editors/MessageValues.h"

#include <boost/variant/get.hpp>

namespace {

template <class T>
T readValue(const Message& message, const std::string& name, T (VariableSet::*read)(const std::string&))
{
    // The getters are non-const members, so they run on a copy.
    VariableSet values = message.getVariables();
    if (!values.findName(name))
        return T();
    try
    {
        return (values.*read)(name);
    }
    catch (const boost::bad_get&)
    {
        return T();
    }
}

} // namespace

std::string messageText(const Message& message, const std::string& name)
{
    return readValue(message, name, &VariableSet::getString);
}

GUI::Widget* messageWidget(const Message& message, const std::string& name)
{
    return readValue<GUI::Widget*>(message, name, &VariableSet::getWidget);
}
