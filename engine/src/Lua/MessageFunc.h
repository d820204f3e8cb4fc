#pragma once
// A layer's message handler: the object the screen delivers every message addressed to the layer
// to. MessageFunc ignores messages; LuaHandlerFunc hands each one to a global Lua function looked up
// by name at every call, so a script may define or redefine it after the layer was loaded.
#include "Core/App/Message.h"

#include <string>

class Layer;

class MessageFunc
{
public:
    virtual ~MessageFunc() = default;
    virtual void operator()(const Message& message) {}

    // The handler of a "Handler" element; the text is not used.
    static MessageFunc* Create(const std::string& text) { return new MessageFunc; }

    Layer* owner = nullptr; // set by the layer that owns the handler
};

class LuaHandlerFunc : public MessageFunc
{
public:
    explicit LuaHandlerFunc(const std::string& functionName) : functionName(functionName) {}

    // Calls the function with the message; a script error is reported and the call returns normally.
    void operator()(const Message& message) override;

    const std::string& getFunctionName() const { return functionName; }

private:
    std::string functionName;
};
