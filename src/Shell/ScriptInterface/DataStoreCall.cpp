/*
 * Pushes the function and its argument, runs them in a protected call and puts the stack back to
 * its earlier height, even after an error.
 */
#include "Shell/ScriptInterface/DataStoreCall.h"

#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Shell/GameState/MyDataStore.h"

#include <mutex>

void CallLuaFunctionWithDataStore(const std::string& functionName, const MyDataStore& store)
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    // With no state or no stack room, nothing runs or is reported.
    if (!L || !lua_checkstack(L, 4))
        return;
    const int top = lua_gettop(L);
    lua_getglobal(L, functionName.c_str());
    Lua::push(L, MyDataStore(store));
    if (!Lua::ProtectedCall(L, 1, 0))
        Lua::ReportError(L, "LUA: Error in call " + functionName + ": " + Lua::kRuntimeErrorText);
    lua_settop(L, top);
}
