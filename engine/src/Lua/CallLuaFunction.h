#pragma once
// Calling a global Lua function by name from C++ code (handlers, transitions, game logic). Each call
// holds Lua::scriptLock, runs on Lua::currentState and is protected: a failing or missing function
// is reported ("LUA: Error in call <name>: ...") and the caller goes on as if it had succeeded.
#include "Core/App/Message.h"
#include "Core/App/VariableSet.h"

#include <string>

void CallLuaFunction(const char* functionName);
// The function gets its own copy of the message.
void CallLuaFunctionWithMessage(const char* functionName, const Message& message);
// The function gets its own copy of the set.
void CallLuaFunctionWithVariables(const char* functionName, const VariableSet& variables);
// The text reaches the script with its full length (embedded zero bytes included).
void CallLuaFunctionWithString(const char* functionName, const std::string& text);
// The function's one result as a VariableSet; an empty set when the call fails or the result is not
// a VariableSet (the latter is logged).
VariableSet CallLuaFunctionReturningVariableSet(const char* functionName, int value);
// The function's one result as a Message (a copy); an empty message when the call fails, when it
// returns nothing or nil, and when the result is something else (the latter is logged).
Message CallLuaFunctionForMessage(const char* functionName, int value);
// The function's one result read as a Lua truth value. A global that is no function (a game
// whose scripts do not define it) gives `whenUndefined` without a report; a failing call is
// reported and gives `whenUndefined` too.
bool CallLuaPredicate(const char* functionName, bool whenUndefined);
