#pragma once
// Helpers for tests and benchmarks that run the real Lua interpreter: the host opened with the
// engine's script API, globals read back, trusted code run. Free of the test framework, so that
// the benchmarks can use it too.
#include "Core/App/TimeMachine.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"

#include <string>

namespace luatest {

// Opens the host and registers the engine's script API, unless probeGlobal (a global the API
// registers) shows an earlier test registered it already.
inline void openHost(const char* probeGlobal = "luaThreadManager")
{
    Lua::Init();
    lua_getglobal(Lua::mainState, probeGlobal);
    const bool registered = !lua_isnil(Lua::mainState, -1);
    lua_pop(Lua::mainState, 1);
    if (!registered)
        Lua::RegisterEngineApi(Lua::mainState);
}

// Puts the time machine's chunk runner back as it found it. The Lua host is opened first: it installs
// its runner once, when it opens, so that a runner saved before the host was open (an empty one) and
// put back after a test opened it would leave the host without a runner for the rest of the process.
class ChunkRunnerRestorer
{
public:
    ChunkRunnerRestorer()
    {
        Lua::Init();
        saved = Core::TimeMachine::getChunkRunner();
    }
    ~ChunkRunnerRestorer() { Core::TimeMachine::setChunkRunner(saved); }
    ChunkRunnerRestorer(const ChunkRunnerRestorer&) = delete;
    ChunkRunnerRestorer& operator=(const ChunkRunnerRestorer&) = delete;

private:
    Core::TimeMachine::ChunkRunner saved;
};

// A global of the main state as a string ("" when it is neither a string nor a number).
inline std::string globalString(const char* name)
{
    lua_getglobal(Lua::mainState, name);
    const char* text = lua_tostring(Lua::mainState, -1);
    std::string value = text ? text : "";
    lua_pop(Lua::mainState, 1);
    return value;
}

// Runs trusted code on the main state: the error text, empty when it ran.
inline std::string runChunk(const std::string& code)
{
    lua_State* L = Lua::mainState;
    if (luaL_dostring(L, code.c_str()) == 0)
        return {};
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(null)";
    lua_pop(L, 1);
    return error;
}

} // namespace luatest
