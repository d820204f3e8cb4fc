#pragma once
// Everything the game adds to Lua, registered once at start-up in this order: the first group of
// global functions, the classes "DataStore", "PeopleParent" and "GameInfo", the second group of
// functions, then the engine's own script interface, and only then the globals "gameInfo" (the one
// game state) and "lua_Info" (the script store of the player active at that moment, kept for the
// whole run whatever happens to the profiles later).
#include <functional>

#include <lua.hpp>

#include "Lua/Binding.h"

class GameInfo;

namespace ScriptInterface {

// The class "PeopleParent": the butler and the dog as scripts hold them (by reference).
Lua::Scope PeopleParentClass();

// engineRegistration runs between the game's classes and its globals.
void RegisterGameLuaApi(lua_State* L, GameInfo& info, const std::function<void()>& engineRegistration);

} // namespace ScriptInterface
