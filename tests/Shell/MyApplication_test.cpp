// The loading's scripts: their order, the start script by mode, and scripts that are missing, do
// not compile or fail while they run (each reported, the rest still run).
#include "Shell/MyApplication.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GameScripts, TheStartScriptFollowsTheFifteenGameScriptsAndDependsOnTheMode)
{
    const struct
    {
        bool screensaver;
        const char* mode;
        const char* last; // nullptr: no start script
    } cases[] = {
        {false, "", "start.lua"},
        {false, "hall", "start.lua"},
        {true, "hall", "start_ss_hall.lua"},
        {true, "garden", "start_ss_garden.lua"},
        {true, "Hall", nullptr},
        {true, "", nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> order = MyApplication::gameScriptOrder(c.screensaver, c.mode);
        ASSERT_EQ(order.size(), c.last ? 16u : 15u) << c.mode;
        EXPECT_EQ(order.front(), "history.lua");
        EXPECT_EQ(order[14], "GameQuest4.lua");
        if (c.last) {
            EXPECT_EQ(order.back(), c.last) << c.mode;
        }
    }
}

TEST(GameScripts, EveryScriptRunsInOrderAndABrokenOneIsReportedWhileTheOthersRun)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log(folder.path() / "log.htm");
    luatest::openHost();
    const std::vector<std::string> order = MyApplication::gameScriptOrder(false, "");
    std::string expected;
    for (const std::string& file : order) {
        filetest::writeFile(file, "ran = (ran or '') .. '" + file + ",'\n");
        if (file != "Velmer.lua" && file != "TalkGood.lua" && file != "GameQuest3.lua")
            expected += file + ",";
    }
    filetest::writeFile("Velmer.lua", "this is not Lua");
    filetest::writeFile("TalkGood.lua", "ran = (ran or '') .. 'TalkGood-half,'\nerror('broken on purpose')\n");
    std::filesystem::remove("GameQuest3.lua");
    ASSERT_EQ(luatest::runChunk("ran = nil"), "");

    MyApplication::runScripts(order);

    // The failing script ran up to its error; everything after it still ran.
    std::string withHalf = expected;
    withHalf.insert(withHalf.find("Velmer_ActiveTalk.lua"), "TalkGood-half,");
    EXPECT_EQ(luatest::globalString("ran"), withHalf);
    EXPECT_EQ(log.count("Script TalkGood.lua failed; loading goes on"), 1u);
    EXPECT_GE(log.count("broken on purpose"), 1u) << log.text();
    EXPECT_GE(log.count("Velmer.lua"), 1u);
    EXPECT_GE(log.count("GameQuest3.lua"), 1u);
    EXPECT_EQ(lua_gettop(Lua::mainState), 0);
}
