// The bounds of a script run on the real interpreter: an endless loop is ended past the instruction
// bound (also when the script catches every error), a stop request ends a run at once, memory past
// the cap is refused with "not enough memory", and each time the caller goes on.
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThread.h"
#include "Lua/LuaThreadManager.h"
#include "Lua/ScriptLimits.h"
#include "Platform/StopSignals.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A bound a test reaches quickly: two million instructions.
constexpr int kTestBound = 2;

class ScriptLimits : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { luatest::openHost(); }

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qd_limits_XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        folder = made;
        logPath = (folder / "log.html").string();
        Core::Log::instance().open(logPath, true);
        Lua::SetInstructionBound(kTestBound);
        // Functions a script reaches the engine through: a handler called by name, a stop signal.
        lua_register(Lua::mainState, "CallHandlerByName", [](lua_State*) {
            CallLuaFunction("Handler");
            return 0;
        });
        lua_register(Lua::mainState, "SignalStop", [](lua_State*) {
            std::raise(SIGTERM);
            return 0;
        });
    }

    void TearDown() override
    {
        LuaThreadManager::Global().TerminateAll();
        LuaThreadManager::Global().Update(0);
        Lua::SetInstructionBound(Lua::kDefaultMillionInstructions);
        Lua::SetMemoryCap(Lua::kDefaultMemoryMiB);
        Core::Log::instance().close();
        ASSERT_EQ(lua_gettop(Lua::mainState), 0) << "a call left values on the main stack";
        fs::remove_all(folder);
    }

    std::string log() const { return filetest::readFile(logPath); }
    size_t count(const std::string& text) const
    {
        const std::string all = log();
        size_t found = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++found;
        return found;
    }

    fs::path folder;
    std::string logPath;
};

TEST_F(ScriptLimits, EndlessLoopInAScriptThreadIsEndedAndTheFrameGoesOn)
{
    Lua::DoString("SpawnLuaThread(function() steps = 0 while true do steps = steps + 1 end end)");
    LuaThreadManager::Global().Update(0.1f);
    EXPECT_TRUE(LuaThreadManager::Global().isEmpty()) << "the thread ended with its error";
    EXPECT_EQ(count("LUA: a script ran past 2 million instructions (the setting scriptMillionInstructions): it is ended"), 1u);
    EXPECT_NE(log().find("script ended: it ran past its instruction bound of 2 million instructions"), std::string::npos);
    EXPECT_NE(log().find("LUA: Error in resume"), std::string::npos);
    // Ended at the bound, not before it and not long after.
    const double steps = std::atof(luatest::globalString("steps").c_str());
    EXPECT_GT(steps, 1e5);
    EXPECT_LT(steps, 2e6);

    // The next run has a bound of its own.
    Lua::DoString("after = 0 for i = 1, 100000 do after = after + 1 end");
    EXPECT_EQ(luatest::globalString("after"), "100000");
}

TEST_F(ScriptLimits, CatchingTheErrorDoesNotKeepTheLoopGoing)
{
    const char* loops[] = {
        "while true do pcall(function() while true do end end) end",
        "while true do xpcall(function() while true do end end, function(m) return m end) end",
        // The message handler of an error that the bound raised runs where no hook looks.
        "xpcall(function() while true do end end, function() while true do end end)",
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
        "while true do pcall(coroutine.wrap(function() while true do end end)) end",
        // A handler the engine calls by name, itself protected: the caller's loop ends too.
        "function Handler() while true do end end while true do CallHandlerByName() end",
        // The report of a failed handler shows its locals through the script's "tostring".
        ("function Handler() local f = print error('with a function local') end "
         "tostring = function() while true do end end CallHandlerByName()"),
    };
    Lua::DoString("savedToString = tostring");
    for (const char* loop : loops) {
        const size_t before = count("it is ended");
        Lua::DoString(loop);
        EXPECT_EQ(count("it is ended"), before + 1) << loop;
    }
    EXPECT_NE(log().find("with a function local"), std::string::npos);
    Lua::DoString("tostring = savedToString Handler = nil after = tostring(12)");
    EXPECT_EQ(luatest::globalString("after"), "12");
}

TEST_F(ScriptLimits, StopRequestEndsTheRunningScriptAtOnce)
{
    Lua::SetInstructionBound(Lua::kMostMillionInstructions); // hours: only the stop can end it
    struct sigaction previous[2] = {};
    sigaction(SIGINT, nullptr, &previous[0]);
    sigaction(SIGTERM, nullptr, &previous[1]);
    Platform::installStopSignalHandlers();
    Platform::setStopEndsProcess(false);

    Lua::DoString("n = 0 while true do n = n + 1 if n == 100 then SignalStop() end end");
    EXPECT_NE(log().find("LUA: the game is asked to stop: the running script is ended"), std::string::npos);
    EXPECT_NE(log().find("script ended: the game is stopping"), std::string::npos);
    // Ended once its grace is over, within one look of the hook.
    EXPECT_LT(std::atof(luatest::globalString("n").c_str()),
              100 + Lua::kStopGraceInstructions + Lua::kInstructionsPerLook);
    // A short run while the request stands (the rest of the frame it came in) finishes unharmed.
    Lua::DoString("short = 0 for i = 1, 10000 do short = short + 1 end");
    EXPECT_EQ(luatest::globalString("short"), "10000");
    // The request is still there for the event pump, which takes it.
    EXPECT_TRUE(Platform::isStopRequested());
    EXPECT_TRUE(Platform::takeStopRequest());
    EXPECT_FALSE(Platform::isStopRequested());

    Platform::setStopEndsProcess(true);
    sigaction(SIGINT, &previous[0], nullptr);
    sigaction(SIGTERM, &previous[1], nullptr);
    Lua::DoString("after = 0 for i = 1, 100000 do after = after + 1 end");
    EXPECT_EQ(luatest::globalString("after"), "100000");
}

TEST_F(ScriptLimits, MemoryPastTheCapIsRefusedAndGivenBack)
{
    Lua::SetMemoryCap(Lua::kLeastMemoryMiB);
    const size_t cap = size_t(Lua::kLeastMemoryMiB) << 20;
    // The process's state may still hold an earlier test's garbage.
    lua_gc(Lua::mainState, LUA_GCCOLLECT, 0);
    ASSERT_LT(Lua::BytesInUse(Lua::mainState), cap / 2);
    Lua::DoString("SpawnLuaThread(function() local kept = {} "
                  "while true do kept[#kept + 1] = string.rep('x', 1048576) .. #kept end end)");
    LuaThreadManager::Global().Update(0.1f);
    EXPECT_TRUE(LuaThreadManager::Global().isEmpty());
    EXPECT_NE(log().find("not enough memory"), std::string::npos);
    EXPECT_EQ(count("past the cap of 16 MiB (the setting scriptMemoryMiB): the script gets \"not enough memory\""), 1u);
    // Once the ended thread is gone, its strings are given back before the next run needs them.
    LuaThreadManager::Global().Update(0.1f);
    Lua::DoString("after = string.rep('a', 1048576):len()");
    EXPECT_EQ(luatest::globalString("after"), "1048576");
    EXPECT_LT(Lua::BytesInUse(Lua::mainState), cap / 2);

    // A script that catches the error and keeps growing is still bounded by the instructions.
    Lua::SetInstructionBound(1);
    Lua::DoString("local kept = {} local function grow() kept[#kept + 1] = string.rep('y', 1024) .. #kept end "
                  "while true do pcall(grow) end");
    EXPECT_NE(log().find("it is ended"), std::string::npos);

    Lua::DoString("after = string.rep('z', 1048576):len()");
    EXPECT_EQ(luatest::globalString("after"), "1048576");
}

TEST_F(ScriptLimits, ReportsShowBigValuesInPart)
{
    Lua::SetMemoryCap(Lua::kDefaultMemoryMiB);
    Lua::DoString("function Handler() local big = string.rep('b', 4000000) local wide = {} "
                  "for i = 1, 100000 do wide[i] = {i} end error('with big locals') end");
    CallLuaFunction("Handler");
    Lua::DoString("Handler = nil");
    const std::string text = log();
    EXPECT_NE(text.find("with big locals"), std::string::npos);
    EXPECT_NE(text.find("\"... (4000000 bytes)"), std::string::npos);
    EXPECT_LT(text.size(), 64u * 1024u) << "the report copied the values whole";
}

// Every state the engine makes is bounded, not only the main one: a state of its own, with the
// catching functions guarded, ends its loop the same way.
TEST_F(ScriptLimits, EveryLimitedStateHasTheBounds)
{
    lua_State* L = Lua::NewLimitedState();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    Lua::GuardCatchingFunctions(L);
    ASSERT_EQ(luaL_loadstring(L, "while true do pcall(function() while true do end end) end"), 0);
    EXPECT_EQ(Lua::RunProtected(L, 0, 0, 0), LUA_ERRRUN);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("script ended"), std::string::npos);
    lua_pop(L, 1);

    Lua::SetMemoryCap(Lua::kLeastMemoryMiB);
    ASSERT_EQ(luaL_loadstring(L, "local t = {} for i = 1, 100 do t[i] = string.rep('m', 1048576) .. i end"), 0);
    EXPECT_EQ(Lua::RunProtected(L, 0, 0, 0), LUA_ERRMEM);
    lua_pop(L, 1);
    // Outside a run the engine's own allocations are never refused.
    lua_pushstring(L, std::string(32u << 20, 'o').c_str());
    EXPECT_GT(Lua::BytesInUse(L), size_t(Lua::kLeastMemoryMiB) << 20);
    Lua::CloseLimitedState(L);
}

} // namespace
