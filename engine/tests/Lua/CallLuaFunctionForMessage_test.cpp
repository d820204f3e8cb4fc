// A global script function called with one number for a message back: the result's parts and
// variables arrive, the script lock is held during the call, and a failing, missing or wrong-typed
// function gives an empty message. A global function asked a yes-or-no question: its answer as a
// Lua truth value; a global that is no function gives the caller's fallback quietly, a failing call
// gives it with a report. Both read back from the real log.
#include "Core/App/Message.h"
#include "Core/Util/Log.h"
#include "Lua/Binding.h"
#include "Lua/CallLuaFunction.h"
#include "Lua/LuaHost.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class CallForMessage : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { luatest::openHost(); }

    void SetUp() override { Core::Log::instance().open(logPath(), true); }
    void TearDown() override
    {
        Core::Log::instance().close();
        EXPECT_EQ(lua_gettop(Lua::mainState), 0) << "a call left values on the main stack";
    }

    std::string logPath() const { return (folder.path() / "log.html").string(); }
    std::string log() const { return filetest::readFile(logPath()); }
    static void run(const std::string& code)
    {
        const std::string error = luatest::runChunk(code);
        ASSERT_TRUE(error.empty()) << error;
    }

    filetest::TempWorkingFolder folder;
};

TEST_F(CallForMessage, TheResultKeepsItsPartsAndVariablesAndTheLockIsHeld)
{
    // Another thread cannot take the script lock while the function runs.
    Lua::module(Lua::mainState)[Lua::def("ForMessageLockHeld", []() {
        bool taken = false;
        std::thread([&taken]() {
            taken = Lua::scriptLock.try_lock();
            if (taken)
                Lua::scriptLock.unlock();
        }).join();
        return !taken;
    })];
    run("function ForMessageStory(kind) "
        "  local m = Message('story', 'data ' .. kind, kind * 2) "
        "  m:getVariables():setString('nameHistory', 'Iter1History2') "
        "  m:getVariables():setString('typeHistory', 'letter') "
        "  m:getVariables():setBool('locked', ForMessageLockHeld()) "
        "  return m "
        "end");
    Message answer = CallLuaFunctionForMessage("ForMessageStory", 3);
    EXPECT_EQ(answer.getPublisher(), "story");
    EXPECT_EQ(answer.getData(), "data 3");
    EXPECT_EQ(answer.getIntegerParam(), 6);
    EXPECT_EQ(answer.getVariables().getString("nameHistory"), "Iter1History2");
    EXPECT_EQ(answer.getVariables().getString("typeHistory"), "letter");
    EXPECT_TRUE(answer.getVariables().getBool("locked"));
}

TEST_F(CallForMessage, FailuresGiveAnEmptyMessage)
{
    run("function ForMessageBroken(n) error('no story today') end "
        "function ForMessageNil(n) return nil end "
        "function ForMessageNumber(n) return n end");
    const char* const failing[] = {"ForMessageBroken", "ForMessageMissing", "ForMessageNil", "ForMessageNumber"};
    for (const char* name : failing) {
        Message answer = CallLuaFunctionForMessage(name, 1);
        EXPECT_TRUE(answer.getPublisher().empty()) << name;
        EXPECT_TRUE(answer.getData().empty()) << name;
        EXPECT_TRUE(answer.getVariables().values().empty()) << name;
    }
    const std::string text = log();
    EXPECT_NE(text.find("LUA: Error in call ForMessageBroken: "), std::string::npos) << text;
    EXPECT_NE(text.find("no story today"), std::string::npos);
    EXPECT_NE(text.find("LUA: Error in call ForMessageMissing: "), std::string::npos);
    // Nothing back is no story, not an error; a number is.
    EXPECT_EQ(text.find("ForMessageNil"), std::string::npos);
    EXPECT_NE(text.find("ForMessageNumber did not return a Message"), std::string::npos);
}

// The same host and log, for the yes-or-no calls.
class CallPredicate : public CallForMessage
{
};

TEST_F(CallPredicate, AnswersAsLuaTruthAndFallsBackWhereThereIsNoAnswer)
{
    const std::string error = luatest::runChunk("function PredicateYes() return true end "
                                                "function PredicateNo() return false end "
                                                "function PredicateNil() end "
                                                "function PredicateZero() return 0 end "
                                                "function PredicateBroken() error('story lost') end "
                                                "PredicateNotAFunction = 7");
    ASSERT_TRUE(error.empty()) << error;
    struct Case {
        const char* name;
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {"PredicateYes", false, true},         {"PredicateNo", true, false},
        {"PredicateNil", true, false},         {"PredicateZero", false, true},
        {"PredicateBroken", true, true},       {"PredicateBroken", false, false},
        {"PredicateMissing", true, true},      {"PredicateMissing", false, false},
        {"PredicateNotAFunction", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallLuaPredicate(c.name, c.fallback), c.expected) << c.name << " with fallback " << c.fallback;
    const std::string text = log();
    EXPECT_NE(text.find("LUA: Error in call PredicateBroken: "), std::string::npos) << text;
    EXPECT_NE(text.find("story lost"), std::string::npos);
    // A game whose scripts lack the function is no error.
    EXPECT_EQ(text.find("PredicateMissing"), std::string::npos);
    EXPECT_EQ(text.find("PredicateNotAFunction"), std::string::npos);
}

} // namespace
