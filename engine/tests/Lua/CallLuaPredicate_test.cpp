// A global script function asked a yes-or-no question: its answer as a Lua truth value; a global
// that is no function gives the caller's fallback quietly, a failing call gives it with a report
// (read back from the real log).
#include "Core/Util/Log.h"
#include "Lua/CallLuaFunction.h"
#include "Lua/LuaHost.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CallPredicate : public ::testing::Test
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

    filetest::TempWorkingFolder folder;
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
