#include "Lua/ScriptLimits.h"

#include "Lua/LuaHost.h"
#include "Platform/StopSignals.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

namespace Lua {

namespace {

std::atomic<int> millionInstructions {kDefaultMillionInstructions};
std::atomic<int> memoryMiB {kDefaultMemoryMiB};

std::uint64_t instructionBound()
{
    return static_cast<std::uint64_t>(millionInstructions.load()) * 1000000u;
}

std::size_t memoryCapBytes()
{
    return static_cast<std::size_t>(memoryMiB.load()) << 20;
}

// What a run of one state has used; the allocator's user data, so that the hook of any coroutine
// of the state finds it.
struct StateBudget
{
    enum class Ending { None, PastBound, Stopping };

    std::size_t bytesInUse = 0;
    int runDepth = 0;                // runs in progress: the outermost and those it called
    std::uint64_t instructions = 0;  // since the outermost run began
    std::uint64_t stopSeenAt = 0;    // the count when this run first saw a stop request (0: not yet)
    Ending ending = Ending::None;
    bool memoryRefused = false;      // in the outermost run
    // After a refusal runs collect first (what the refused run left may become unreachable only
    // once its caller lets go of it) until the memory is back under three quarters of the cap;
    // otherwise growth near the cap, by an eighth of the cap since the last such collection, does,
    // so that a big live set is not collected for every run.
    bool collectBeforeNextRun = false;
    std::size_t bytesAfterCollection = 0;
};

// The error report of a run that hit the cap needs a little memory of its own (its texts, the
// stack dump): allowed this far past the cap while the run is being reported on.
constexpr std::size_t kReportAllowance = 1 << 20;
thread_local int reportsInProgress = 0;

void logRefusal(const StateBudget& budget, std::size_t asked)
{
    Print("LUA: scripts hold " + std::to_string(budget.bytesInUse >> 20) + " MiB and ask for "
          + std::to_string(asked) + " bytes more, past the cap of " + std::to_string(memoryMiB.load())
          + " MiB (the setting scriptMemoryMiB): the script gets \"not enough memory\"");
}

void* limitedAllocate(void* userData, void* block, std::size_t oldSize, std::size_t newSize)
{
    StateBudget& budget = *static_cast<StateBudget*>(userData);
    if (newSize == 0) {
        std::free(block);
        budget.bytesInUse -= oldSize;
        return nullptr;
    }
    // Only inside a run: outside one the engine itself allocates, with no protected call to catch
    // the error, and giving back never fails.
    if (budget.runDepth > 0 && newSize > oldSize) {
        const std::size_t cap = memoryCapBytes() + (reportsInProgress > 0 ? kReportAllowance : 0);
        if (budget.bytesInUse - oldSize + newSize > cap) {
            if (!budget.memoryRefused)
                logRefusal(budget, newSize - oldSize);
            budget.memoryRefused = true;
            budget.collectBeforeNextRun = true;
            return nullptr; // Lua raises "not enough memory"
        }
    }
    void* moved = std::realloc(block, newSize);
    if (moved)
        budget.bytesInUse = budget.bytesInUse - oldSize + newSize;
    return moved;
}

StateBudget* budgetOf(lua_State* L)
{
    void* userData = nullptr;
    if (lua_getallocf(L, &userData) != &limitedAllocate)
        return nullptr;
    return static_cast<StateBudget*>(userData);
}

const char* endingText(const StateBudget& budget)
{
    return budget.ending == StateBudget::Ending::Stopping ? "script ended: the game is stopping"
                                                          : "script ended: it ran past its instruction bound";
}

void logEnding(const StateBudget& budget)
{
    if (budget.ending == StateBudget::Ending::Stopping)
        Print("LUA: the game is asked to stop: the running script is ended");
    else
        Print("LUA: a script ran past " + std::to_string(millionInstructions.load())
              + " million instructions (the setting scriptMillionInstructions): it is ended");
}

// Raises the run's ending error, with the script's place in front as Lua's own errors have it.
[[noreturn]] void raiseEnding(lua_State* L, const StateBudget& budget)
{
    {
        const MemoryForReports allowance;
        luaL_where(L, 0);
        lua_pushstring(L, endingText(budget));
        if (budget.ending == StateBudget::Ending::PastBound)
            lua_pushfstring(L, " of %d million instructions (scriptMillionInstructions)", millionInstructions.load());
        else
            lua_pushliteral(L, "");
        lua_concat(L, 3);
    }
    lua_error(L);
    std::abort(); // lua_error does not return
}

bool stopGraceIsOver(StateBudget& budget)
{
    if (!Platform::isStopRequested())
        return false;
    if (budget.stopSeenAt == 0)
        budget.stopSeenAt = budget.instructions;
    return budget.instructions - budget.stopSeenAt > kStopGraceInstructions;
}

void countHook(lua_State* L, lua_Debug*)
{
    StateBudget* budget = budgetOf(L);
    if (!budget || budget->runDepth == 0)
        return;
    budget->instructions += kInstructionsPerLook;
    if (budget->ending == StateBudget::Ending::None) {
        if (stopGraceIsOver(*budget))
            budget->ending = StateBudget::Ending::Stopping;
        else if (budget->instructions > instructionBound())
            budget->ending = StateBudget::Ending::PastBound;
        else
            return;
        logEnding(*budget);
    }
    // Raised again at every look until the run is over: a script that catches it does not get far.
    raiseEnding(L, *budget);
}

// A full collection outside any run, protected: a __gc metamethod may fail.
int collectAll(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

void collectProtected(lua_State* L)
{
    if (lua_cpcall(L, &collectAll, nullptr) != 0)
        lua_pop(L, 1);
}

// One run, or a part of the run that is in progress.
class RunScope
{
public:
    explicit RunScope(lua_State* L) : state(L), budget(budgetOf(L))
    {
        if (!budget)
            return;
        if (budget->runDepth == 0) {
            // Near the cap, what is unreachable goes first: the collector's pace would leave it
            // until past the cap, where the run's growth is refused.
            const std::size_t cap = memoryCapBytes();
            if (budget->collectBeforeNextRun
                || budget->bytesInUse > std::max(cap / 4 * 3, budget->bytesAfterCollection + cap / 8)) {
                collectProtected(L);
                // After a refusal, runs collect first until the memory is back well under the cap.
                budget->collectBeforeNextRun = budget->collectBeforeNextRun && budget->bytesInUse > cap / 4 * 3;
                budget->bytesAfterCollection = budget->bytesInUse;
            }
            budget->instructions = 0;
            budget->stopSeenAt = 0;
            budget->ending = StateBudget::Ending::None;
            budget->memoryRefused = false;
        }
        ++budget->runDepth;
    }
    ~RunScope()
    {
        if (!budget || --budget->runDepth > 0 || !budget->memoryRefused)
            return;
        // A run that met the cap: what it left unreachable goes now, not when the collector's
        // pace gets there, so that the next run is not refused for garbage.
        collectProtected(state);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    // A nested call while the run is being ended: it runs nothing.
    bool refused() const { return budget && budget->runDepth > 1 && budget->ending != StateBudget::Ending::None; }
    void pushEndingText() const
    {
        const MemoryForReports allowance;
        lua_pushstring(state, endingText(*budget));
    }

private:
    lua_State* state;
    StateBudget* budget;
};

// ---- the catching functions of the base library, passing on the ending error ----

void raiseIfEnding(lua_State* L)
{
    StateBudget* budget = budgetOf(L);
    if (budget && budget->runDepth > 0 && budget->ending != StateBudget::Ending::None)
        raiseEnding(L, *budget);
}

int guardedPcall(lua_State* L)
{
    luaL_checkany(L, 1);
    raiseIfEnding(L);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status != 0 && IsRunEnding(L))
        lua_error(L); // the caught error, on top
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

// xpcall's message handler runs inside the failing code's error, where an ending error came from
// the hook and no hook looks: while the run is being ended the message passes unchanged.
int guardedMessageHandler(lua_State* L)
{
    if (IsRunEnding(L))
        return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int guardedXpcall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    raiseIfEnding(L);
    lua_pushcclosure(L, &guardedMessageHandler, 1); // takes the script's handler
    lua_insert(L, 1);                               // under the function it guards
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    if (status != 0 && IsRunEnding(L))
        lua_error(L);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

// coroutine.resume catches its coroutine's error: the library's own, called through an upvalue.
int guardedResume(lua_State* L)
{
    raiseIfEnding(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    if (IsRunEnding(L) && lua_gettop(L) >= 2 && !lua_toboolean(L, 1)) {
        lua_settop(L, 2);
        lua_error(L);
    }
    return lua_gettop(L);
}

} // namespace

void SetInstructionBound(int millions)
{
    millionInstructions = std::clamp(millions, 1, kMostMillionInstructions);
}

void SetMemoryCap(int mebibytes)
{
    memoryMiB = std::clamp(mebibytes, kLeastMemoryMiB, kMostMemoryMiB);
}

MemoryForReports::MemoryForReports() { ++reportsInProgress; }
MemoryForReports::~MemoryForReports() { --reportsInProgress; }

int InstructionBoundMillions() { return millionInstructions.load(); }
int MemoryCapMiB() { return memoryMiB.load(); }

lua_State* NewLimitedState()
{
    auto* budget = new StateBudget;
    lua_State* L = lua_newstate(&limitedAllocate, budget);
    if (!L) {
        delete budget;
        return nullptr;
    }
    lua_sethook(L, &countHook, LUA_MASKCOUNT, kInstructionsPerLook);
    return L;
}

void CloseLimitedState(lua_State* L)
{
    if (!L)
        return;
    StateBudget* budget = budgetOf(L);
    lua_close(L);
    delete budget;
}

void GuardCatchingFunctions(lua_State* L)
{
    lua_pushcfunction(L, &guardedPcall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, &guardedXpcall);
    lua_setglobal(L, "xpcall");
    lua_getglobal(L, "coroutine");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "resume");
        lua_pushcclosure(L, &guardedResume, 1);
        lua_setfield(L, -2, "resume");
    }
    lua_pop(L, 1);
}

int RunProtected(lua_State* L, int argumentCount, int resultCount, int handlerIndex)
{
    RunScope run(L);
    if (run.refused()) {
        lua_pop(L, argumentCount + 1);
        run.pushEndingText();
        return LUA_ERRRUN;
    }
    return lua_pcall(L, argumentCount, resultCount, handlerIndex);
}

int ResumeRun(lua_State* coroutine, int argumentCount)
{
    RunScope run(coroutine);
    if (run.refused()) {
        lua_pop(coroutine, argumentCount);
        run.pushEndingText();
        return LUA_ERRRUN;
    }
    return lua_resume(coroutine, argumentCount);
}

bool IsRunEnding(lua_State* L)
{
    const StateBudget* budget = budgetOf(L);
    return budget && budget->runDepth > 0 && budget->ending != StateBudget::Ending::None;
}

std::size_t BytesInUse(lua_State* L)
{
    const StateBudget* budget = budgetOf(L);
    return budget ? budget->bytesInUse : 0;
}

} // namespace Lua
