// Script costs on the real interpreter: one frame's update of many waiting script threads, and a
// bound C++ method called from Lua. Each runs its floor after its loop, as many times, and reports
// "per_floor": for the update, the same number of waits counted down in a plain array (the least an
// update must do); for the call, the same Lua loop calling a bare C function through Lua's own API
// (what the binding's dispatch and argument checks add).
#include "SameRunFloor.h"

#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThread.h"
#include "Lua/ScriptInterface.h"
#include "../engine/tests/Support/LuaTestSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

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
    LoopClock clock;
    for (auto _ : state)
        manager.Update(0.016f);
    const double seconds = clock.seconds();
    state.SetItemsProcessed(state.iterations() * count);
    std::vector<double> waits(static_cast<std::size_t>(count), 1e9);
    reportSameRunFloor(state, seconds, [&] {
        for (double& wait : waits)
            wait -= 0.016;
        benchmark::DoNotOptimize(waits.data());
    });
    manager.TerminateAll();
    manager.Update(0);
}
BENCHMARK(BM_ThreadManagerUpdateWaiting)->Arg(1000);

struct Counter
{
    int total = 0;
    void add(int n) { total += n; }
};

// The floor's method: obj:add(1) on a plain table holding a bare C function.
double bareTotal = 0;
int bareAdd(lua_State* L)
{
    bareTotal += lua_tonumber(L, 2);
    return 0;
}

// Runs the Lua function name(calls); false when it failed.
bool callLua(lua_State* L, const char* name, int calls)
{
    lua_getglobal(L, name);
    lua_pushnumber(L, calls);
    return lua_pcall(L, 1, 0, 0) == 0;
}

// calls per second of obj:add(1) from a Lua loop (dispatch, argument checks, the call).
void BM_BoundMethodCall(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    Lua::module(L)[(Lua::class_<Counter>("Counter").def(Lua::constructor<>()).def("add", &Counter::add))];
    luaL_dostring(L, "counter = Counter() function Calls(n) local c = counter for i = 1, n do c:add(1) end end");
    lua_newtable(L);
    lua_pushcfunction(L, bareAdd);
    lua_setfield(L, -2, "add");
    lua_setglobal(L, "bare");
    luaL_dostring(L, "function BareCalls(n) local c = bare for i = 1, n do c:add(1) end end");
    const int callsPerRun = 10000;
    LoopClock clock;
    for (auto _ : state) {
        if (!callLua(L, "Calls", callsPerRun)) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    const double seconds = clock.seconds();
    state.SetItemsProcessed(state.iterations() * callsPerRun);
    reportSameRunFloor(state, seconds, [&] { callLua(L, "BareCalls", callsPerRun); });
    lua_close(L);
}
BENCHMARK(BM_BoundMethodCall);

} // namespace
