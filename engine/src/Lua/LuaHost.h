#pragma once
// The one Lua 5.1 interpreter of the process: its life, the lock that serialises every use of it,
// running script files and chunks of text, and the error report every script failure goes through
// (the error text, then the Lua call stack with the locals of every level).
#include <lua.hpp>

#include <mutex>
#include <string>

namespace Lua {

// The interpreter's main state: created by Init, never closed.
extern lua_State* mainState;
// The state calls into Lua use: a script thread's coroutine while it is resumed, else mainState.
// Whoever changes it restores it before releasing scriptLock.
extern lua_State* currentState;
// Held by every script call, for its whole length; recursive, so scripts may call engine code that
// runs Lua again on the same thread.
extern std::recursive_mutex scriptLock;

// The text every error of a call into Lua carries in the caller's report; the Lua error itself
// stays on top of the stack and is written by ReportError.
inline constexpr const char* kRuntimeErrorText = "lua runtime error";

// Creates the interpreter with the standard libraries and the error handler (once; later calls do
// nothing).
void Init();

// Loads and runs a script file (packs first, then the language folder, then the plain path). A file
// that is missing or does not compile is reported and skipped; a runtime error is reported (error
// text, stack dump, then "LUA: Runtime error. File: " and the path) and the call returns. Answers
// whether the file ran to its end.
bool DoFile(const std::string& path);
// Loads a script file the same way without running it: pushes the compiled chunk and answers true,
// or pushes the error text and answers false.
bool LoadFile(lua_State* L, const std::string& path);
// Loads and runs a chunk of text, protected; failures are reported and the program goes on.
void DoString(const std::string& text);

// Writes message (when not empty), then the Lua error text on top of L's stack and the stack dump.
void ReportError(lua_State* L, const std::string& message);
// The report of an error in Lua: the error text on top of the stack, indented, then the stack trace.
// Leaves the error text in place and returns 1: usable as a message handler and as the panic function.
int ErrorHandler(lua_State* L);
void PrintStackTrace(lua_State* L);
std::string StackTrace(lua_State* L, bool withLocals);

// Readable texts of Lua values (used by the stack dump).
std::string ValueToString(lua_State* L, int index);
std::string TableToString(lua_State* L, int index);
std::string ThreadToString(lua_State* L, int index);

// The sink of every report line: the standard error stream and the log.
void Print(const std::string& text);

// lua_pcall with ErrorHandler as the message handler, so that an error is reported with the stack
// as it was where it happened. On failure the error value is left on top of the stack.
bool ProtectedCall(lua_State* L, int argumentCount, int resultCount);

} // namespace Lua
