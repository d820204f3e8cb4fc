// The end of the game through the shop: every purchase bought leads to the closing dialogue, the
// hall's closing of the eyes, the end-game panel, its continue button and the credits; the reset
// check on the next refresh and the messages that bring the shop back afterwards.
#include "Garden/Support/SceneTestSupport.h"
#include "Shop/ShopFlowFixture.h"

namespace shopflow {
namespace {

class ShopEndGame : public ShopFlow
{
protected:
    void SetUp() override
    {
        ShopFlow::SetUp();
        gameInfo.setLocalInt("ResetEndGameMode", 0);
        gameInfo.setLocalInt("LevelAfterEndGame", 0);
        gameInfo.setLocalBool("QueryResetGame", false);
    }
    void TearDown() override
    {
        gameInfo.setLocalInt("ResetEndGameMode", 0);
        gameInfo.setLocalInt("LevelAfterEndGame", 0);
        gameInfo.setLocalBool("QueryResetGame", false);
        ShopFlow::TearDown();
    }
    shoptest::RecordingShopDialogs& beforeLevelDialogs() { return *fakes.dialogs.front(); }

    scenetest::LuaCallRecorder scripts {{"Velmer_AcceptMessage", "StartCreditsFunc"}};
};

TEST_F(ShopEndGame, EverythingBoughtRunsDialogueEyesPanelContinueAndCreditsOnce)
{
    gameInfo.SetGardenProgress("111111");
    send("InitShop");
    hallMessages();
    ASSERT_EQ(beforeLevelDialogs().file, "DialogWindowBeforeISpy.xml");

    // The panels would come back for the estate: the end game starts instead.
    send("FinishTarnelISpy");
    EXPECT_EQ(access->mode(), Shop::EndGameMode);
    EXPECT_EQ(access->endGameStep(), 1);
    EXPECT_EQ(fakes.dialogueCalls.back(), "DialogWindowBeforeISpy.xml StartDialog EndGame 0");
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"FinishTarnelISpy"});

    // The dialogue holds the minute; its end closes the hall's eyes, which bring the panel in.
    shop->Update(30.0f);
    beforeLevelDialogs().active = false;
    send("OnKillDialog");
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"StartCloseEyes"});
    send("InEndGamePanel");
    EXPECT_EQ(access->endGamePanel()->GetState(), ShopPanelSet::GoingIn);

    send("ContinueEndGamePress");
    EXPECT_EQ(access->endGameStep(), 2);
    EXPECT_EQ(access->endGamePanel()->GetState(), ShopPanelSet::GoingOut);
    EXPECT_TRUE(gameInfo.getLocalBool("QueryResetGame", false));
    EXPECT_EQ(std::count(fakes.hall.calls.begin(), fakes.hall.calls.end(), "FinishRain"), 1);
    // A second press while the panel leaves and the minute that follows start nothing more.
    send("ContinueEndGamePress");
    for (int i = 0; i < 70; ++i)
        shop->Update(1.0f);
    EXPECT_EQ(std::count(fakes.hall.calls.begin(), fakes.hall.calls.end(), "FinishRain"), 1);
    EXPECT_EQ(scripts.calls(),
              (std::vector<std::string> {"Velmer_AcceptMessage(OnShowEndGameDialog/)",
                                         "Velmer_AcceptMessage(OnEndGameEffectsReady/)", "StartCreditsFunc()"}));
}

// Every purchase bought: the end game waits for the scripts' "the story is told"; a saved game
// already past the end never starts it again, told or not.
TEST_F(ShopEndGame, EverythingBoughtWaitsUntilTheStoryIsTold)
{
    struct Case {
        bool told;
        bool pastTheEnd;
        int mode;
        // Counted slides started: the estate's panels come in when no end game starts.
        int slides;
    };
    const Case cases[] = {
        {false, false, Shop::EstateMode, 5},
        {true, false, Shop::EndGameMode, 0},
        {false, true, Shop::EstateMode, 5},
        {true, true, Shop::EstateMode, 5},
    };
    gameInfo.SetGardenProgress("111111");
    send("InitShop");
    for (const Case& c : cases) {
        gameInfo.activePlayer().historyInfo.clear();
        if (c.pastTheEnd)
            gameInfo.SetShowHistory("EndGameEffects");
        run(std::string("function StoryIsTold() return ") + (c.told ? "true" : "false") + " end");
        access->mode() = Shop::EstateMode;
        access->panelsMovingRef() = 0;
        for (ShopPanelSet* panel : access->shopPanels())
            panel->SetState("out");
        fakes.dialogueCalls.clear();
        send("FinishTarnelISpy");
        EXPECT_EQ(access->mode(), c.mode) << c.told << c.pastTheEnd;
        EXPECT_EQ(access->panelsMoving(), c.slides) << c.told << c.pastTheEnd;
        const bool endGame = c.mode == Shop::EndGameMode;
        EXPECT_EQ(fakes.dialogueCalls, endGame ? std::vector<std::string> {"DialogWindowBeforeISpy.xml StartDialog EndGame 0"}
                                               : std::vector<std::string> {})
            << c.told << c.pastTheEnd;
        EXPECT_EQ(gameInfo.HistoryWasShow("EndGameEffects"), endGame || c.pastTheEnd);
    }
    run("StoryIsTold = nil");
}

TEST_F(ShopEndGame, TheResetCheckActsOnlyWhenAResetIsDue)
{
    struct Case {
        int reset;
        int resetAfter;
        int levelAfter;
        std::vector<std::string> toHall;
    };
    const Case cases[] = {
        {0, 0, 0, {}},
        {1, 2, 2, {"ResetAfterEndGame"}},
        {2, 2, 0, {}},
    };
    for (const Case& c : cases) {
        gameInfo.setLocalInt("ResetEndGameMode", c.reset);
        gameInfo.setLocalInt("LevelAfterEndGame", 0);
        send("CheckEndGameMode");
        EXPECT_EQ(gameInfo.getLocalInt("ResetEndGameMode", -1), c.resetAfter) << c.reset;
        EXPECT_EQ(gameInfo.getLocalInt("LevelAfterEndGame", -1), c.levelAfter) << c.reset;
        EXPECT_EQ(hallMessages(), c.toHall) << c.reset;
    }
}

TEST_F(ShopEndGame, TheShopComesBackToTheModeBeforeOrToTheEstate)
{
    struct Case {
        const char* message;
        int mode;
        std::vector<std::string> toHall;
        // Counted slides started by the return.
        int slides;
    };
    // The end game has been shown: the panels of the mode come in.
    gameInfo.SetShowHistory("EndGameEffects");
    const Case cases[] = {
        {"ResetEndGameModeFromMult", Shop::DesignMode, {"ResetAfterEndGame"}, 0},
        {"StartShopAfterEndGameEffect", Shop::DesignMode, {}, 5},
        {"FinishEndGameEffect", Shop::EstateMode, {}, 4},
        {"FinishTarnelISpy", Shop::EstateMode, {"FinishTarnelISpy"}, 5},
    };
    for (const Case& c : cases) {
        access->mode() = Shop::EndGameMode;
        access->previousModeRef() = Shop::DesignMode;
        access->panelsMovingRef() = 0;
        for (ShopPanelSet* panel : access->shopPanels())
            panel->SetState("out");
        send(c.message);
        EXPECT_EQ(access->mode(), c.mode) << c.message;
        EXPECT_EQ(hallMessages(), c.toHall) << c.message;
        EXPECT_EQ(access->panelsMoving(), c.slides) << c.message;
    }
    EXPECT_EQ(access->previousMode(), Shop::EstateMode) << "the hidden-object search's end forgets the mode before";
}

} // namespace
} // namespace shopflow
