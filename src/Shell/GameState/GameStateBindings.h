#pragma once
// The game state as scripts see it: the classes "DataStore" and "GameInfo", and the globals
// "gameInfo" (the one game state) and "lua_Info" (the scripts' store of the player active when the
// globals are set; it shares ownership of that player's record, so it stays valid whatever happens
// to the profile later).
#include "Lua/Binding.h"

class GameInfo;

namespace GameState {

// The classes one by one, for a registration that puts others between them.
Lua::Scope DataStoreClass();
Lua::Scope GameInfoClass();
// The two classes; run before the engine's own registration.
void RegisterClasses(lua_State* L);
// The two globals; run after the engine's registration.
void SetGlobals(lua_State* L, GameInfo& info);

} // namespace GameState
