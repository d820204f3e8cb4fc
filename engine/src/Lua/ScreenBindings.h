#pragma once
// The script side of the screen, the layer registry, layers and widgets: the classes "ScreenImpl",
// "GUIManager", "Layer" and "Widget", the widget accessors of "VariableSet", and the globals
// "Screen" and "GUI". The engine's script interface registers them after "VariableSet".
#include "Lua/Binding.h"

namespace Lua {

// The classes, in the order scripts see them (the widget base before any widget class).
Scope screenClasses();
// Sets "Screen" and "GUI".
void setScreenGlobals(lua_State* L);

} // namespace Lua
