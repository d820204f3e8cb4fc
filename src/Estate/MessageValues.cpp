#include "Estate/MessageValues.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

template <class T>
T messageValue(const Message& message, const std::string& name, const char* kind)
{
    const VariableSet::Map& values = message.getVariables().values();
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
