#pragma once
// What widgets, layers, scripts and game objects send each other: a sender, an optional target
// layer (empty: the top layer), an event or command text, a number and further named values.
// A plain value, copied into and out of the queues.
#include "Core/App/VariableSet.h"

#include <string>

class Message
{
public:
    Message() = default;
    explicit Message(const std::string& publisher);
    Message(const std::string& publisher, const std::string& data);
    Message(const std::string& publisher, int integerParam);
    Message(const std::string& publisher, const std::string& data, int integerParam);
    explicit Message(int integerParam);

    std::string getPublisher() const { return publisher; }
    std::string getTargetLayer() const { return targetLayer; }
    std::string getData() const { return data; }
    int getIntegerParam() const { return integerParam; }
    // The message's own set; callers (scripts too) change it through this.
    VariableSet& getVariables() { return variables; }
    const VariableSet& getVariables() const { return variables; }

    void setTargetLayer(const std::string& name) { targetLayer = name; }
    void setPublisher(const std::string& name) { publisher = name; }

    bool is(const std::string& publisherName) const { return publisher == publisherName; }
    bool is(const std::string& publisherName, const std::string& dataText) const
    {
        return publisher == publisherName && data == dataText;
    }

private:
    std::string publisher;
    std::string targetLayer;
    std::string data;
    int integerParam = 0;
    VariableSet variables;
};
