// Script costs on the real interpreter: one frame's update of many waiting script threads, and a
// bound C++ method called from Lua.
#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThread.h"
#include "Lua/ScriptInterface.h"
#include "../engine/tests/Support/LuaTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

// 1,000 threads that started and now wait far longer than the run: an update only counts time.
void BM_ThreadManagerUpdateWaiting(benchmark::State& state)
{
    luatest::openHost();
    const int count = static_cast<int>(state.range(0));
    LuaThreadManager& manager = LuaThreadManager::Global();
    for (int i = 0; i < count; ++i)
        luaL_dostring(Lua::mainState, "SpawnLuaThread(function() Thread():Wait(1e9); coroutine.yield() end)");
    manager.Update(0); // every body starts and begins its wait
    for (auto _ : state)
        manager.Update(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
    manager.TerminateAll();
    manager.Update(0);
}
BENCHMARK(BM_ThreadManagerUpdateWaiting)->Arg(1000);

struct Counter
{
    int total = 0;
    void add(int n) { total += n; }
};

// calls per second of obj:add(1) from a Lua loop (dispatch, argument checks, the call).
void BM_BoundMethodCall(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    Lua::module(L)[(Lua::class_<Counter>("Counter").def(Lua::constructor<>()).def("add", &Counter::add))];
    luaL_dostring(L, "counter = Counter() function Calls(n) local c = counter for i = 1, n do c:add(1) end end");
    const int callsPerRun = 10000;
    for (auto _ : state) {
        lua_getglobal(L, "Calls");
        lua_pushnumber(L, callsPerRun);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * callsPerRun);
    lua_close(L);
}
BENCHMARK(BM_BoundMethodCall);

} // namespace
