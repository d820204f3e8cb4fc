/*
 * Constructors that fill some of a message's fields and leave the others at the defaults given in
 * the class.
 */
#include "Core/App/Message.h"

Message::Message(const std::string& publisher) : publisher(publisher) {}

Message::Message(const std::string& publisher, const std::string& data) : publisher(publisher), data(data) {}

Message::Message(const std::string& publisher, int integerParam) : publisher(publisher), integerParam(integerParam) {}

Message::Message(const std::string& publisher, const std::string& data, int integerParam)
    : publisher(publisher), data(data), integerParam(integerParam)
{
}

// The publisher stays empty, so putMessage places such a message in the immediate queue.
Message::Message(int integerParam) : integerParam(integerParam) {}
