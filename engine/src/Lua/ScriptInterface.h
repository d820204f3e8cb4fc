#pragma once
// The engine's script interface: the classes, free functions and global objects that scripts see.
// Registered once at start-up, right after Lua::Init, by the application's RegisterLuaApi (the
// game's override registers its own classes first, then calls this).
#include <lua.hpp>

namespace Lua {

void RegisterEngineApi(lua_State* L);

} // namespace Lua
