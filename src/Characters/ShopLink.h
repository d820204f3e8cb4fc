#pragma once
// What the characters hand to the shop, which lies above them: the widget "Shop" of the layer "Shop"
// gets the end-game dialogue, the quest-time lock and the end of a story, and the developer list
// "DialogList" of the same layer gets "Clear" and "AddItem". Both are looked up on every use, since
// the shop layer comes and goes with the screens; without the layer or the widget the message is
// dropped with one log line per message name.
#include "Core/App/Message.h"

// The message unchanged to the widget "Shop"; false when it was dropped.
bool SendToShop(const Message& message);
// The message unchanged to the widget "DialogList"; false when it was dropped.
bool SendToDialogList(const Message& message);
