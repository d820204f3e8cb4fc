// The screensaver's registration in its key/value file and its options as scripts set them.
#include "GameStateSupport.h"

#include "Shell/GameState/GameStateBindings.h"
#include "Shell/GameState/KeyValueFile.h"
#include "Support/LuaTestSupport.h"

#include <filesystem>

using gamestate::GameStateTest;

// Compares what a GameInfo holds about the screensaver with what lies in its ini file. The fixture
// builds the GameInfo as a member, and SetUp points it at the ini path before a test body runs.
// From there the tests go both ways: writeIni followed by CheckInstallSS carries the file into the
// globals, while setEnableSS changes the file and registered() reads it back. The Lua test reaches
// the same GameInfo through script calls, and the last test uses KeyValueFile on its own.
class Screensaver : public GameStateTest
{
protected:
    void SetUp() override { info->setScreensaverFile(iniPath()); }
    std::string iniPath() const { return (folder.path() / "screensaver.ini").string(); }
    // The folder expected in the registered path when the ini has no InstallPath: one level above
    // the test's own folder.
    std::string parent() const { return folder.path().parent_path().string(); }
    std::string registered() const
    {
        KeyValueFile file(iniPath());
        file.Load();
        return file.Get("SCRNSAVE.EXE", "<none>") + " active=" + file.Get("ScreenSaveActive", "<none>")
               + " timeout=" + file.Get("ScreenSaveTimeOut", "<none>");
    }
    void writeIni(const std::string& text) const { filetest::writeFile(iniPath(), text); }
    std::unique_ptr<GameInfo> info = makeGameInfo();
};

TEST_F(Screensaver, DetectionKnowsOnlyOurScreensavers)
{
    struct Case
    {
        std::string ini;
        bool enabled;
        std::string mode;
    };
    const std::string hall = parent() + "/Hall From Quillmere Auvo Screensaver.scr";
    const std::string garden = parent() + "/Garden From Quillmere Auvo Screensaver.scr";
    // Only the exact path counts: a foreign .scr or a file name in lower case leaves the saver
    // off. The row ending in "\r\n" also shows that the carriage return does not become part of
    // the value.
    const Case cases[] = {
        {"", false, "before"},
        {"SCRNSAVE.EXE=\n", false, "before"},
        {"SCRNSAVE.EXE=/usr/bin/other.scr\n", false, "before"},
        {"SCRNSAVE.EXE=" + hall + "\r\n", true, "hall"},
        {"SCRNSAVE.EXE=" + garden + "\n", true, "garden"},
        // The installer's folder counts too: installation puts the file there.
        {"InstallPath=/opt/qd\nSCRNSAVE.EXE=/opt/qd/Garden From Quillmere Auvo Screensaver.scr\n", true, "garden"},
        {"SCRNSAVE.EXE=" + parent() + "/hall from quillmere auvo screensaver.scr\n", false, "before"},
    };
    for (const Case& c : cases) {
        writeIni(c.ini);
        // Starts from the opposite of the expected flag, so the check passes only if
        // CheckInstallSS writes it in both directions. The mode "before" likewise survives only
        // where no scene is recognised.
        info->setGlobalBool("enableScreenSaver", !c.enabled);
        info->setGlobalString("ScreensaverMode", "before");
        info->CheckInstallSS();
        EXPECT_EQ(info->getEnableSS(), c.enabled) << c.ini;
        EXPECT_EQ(info->getGlobalString("ScreensaverMode", ""), c.mode) << c.ini;
    }
}

TEST_F(Screensaver, EnablingInstallsTheCurrentSceneAndKeepsTheUsersTimeOut)
{
    // Off and staying off touches nothing.
    info->setEnableSS(false);
    EXPECT_FALSE(std::filesystem::exists(iniPath()));

    info->setGlobalString("ScreensaverMode", "garden");
    info->setEnableSS(true);
    // No timeout was in the file, so enabling fills in 60.
    EXPECT_EQ(registered(), parent() + "/Garden From Quillmere Auvo Screensaver.scr active=1 timeout=60");
    // With the mode cleared, "garden" can only come back from the path stored in the file.
    info->setGlobalString("ScreensaverMode", "");
    info->CheckInstallSS();
    EXPECT_EQ(info->getGlobalString("ScreensaverMode", ""), "garden");

    info->setEnableSS(false);
    EXPECT_EQ(registered(), " active=0 timeout=60");
    EXPECT_FALSE(info->getEnableSS());

    // Now a timeout of 600 is already there and must survive, and InstallPath takes the place of
    // the parent folder in the registered path.
    writeIni("ScreenSaveTimeOut=600\nInstallPath=/opt/qd\n");
    info->setGlobalString("ScreensaverMode", "hall");
    info->setEnableSS(true);
    EXPECT_EQ(registered(), "/opt/qd/Hall From Quillmere Auvo Screensaver.scr active=1 timeout=600");
}

TEST_F(Screensaver, OptionsReadTheirDefaultsAndKeepWhatScriptsSet)
{
    luatest::openHost();
    lua_getglobal(Lua::mainState, "DataStore");
    // The classes are registered only if this Lua state lacks them; DataStore stands for the whole
    // set. The pop takes the looked-up value off the stack again, whether it was nil or not.
    const bool registered = !lua_isnil(Lua::mainState, -1);
    lua_pop(Lua::mainState, 1);
    if (!registered)
        GameState::RegisterClasses(Lua::mainState);
    GameState::SetGlobals(Lua::mainState, *info);
    // The chunk clears gameInfo and lua_Info at its end, so that no global still refers to info
    // once the fixture has destroyed it.
    ASSERT_EQ(luatest::runChunk(R"(
        local g = gameInfo
        defaults = tostring(g:getMuteSS()) .. tostring(g:isRainInScreenSaver()) .. g:getMusicVolumeInScreenSaver()
            .. g:getSoundVolumeInScreenSaver() .. g:getEnvVolumeInScreenSaver() .. g:getRainStrenghtSS()
            .. tostring(g:getEnableSS())
        g:setMuteSS(true); g:setRainSS(true); g:setMusicVolumeInScreenSaver(10); g:setSoundVolumeInScreenSaver(20)
        g:setEnvVolumeInScreenSaver(30); g:setRainStrenghtSS(4)
        set = tostring(g:getMuteSS()) .. tostring(g:isRainInScreenSaver()) .. g:getMusicVolumeInScreenSaver()
            .. g:getSoundVolumeInScreenSaver() .. g:getEnvVolumeInScreenSaver() .. g:getRainStrenghtSS()
        g:setEnableSS(false); g:CheckInstallSS(); g:SetScreenSaverMode(false)
        gameInfo = nil; lua_Info = nil
    )"), "");
    // Two false flags, three volumes and the rain strength at 0, then the enable flag.
    EXPECT_EQ(luatest::globalString("defaults"), "falsefalse0000false");
    EXPECT_EQ(luatest::globalString("set"), "truetrue1020304");
    // Checks the globals behind the script methods too, so a setter and getter that agreed only
    // with each other would not pass.
    EXPECT_EQ(info->getGlobalInt("ScreenSaverRainStrenght", 0), 4);
    EXPECT_TRUE(info->getGlobalBool("enableRainInScreenSaver", false));
}

TEST(KeyValueFile, BadLinesAreSkippedAndValuesCannotBreakTheFile)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    KeyValueFile file((folder.path() / "values.ini").string());
    // Lines count from 1, and the first "=" splits the pair, which leaves "x=y" as the value of b.
    // The later a replaces the earlier one.
    file.Parse("a=1\nnot a pair\r\n\nb=x=y\na=2\n");
    EXPECT_EQ(file.Get("a", ""), "2");
    EXPECT_EQ(file.Get("b", ""), "x=y");
    EXPECT_EQ(log.count("line 2 is not \"key=value\""), 1u);

    // A line break would start a new line in the file and an "=" in the key would move the split,
    // so each turns into a space: "k=ey\n" is read back as "k ey ".
    file.Set("k=ey\n", "two\nlines");
    ASSERT_TRUE(file.Save());
    KeyValueFile again((folder.path() / "values.ini").string());
    again.Load();
    EXPECT_EQ(again.Get("k ey ", ""), "two lines");
    // a, b and "k ey "; the repeated a counts once.
    EXPECT_EQ(again.getValues().size(), 3u);
}
