// Script threads on the real interpreter, driven by the global list as the main loop drives it.
#include "Core/Util/Log.h"
#include "Lua/Binding.h"
#include "Lua/CallLuaFunction.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThread.h"
#include "Lua/ScriptInterface.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class LuaThreads : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        luatest::openHost();
    }

    void SetUp() override
    {
        logPath = (fs::temp_directory_path() / ("qd_luathread_" + std::to_string(::getpid()) + ".html")).string();
        Core::Log::instance().open(logPath, true);
    }

    void TearDown() override
    {
        manager().Unpause();
        manager().TerminateAll();
        manager().Update(0);
        EXPECT_TRUE(manager().isEmpty());
        EXPECT_EQ(Lua::currentState, Lua::mainState);
        EXPECT_EQ(lua_gettop(Lua::mainState), 0);
        Core::Log::instance().close();
        fs::remove(logPath);
    }

    static LuaThreadManager& manager() { return LuaThreadManager::Global(); }

    std::string log() const { return filetest::readFile(logPath); }

    // Runs trusted test code; a failure here is a fault of the test itself.
    void run(const std::string& code)
    {
        const std::string error = luatest::runChunk(code);
        if (!error.empty())
            ADD_FAILURE() << error;
    }

    double number(const char* name)
    {
        lua_getglobal(Lua::mainState, name);
        const double value = lua_isnumber(Lua::mainState, -1) ? lua_tonumber(Lua::mainState, -1) : -1;
        lua_pop(Lua::mainState, 1);
        return value;
    }

    // Sets the global "step" to each update's number, so scripts can note when they ran.
    void updates(int count, float seconds)
    {
        for (int i = 0; i < count; ++i) {
            lua_pushnumber(Lua::mainState, ++step);
            lua_setglobal(Lua::mainState, "step");
            manager().Update(seconds);
        }
    }

    std::string logPath;
    int step = 0;
};

TEST_F(LuaThreads, WaitAndWaitAddTiming)
{
    run("SpawnLuaThread(function()\n"
        "  local t = Thread()\n"
        "  t:Wait(1); got = coroutine.yield(); first = step\n"
        "  t:WaitAdd(1); coroutine.yield(); second = step\n"
        "  t:Wait(1); coroutine.yield(); third = step\n"
        "end)");
    updates(1, 0.3f); // the first step starts the body
    updates(11, 0.3f);
    EXPECT_EQ(number("first"), 5);   // the fourth update after the wait began
    EXPECT_NEAR(number("got"), 1.2, 1e-5);
    EXPECT_EQ(number("second"), 8);  // WaitAdd takes off the 0.2 overshoot: three updates
    EXPECT_EQ(number("third"), 12);  // Wait does not: four updates
}

TEST_F(LuaThreads, FirstStepInNextUpdateOrAtOnce)
{
    run("spawned = 0; SpawnLuaThread(function() spawned = spawned + 1 end)");
    EXPECT_EQ(number("spawned"), 0);
    manager().Update(0);
    EXPECT_EQ(number("spawned"), 1);

    run("ran = 0; RunLuaThread(function() ran = ran + 1 end); afterRun = ran");
    EXPECT_EQ(number("afterRun"), 1);

    // A yield without a wait resumes in the next update; the local table may come first.
    run("ticks = 0; SpawnLuaThread({limit = 3}, function() local l = Thread():Local()"
        " while ticks < l.limit do ticks = ticks + 1; coroutine.yield() end end)");
    updates(5, 0);
    EXPECT_EQ(number("ticks"), 3);
}

TEST_F(LuaThreads, ChildrenFollowTheirParent)
{
    run("childTicks = 0\n"
        "parent = SpawnLuaThread(function()\n"
        "  child = SpawnLuaThread(function() while true do childTicks = childTicks + 1; coroutine.yield() end end)\n"
        "  isChild = Thread():hasChildren()\n"
        "end)");
    updates(1, 0.1f); // parent runs, spawns the child and ends
    updates(2, 0.1f);
    EXPECT_EQ(number("childTicks"), 2);
    run("parentDone = parent:isFinished(); assert(isChild and not parentDone and not luaThreadManager:isEmpty())");

    run("parent:Pause()");
    updates(3, 0.1f);
    EXPECT_EQ(number("childTicks"), 2);
    run("parent:Unpause()");
    updates(1, 0.1f);
    EXPECT_EQ(number("childTicks"), 3);

    // Detached, the child runs on at the top level and the finished parent leaves the list.
    run("child:Detach(); child:Wait(100); parent = nil; collectgarbage()");
    updates(1, 0.1f);
    run("assert(not child:isFinished() and child:GetPtr() ~= nil)");
    run("child:Terminate(); child = nil");
}

TEST_F(LuaThreads, OnStopFuncRunsOnce)
{
    run("stops = 0\n"
        "SpawnLuaThread(function()\n"
        "  Thread():Local().OnStopFunc = function() stops = stops + 1 end\n"
        "end)");
    updates(4, 0.1f);
    EXPECT_EQ(number("stops"), 1);
    EXPECT_TRUE(manager().isEmpty());
}

TEST_F(LuaThreads, StringBodies)
{
    run("function NamedBody() named = 'ran' end\n"
        "missing = SpawnLuaThread('NoSuchGlobalFunction'); finishedAtOnce = missing:isFinished(); missing = nil\n"
        "SpawnLuaThread('NamedBody')\n"
        "noThread = SpawnLuaThread(nil) == nil");
    run("assert(finishedAtOnce and noThread)");
    manager().Update(0);
    run("assert(named == 'ran')");
    EXPECT_TRUE(manager().isEmpty());
}

TEST_F(LuaThreads, TerminatingItselfDuringItsResume)
{
    run("SpawnLuaThread(function()\n"
        "  Thread():Terminate(); afterTerminate = true\n"
        "  coroutine.yield(); neverHere = true\n"
        "end)\n"
        "SpawnLuaThread(function() luaThreadManager:TerminateAll(); coroutine.yield(); alsoNever = true end)");
    updates(3, 0.1f);
    run("assert(afterTerminate and not neverHere and not alsoNever)");
    EXPECT_TRUE(manager().isEmpty());
}

TEST_F(LuaThreads, ErrorsAreReportedAndFinishTheThread)
{
    run("SpawnLuaThread(5)\n"
        "SpawnLuaThread(function() coroutine.yield(); local inside = {n = 1}; error('late failure') end)");
    updates(2, 0.1f);
    const std::string text = log();
    EXPECT_NE(text.find("LUA: Error in resume_function 5: lua runtime error"), std::string::npos) << text;
    EXPECT_NE(text.find("attempt to call a number value"), std::string::npos);
    EXPECT_NE(text.find("LUA: Error in resume: lua runtime error"), std::string::npos);
    EXPECT_NE(text.find("late failure"), std::string::npos);
    EXPECT_NE(text.find("inside = { n = 1}"), std::string::npos) << text;
    EXPECT_NE(text.find("In Thread(0x"), std::string::npos) << text; // the dump names the thread
    EXPECT_NE(text.find(", !finished, running, !paused, parent = 0x0,"), std::string::npos) << text;
    updates(1, 0.1f);
    EXPECT_TRUE(manager().isEmpty());
}

TEST_F(LuaThreads, PausedManagerFreezesButRemovesFinished)
{
    run("frozenTicks = 0\n"
        "SpawnLuaThread(function() while true do frozenTicks = frozenTicks + 1; coroutine.yield() end end)");
    manager().Update(0);
    EXPECT_EQ(number("frozenTicks"), 1);
    run("luaThreadManager:Pause(); done = SpawnLuaThread('NoSuchGlobalFunction')");
    updates(3, 0.1f);
    EXPECT_EQ(number("frozenTicks"), 1);
    run("assert(done:GetPtr() == nil); done = nil"); // the finished one left the list anyway
    run("luaThreadManager:Unpause()");
    updates(1, 0.1f);
    EXPECT_EQ(number("frozenTicks"), 2);
}

TEST_F(LuaThreads, SetWaitFromOutsideAndDescription)
{
    run("woke = 0; sleeper = SpawnLuaThread(function() Thread():Wait(1000); coroutine.yield(); woke = step end)");
    updates(2, 0.1f);
    run("sleeper:SetWait(0.25)");
    updates(4, 0.1f);
    EXPECT_EQ(number("woke"), 5); // 0.25 s after the call: the third update
    run("text = tostring(sleeper); sleeper = nil");
    lua_getglobal(Lua::mainState, "text");
    const std::string text = lua_tostring(Lua::mainState, -1);
    lua_pop(Lua::mainState, 1);
    EXPECT_EQ(text.rfind("Thread(", 0), 0u) << text;
    EXPECT_NE(text.find("\n local = "), std::string::npos) << text;
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// Finding the running thread calls into Lua; its failures are reported once each, even though the
// report's own stack dump looks for the running thread again.
TEST_F(LuaThreads, ThreadFailuresGiveOneReportEach)
{
    run("local saved = getfenv; getfenv = nil; ok, found = pcall(Thread); getfenv = saved\n"
        "assert(ok and found == nil)");
    EXPECT_EQ(occurrences(log(), "LUA: Error in call getfenv"), 1u) << log();

    run("SpawnLuaThread(function() getfenv(0)._thread = 5; castFound = Thread(); castDone = true end)");
    updates(1, 0);
    run("assert(castDone and castFound == nil)");
    EXPECT_EQ(occurrences(log(), "LUA: Cast error"), 1u) << log();
}

// A "__gc" metamethod that raises: the collection of a coroutine release reports it, whether the
// release comes from the main loop (no protected call around it) or from inside a script.
TEST_F(LuaThreads, FailingFinalizerDuringReleaseIsReported)
{
    // RunLuaThread hands no reference to the script, so the list holds the only one.
    const char* garbage = "do local p = newproxy(true); getmetatable(p).__gc = function() error('gc failure') end end\n";
    run(std::string(garbage) + "RunLuaThread(function() end)");
    updates(1, 0); // the finished thread leaves the list and is released
    EXPECT_EQ(occurrences(log(), "LUA: Error in garbage collection"), 1u) << log();

    run("parent = SpawnLuaThread(function() RunLuaThread(function() end); coroutine.yield() end)");
    updates(1, 0); // the parent runs and holds a finished child
    run(std::string(garbage) + "parent:Update(0); parent = nil"); // the child goes inside this chunk
    EXPECT_EQ(occurrences(log(), "LUA: Error in garbage collection"), 2u) << log();
}

// A script that ends a thousand threads at once: the frame runs a few full collections (those of
// the first releases, and the collector's own cycles), not one per release. A finalizer that renews
// itself counts the collections.
TEST_F(LuaThreads, ManyReleasesInAFrameCollectAFewTimes)
{
    run("collections = 0 counting = true "
        "local function renew() getmetatable(newproxy(true)).__gc = function() "
        "  collections = collections + 1 if counting then renew() end end end "
        "renew() collectgarbage() collections = 0 "
        "for i = 1, 1000 do RunLuaThread(function() end) end");
    updates(1, 0); // the thousand finished threads leave the list and are released
    run("counting = false assert(collections >= 1 and collections <= " +
        std::to_string(4 * LuaThread::kCollectingReleasesPerFrame) + ", collections)");
}

} // namespace

namespace {

// A thread that starts itself runs its first step inside its starter, so without a bound each
// start goes one C call deeper until the process's stack runs out. Lua's own limit on nested C
// calls ends the chain with a reported error (where it is met: finding the running thread, or the
// resume), however the starts are nested.
TEST_F(LuaThreads, ThreadsStartingThemselvesEndInAnError)
{
    const char* cases[] = {
        "function R() depth = depth + 1; RunLuaThread(R) end; RunLuaThread(R)",
        "function U() depth = depth + 1; SpawnLuaThread(U):Update(0) end; RunLuaThread(U)",
        "function W() depth = depth + 1; coroutine.wrap(function() RunLuaThread(W) end)() end; RunLuaThread(W)",
        "function L() depth = depth + 1; LuaCallFunction('RunAgain') end; function RunAgain() RunLuaThread(L) end; RunLuaThread(L)",
    };
    Lua::module(Lua::mainState)[Lua::def("LuaCallFunction", [](const std::string& name) { CallLuaFunction(name.c_str()); })];
    for (const char* chunk : cases) {
        SCOPED_TRACE(chunk);
        const size_t reportsBefore = occurrences(log(), "C stack overflow");
        run(std::string("depth = 0\n") + chunk);
        EXPECT_GT(number("depth"), 10);
        EXPECT_LT(number("depth"), 250);
        EXPECT_GT(occurrences(log(), "C stack overflow"), reportsBefore);
        updates(1, 0);
        run("after = false; RunLuaThread(function() after = true end); assert(after)");
    }
}

// A finished thread stays while it has children, so a thread that spawns its successor every step
// lengthens a chain of nested updates by one each frame; attaching can build one too. Both stop at
// the bound with a log line, and the chain then ends.
TEST_F(LuaThreads, ChainsOfThreadsAreBounded)
{
    run("spawned = 0; function S() spawned = spawned + 1; SpawnLuaThread(S) end; SpawnLuaThread(S)");
    updates(LuaThread::kMostNestedThreads + 50, 0);
    EXPECT_EQ(number("spawned"), LuaThread::kMostNestedThreads);
    EXPECT_EQ(occurrences(log(), "the thread started inside the innermost one is refused"), 1u) << log();
    updates(LuaThread::kMostNestedThreads + 2, 0);
    EXPECT_TRUE(manager().isEmpty());

    // Bottom up: each new thread takes the chain built so far as its child.
    run("local w = function() coroutine.yield() end\n"
        "chain = SpawnLuaThread(w)\n"
        "for i = 2, 250 do local top = SpawnLuaThread(w); top:Attach(chain); chain = top end");
    EXPECT_EQ(occurrences(log(), "threads nested deeper than 200; the thread is not attached"), 1u) << log();
    run("chain = nil");
}

} // namespace
