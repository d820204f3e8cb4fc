/*
 * Hands each message to the Lua function stored by name.
 */
#include "Lua/MessageFunc.h"

#include "Lua/CallLuaFunction.h"

void LuaHandlerFunc::operator()(const Message& message)
{
    CallLuaFunctionWithMessage(functionName.c_str(), message);
}
