/*
 * Runs global Lua functions by name and moves values between C++ and the Lua stack. The entry
 * points say what to push and what to read back, while callByName does the locking, lookup,
 * protected call and stack clean-up. Those that return a value start from a default and overwrite
 * it only in the result reader, so a failed call leaves the default.
 */
#include "Lua/CallLuaFunction.h"

#include "Lua/Binding.h"
#include "Lua/LuaHost.h"

#include <functional>
#include <mutex>

namespace {

// Looks the function up, lets pushArgument push its argument (if any), calls it protected and
// hands the results to readResults. Returns false after reporting a failed call.
bool callByName(const char* functionName, int argumentCount, int resultCount,
                const std::function<void(lua_State*)>& pushArgument,
                const std::function<void(lua_State*)>& readResults = {})
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    // Room for the function, its arguments, the message handler ProtectedCall inserts and one
    // spare slot. Without a state or that room, nothing is called or reported.
    if (!L || !lua_checkstack(L, argumentCount + 3))
        return false;
    const std::string name = functionName ? functionName : "";
    const int top = lua_gettop(L);
    lua_getglobal(L, name.c_str());
    // Must push exactly argumentCount values, because ProtectedCall counts down from the top to
    // find the function: function at slot 6, one argument at 7, and 7 - 1 gives 6.
    if (pushArgument)
        pushArgument(L);
    const bool called = Lua::ProtectedCall(L, argumentCount, resultCount);
    if (!called)
        Lua::ReportError(L, "LUA: Error in call " + name + ": " + Lua::kRuntimeErrorText);
    else if (readResults)
        readResults(L);
    // Drops results and error value alike, so it comes after ReportError and readResults, which
    // read them from the top.
    lua_settop(L, top);
    return called;
}

} // namespace

void CallLuaFunction(const char* functionName)
{
    callByName(functionName, 0, 0, {});
}

void CallLuaFunctionWithMessage(const char* functionName, const Message& message)
{
    callByName(functionName, 1, 0, [&](lua_State* L) { Lua::push(L, Message(message)); });
}

void CallLuaFunctionWithVariables(const char* functionName, const VariableSet& variables)
{
    callByName(functionName, 1, 0, [&](lua_State* L) { Lua::push(L, VariableSet(variables)); });
}

void CallLuaFunctionWithString(const char* functionName, const std::string& text)
{
    callByName(functionName, 1, 0, [&](lua_State* L) { lua_pushlstring(L, text.data(), text.size()); });
}

VariableSet CallLuaFunctionReturningVariableSet(const char* functionName, int value)
{
    VariableSet result;
    callByName(functionName, 1, 1, [&](lua_State* L) { lua_pushnumber(L, value); },
               [&](lua_State* L) {
                   if (const VariableSet* set = Lua::toObject<VariableSet>(L, -1))
                       result = *set;
                   else
                       Lua::Print(std::string("LUA: ") + (functionName ? functionName : "")
                                  + " did not return a VariableSet; an empty one is used");
               });
    return result;
}

Message CallLuaFunctionForMessage(const char* functionName, int value)
{
    Message result;
    callByName(functionName, 1, 1, [&](lua_State* L) { lua_pushnumber(L, value); },
               [&](lua_State* L) {
                   if (const Message* message = Lua::toObject<Message>(L, -1))
                       result = *message;
                   else if (!lua_isnil(L, -1))
                       Lua::Print(std::string("LUA: ") + (functionName ? functionName : "")
                                  + " did not return a Message; an empty one is used");
               });
    return result;
}

bool CallLuaPredicate(const char* functionName, bool whenUndefined)
{
    // Held across both the check and the call, so that another thread taking this lock cannot
    // redefine the global in between; callByName then locks it again recursively.
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    if (!L || !functionName || !lua_checkstack(L, 1))
        return whenUndefined;
    lua_getglobal(L, functionName);
    const bool defined = lua_isfunction(L, -1);
    lua_pop(L, 1);
    if (!defined)
        return whenUndefined;
    bool result = whenUndefined;
    // Follows Lua truth: no result or nil gives false, while 0 gives true.
    callByName(functionName, 0, 1, {}, [&](lua_State* state) { result = lua_toboolean(state, -1) != 0; });
    return result;
}
