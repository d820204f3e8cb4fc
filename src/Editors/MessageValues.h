#pragma once
// Reading a message's named values without changing it: a missing name, or a value of another
// kind (a script's mistake), reads as empty.
#include "Core/App/Message.h"

#include <string>

namespace GUI {
class Widget;
}

std::string messageText(const Message& message, const std::string& name);
GUI::Widget* messageWidget(const Message& message, const std::string& name);
