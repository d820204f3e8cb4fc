#pragma once
// Reaching the level screen from its parts: the widget "ISpyField" of the layer "ISpyField" when
// that layer exists, else the level screen of the process (a screen not on a layer: tests, tools).
#include "Core/App/Message.h"

namespace GUI {
class Widget;
}

GUI::Widget* levelScreenWidget();
// Nothing happens while there is no level screen.
void sendToLevelScreen(const Message& message);
