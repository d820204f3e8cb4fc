#pragma once
// Calls a global Lua function with one "DataStore" argument (a copy of the store), under the Lua
// lock like the other call functions; a failing or missing function is reported ("LUA: Error in
// call <name>: ...") and the caller goes on.
#include <string>

class MyDataStore;

void CallLuaFunctionWithDataStore(const std::string& functionName, const MyDataStore& store);
