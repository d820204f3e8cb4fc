// Options with their defaults, the command-line mode and the load-progress key.
#include "GameStateSupport.h"

#include "Platform/OpenLink.h"

using gamestate::GameStateTest;

// Options are read first with nothing stored and then after each change, through the same GameInfo
// that holds the profiles. The load-progress test needs its calls in order, since each
// InitLoadProgress picks up what the steps before it saved.
class GameOptions : public GameStateTest {};

TEST_F(GameOptions, DefaultsAndPlayerOptions)
{
    auto info = makeGameInfo();
    EXPECT_EQ(info->getEnvVolume(), 75);
    EXPECT_EQ(info->getMusicVolume(), 0);
    EXPECT_EQ(info->getSoundVolume(), 0);
    EXPECT_FALSE(info->isFullScreen());
    info->AddNewPlayer("Anna");
    EXPECT_FALSE(info->isRelaxMode());
    EXPECT_FALSE(info->isCustomCursor());
    EXPECT_TRUE(info->isHintsEnabled());
    // An option saved as text counts as on in either spelling, so the bool getter must not insist
    // on a stored bool.
    for (const char* text : {"true", "1"}) {
        info->setLocalString("RelaxMode", text);  // whatever the type name
        EXPECT_TRUE(info->isRelaxMode()) << text;
    }
    info->setCustomCursor(true);
    EXPECT_TRUE(info->isCustomCursor());
}

TEST_F(GameOptions, ModeAndSwitches)
{
    auto info = makeGameInfo();
    // The switch is accepted only at the very start of the text; with a word before it the mode
    // stays empty.
    info->SetModeFromArgument("game --mode=particles");
    EXPECT_EQ(info->GetMode(), "");
    info->SetModeFromArgument("--mode=particles");
    EXPECT_EQ(info->GetMode(), "particles");
    EXPECT_FALSE(info->getBool("NeedDrawDebag"));
    info->ShowDebagScreen();
    EXPECT_TRUE(info->getBool("NeedDrawDebag"));
    info->ToggleSoundsScreen();
    info->ToggleSoundsScreen();
    EXPECT_FALSE(info->getBool("NeedDrawActiveSound"));
}

TEST_F(GameOptions, LoadProgressKeyPerKindOfRun)
{
    auto info = makeGameInfo();
    EXPECT_EQ(info->GetLoadScreenKey(), "loadScreen_normal");
    info->InitLoadProgress();
    for (int i = 0; i < 3; ++i)
        info->CountLoadStep();
    EXPECT_EQ(info->getGlobalInt("loadScreen_normal", 0), 3);
    // Nothing had been saved when InitLoadProgress ran, and counting steps does not alter the
    // expected number during a run.
    EXPECT_EQ(info->GetExpectedLoadSteps(), 0);
    info->InitLoadProgress();
    // The second start takes the 3 steps counted before it as the number to expect.
    EXPECT_EQ(info->GetExpectedLoadSteps(), 3);
    info->setGlobalInt("loadScreen_normal", 2147483647); // a saved value at the int's end stays there
    // Adding one to the largest int would be signed overflow, which is undefined behaviour, so the
    // counter stops there.
    info->CountLoadStep();
    EXPECT_EQ(info->getGlobalInt("loadScreen_normal", 0), 2147483647);

    info->setGlobalBool("load_atlas", true);
    info->setGlobalString("ScreensaverMode", "garden");
    info->SetScreenSaverMode(true);
    // The key joins the kind of run and the sprite-sheet switch, so each combination keeps its own
    // step count: "garden" replaces "normal", and "_atlas" is added.
    EXPECT_EQ(info->GetLoadScreenKey(), "loadScreen_garden_atlas");
}

TEST_F(GameOptions, SiteLinksAreOpenedOnlyForWebAddresses)
{
    struct Case { const char* address; bool openable; };
    // The scheme is matched without regard to letter case, and a space anywhere in the address
    // rules it out.
    const Case cases[] = {
        {"https://example.org/", true}, {"HTTP://example.org/a?b=c", true}, {"", false},
        {"file:///etc/passwd", false}, {"--help", false}, {"http://a b", false}, {"javascript:x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::isOpenableLink(c.address), c.openable) << c.address;

    auto info = makeGameInfo();
    info->setGlobalBool("GoToSite", true);
    info->GoToSite();  // "SitePath" absent: nothing to open, nothing to report
    EXPECT_EQ(log.count("Not opened"), 0u);
    info->setGlobalString("SitePath", "file:///etc/passwd");
    info->GoToSite();
    EXPECT_EQ(log.count("Not opened"), 1u);
    info->SetScreenSaverMode(true);
    // In screensaver mode GoToSite stops before it looks at the address, so the bad path is not
    // reported a second time.
    info->GoToSite();
    EXPECT_EQ(log.count("Not opened"), 1u);
}
