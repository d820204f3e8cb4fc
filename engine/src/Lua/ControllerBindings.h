#pragma once
// The script side of controllers: the classes "ControllerManager", "TControllerFactory" and
// "IController", and the globals "kernel" (the controller manager) and "controlFactory".
//
// A controller a script makes with controlFactory:Create waits, owned by the engine, until the
// script hands it to kernel:addController; from then on the manager owns it and deletes it when it
// finishes. A controller never added is deleted at shut-down; adding one twice is refused with a
// log line.
#include "Lua/Binding.h"

class IController;

namespace Lua {

Scope controllerClasses();
void setControllerGlobals(lua_State* L);

// Deletes the controllers scripts made and never added (shut-down, tests).
void clearUnaddedControllers();
// How many script-made controllers wait to be added.
std::size_t unaddedControllerCount();

} // namespace Lua
