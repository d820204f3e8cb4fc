/*
 * Runs a scene script in its own environment table and keeps that table through a registry
 * reference, which is also the sign that a script is loaded. Run creates the reference, the calls
 * fetch functions through it, and the destructor gives it up. Each of these holds the script lock,
 * and Run and the calls put the Lua stack back to its starting height.
 */
#include "Anim/Layered/LayeredAnimationScript.h"

#include "Lua/LuaHost.h"
#include "Lua/ScriptLimits.h"

#include <cstring>
#include <mutex>

namespace {

// Names a scene script does not see: files, processes, modules, the debug library, and the ways to
// load code or to reach the global environment past its own.
bool isHidden(const char* key)
{
    static const char* const hidden[] = {"io", "os", "package", "require", "module", "debug", "dofile",
                                         "loadfile", "load", "loadstring", "getfenv", "setfenv"};
    for (const char* name : hidden)
        if (std::strcmp(key, name) == 0)
            return true;
    return false;
}

// __index of the environment: the globals, less the hidden names; "_G" is the environment itself.
int lookUp(lua_State* L)
{
    // The type is tested first because lua_tostring would turn a number key into a string in
    // place.
    if (lua_type(L, 2) == LUA_TSTRING) {
        const char* key = lua_tostring(L, 2);
        if (isHidden(key)) {
            lua_pushnil(L);
            return 1;
        }
        if (std::strcmp(key, "_G") == 0) {
            lua_pushvalue(L, 1);
            return 1;
        }
    }
    // lua_gettable, unlike a raw read, respects a metatable set on the globals.
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    return 1;
}

// Leaves a new table on the stack whose metatable reads through lookUp, with the globals as its
// upvalue. There is no __newindex, so plain assignments by the script stay in this table.
void pushEnvironment(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushcclosure(L, &lookUp, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
}

} // namespace

LayeredAnimationScript::~LayeredAnimationScript()
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    if (Lua::mainState && environment != noReference)
        luaL_unref(Lua::mainState, LUA_REGISTRYINDEX, environment);
}

bool LayeredAnimationScript::Run(const std::string& path, const std::string& label)
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    if (!L || !lua_checkstack(L, 4))
        return false;
    const int top = lua_gettop(L);
    if (!Lua::LoadFile(L, path)) {
        Lua::ReportError(L, "LUA: Compile error. File: " + path);
        lua_settop(L, top);
        return false;
    }
    pushEnvironment(L);
    // luaL_ref pops what it stores, so the environment is copied first; lua_setfenv then takes the
    // other copy and leaves the chunk on top, ready to run.
    lua_pushvalue(L, -1);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_setfenv(L, -2);
    if (Lua::RunProtected(L, 0, 0, 0) != 0) {
        Lua::ReportError(L, "LUA Error calling [" + label + "]: " + path);
        lua_settop(L, top);
        luaL_unref(L, LUA_REGISTRYINDEX, reference);
        return false;
    }
    lua_settop(L, top);
    // The old environment is released only once the new file has run, so a failed Run leaves the
    // earlier script callable.
    if (environment != noReference)
        luaL_unref(L, LUA_REGISTRYINDEX, environment);
    environment = reference;
    return true;
}

bool LayeredAnimationScript::Call(const char* function, const std::string& label)
{
    return call(function, label, nullptr);
}

bool LayeredAnimationScript::Call(const char* function, const std::string& label, float dt)
{
    return call(function, label, &dt);
}

// A null dt means no argument, so a frame time of 0 is still passed on.
bool LayeredAnimationScript::call(const char* function, const std::string& label, const float* dt)
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    if (!L || environment == noReference || !lua_checkstack(L, 4))
        return false;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, environment);
    // This read honours __index, so a function the script does not define is looked for among the
    // globals.
    lua_getfield(L, -1, function);
    lua_remove(L, -2);
    if (dt)
        lua_pushnumber(L, *dt);
    const bool called = Lua::RunProtected(L, dt ? 1 : 0, 0, 0) == 0;
    if (!called)
        Lua::ReportError(L, "LUA Error calling [" + label + "]");
    lua_settop(L, top);
    return called;
}
