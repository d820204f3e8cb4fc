/*
 * Looks a named value up in a message's variables through one template, which the typed readers
 * instantiate; the two makers build new messages, and MessageCopying fetches its values through
 * those same readers.
 */
#include "Estate/MessageValues.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

template <class T>
T messageValue(const Message& message, const std::string& name, const char* kind)
{
    const VariableSet::Map& values = message.getVariables().values();
    // The pointer form of boost::get gives null for another stored type instead of throwing, and
    // nothing is converted: an int 3 read as float is logged and gives 0.0.
    if (const auto found = values.find(name); found != values.end())
        if (const T* value = boost::get<T>(&found->second))
            return *value;
    logOnce("Message \"" + message.getPublisher() + "\": no " + kind + " value \"" + name + "\"; read as " + kind +
            " default");
    return T();
}

} // namespace

bool MessageBool(const Message& message, const std::string& name) { return messageValue<bool>(message, name, "bool"); }
int MessageInt(const Message& message, const std::string& name) { return messageValue<int>(message, name, "int"); }
float MessageFloat(const Message& message, const std::string& name)
{
    return messageValue<float>(message, name, "float");
}
std::string MessageString(const Message& message, const std::string& name)
{
    return messageValue<std::string>(message, name, "string");
}
IPoint MessagePoint(const Message& message, const std::string& name)
{
    return messageValue<IPoint>(message, name, "point");
}

Message MessageWithPause(const char* publisher, float pause)
{
    Message made(publisher);
    made.getVariables().setFloat("pause", pause);
    return made;
}

Message MessageCopying(const char* publisher, const Message& from, std::initializer_list<const char*> points,
                       std::initializer_list<const char*> ints)
{
    Message made(publisher);
    // A name that the source lacks is still set in the copy, as (0, 0) here or 0 for an int.
    for (const char* name : points)
        made.getVariables().setPoint(name, MessagePoint(from, name));
    for (const char* name : ints)
        made.getVariables().setInt(name, MessageInt(from, name));
    return made;
}
