#pragma once
// The bounds a script run keeps, so that a script's mistake costs a Lua error, never the game: a
// run that goes on past an instruction bound, or that is running when the game is asked to stop, is
// ended with a Lua error; memory that scripts ask for past a cap is refused with Lua's own "not
// enough memory" error. Both come with a log line, and the frame goes on.
//
// A run is one call of the engine into script code (a file, a chunk, a handler, a script thread's
// step), with whatever that code calls in turn; every call into Lua goes through RunProtected or
// ResumeRun. The bounds hold for states made by NewLimitedState; on other states the two calls are
// plain lua_pcall and lua_resume.
//
// The bounds are against mistakes, not against a hostile script: scripts get the whole Lua library,
// and one that removes the hook with the debug library has removed the bound.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace Lua {

// How often the hook looks at the count and at a stop request, in Lua instructions.
inline constexpr int kInstructionsPerLook = 1000;
// A stop request lets a run go on this many instructions more (well under a tenth of a second):
// the handlers of the frame the request came in finish as they would, with no error in the log; a
// loop is still ended at once as far as anyone can tell.
inline constexpr int kStopGraceInstructions = 10000000;
// The defaults: no demo script comes near either (a run of the game's scripts takes a few million
// instructions, the scripts hold a few MiB).
inline constexpr int kDefaultMillionInstructions = 100;
inline constexpr int kDefaultMemoryMiB = 256;
// The ranges the settings are taken from.
inline constexpr int kMostMillionInstructions = 1000000;
inline constexpr int kLeastMemoryMiB = 16;
inline constexpr int kMostMemoryMiB = 65536;

// The settings, for every limited state; values out of range are clamped to it.
void SetInstructionBound(int millionInstructions);
void SetMemoryCap(int mebibytes);
int InstructionBoundMillions();
int MemoryCapMiB();

// A state whose allocator keeps the memory cap and whose hook keeps the instruction bound (coroutines
// made from it inherit the hook); null when there is no memory for it. Close it with CloseLimitedState.
lua_State* NewLimitedState();
void CloseLimitedState(lua_State* L);
// Replaces pcall, xpcall and coroutine.resume of L's globals (call after opening the libraries) by
// versions that pass on the error that ends a run: a script that catches every error still ends.
void GuardCatchingFunctions(lua_State* L);

// lua_pcall as one run (or as a part of the run that calls it). While the run is being ended a
// nested call runs nothing and fails with the run's error.
int RunProtected(lua_State* L, int argumentCount, int resultCount, int handlerIndex);
// lua_resume of a coroutine as one run, in the same way.
int ResumeRun(lua_State* coroutine, int argumentCount);

// Whether the run on L's state is being ended (past its bound, or stopped): report code then calls
// no script code of its own, which could loop where no hook looks.
bool IsRunEnding(lua_State* L);
// While one stands, the run being reported on may allocate a little past the cap: the report of a
// run that met the cap needs memory for its texts.
class MemoryForReports
{
public:
    MemoryForReports();
    ~MemoryForReports();
    MemoryForReports(const MemoryForReports&) = delete;
    MemoryForReports& operator=(const MemoryForReports&) = delete;
};

// Bytes the scripts of L's state hold now; 0 for a state not made by NewLimitedState.
std::size_t BytesInUse(lua_State* L);

} // namespace Lua
