#pragma once
// The shop as scripts reach it: the widget "Shop" of the layer "Shop".
#include "Core/App/Message.h"

namespace ScriptInterface {

// The shop's answer to the question; an empty message when the shop is not loaded.
Message askShop(const Message& question);
// Hands the message to the shop; nothing when the shop is not loaded.
void tellShop(const Message& message);

} // namespace ScriptInterface
