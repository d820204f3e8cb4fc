#pragma once
// The one reading of a message's named values for every scene and scene-object handler. A value
// the sender left out, or stored as another kind, reads as the kind's default (false, 0, 0.0, "",
// (0, 0)) and is logged once per message, name and kind, instead of throwing out of the handler.
// The message itself is not changed.
#include <initializer_list>
#include <string>

#include "Core/App/Message.h"

bool MessageBool(const Message& message, const std::string& name);
int MessageInt(const Message& message, const std::string& name);
float MessageFloat(const Message& message, const std::string& name);
std::string MessageString(const Message& message, const std::string& name);
IPoint MessagePoint(const Message& message, const std::string& name);

// A new message with the float "pause" (the phone's and the objects' appear and disappear).
Message MessageWithPause(const char* publisher, float pause);
// A new message that carries the named points (and ints) of the received one.
Message MessageCopying(const char* publisher, const Message& from, std::initializer_list<const char*> points,
                       std::initializer_list<const char*> ints = {});
