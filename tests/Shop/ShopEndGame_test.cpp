// The end of the game through the shop: every purchase bought leads to the closing dialogue, the
// hall's closing of the eyes, the end-game panel, its continue button and the credits, which mark
// the end game done and save the game; the reset check on the next refresh and the messages that
// bring the shop back afterwards.
#include "Garden/Support/SceneTestSupport.h"
#include "Shop/ShopFlowFixture.h"

#include <algorithm>
#include <filesystem>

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
        gameInfo.setSaveFolder(folder.path().string() + "/");
    }
    void TearDown() override
    {
        gameInfo.setSaveFolder("");
        gameInfo.setLocalInt("ResetEndGameMode", 0);
        gameInfo.setLocalInt("LevelAfterEndGame", 0);
        gameInfo.setLocalBool("QueryResetGame", false);
        ShopFlow::TearDown();
    }
    std::size_t endGameDialogues() const
    {
        return std::count(fakes.dialogueCalls.begin(), fakes.dialogueCalls.end(),
                          "DialogWindowBeforeISpy.xml StartDialog EndGame 0");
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

    // The panels would come back for the estate: the end game starts instead, not yet done.
    send("FinishTarnelISpy");
    EXPECT_EQ(access->mode(), Shop::EndGameMode);
    EXPECT_EQ(access->endGameStep(), 1);
    EXPECT_EQ(fakes.dialogueCalls.back(), "DialogWindowBeforeISpy.xml StartDialog EndGame 0");
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"FinishTarnelISpy"});
    EXPECT_FALSE(gameInfo.HistoryWasShow("EndGameEffects"));
    // The panels asked back while it runs do not start it again.
    shop->EnterModePanels();
    EXPECT_EQ(access->mode(), Shop::EndGameMode);
    EXPECT_EQ(endGameDialogues(), 1u);

    // The dialogue holds the minute; its end closes the hall's eyes, which bring the panel in.
    shop->Update(30.0f);
    beforeLevelDialogs().active = false;
    send("OnKillDialog");
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"StartCloseEyes"});
    send("InEndGamePanel");
    EXPECT_EQ(access->endGamePanel()->GetState(), ShopPanelSet::GoingIn);

    EXPECT_FALSE(gameInfo.HistoryWasShow("EndGameEffects")) << "a stop on the panel brings the end game back";
    EXPECT_FALSE(std::filesystem::exists(gameInfo.getSavePath()));

    // The credits start: the end game is done, on disk at once.
    send("ContinueEndGamePress");
    EXPECT_EQ(access->endGameStep(), 2);
    EXPECT_EQ(access->endGamePanel()->GetState(), ShopPanelSet::GoingOut);
    EXPECT_TRUE(gameInfo.getLocalBool("QueryResetGame", false));
    EXPECT_TRUE(gameInfo.HistoryWasShow("EndGameEffects"));
    EXPECT_EQ(std::count(fakes.hall.calls.begin(), fakes.hall.calls.end(), "FinishRain"), 1);
    EXPECT_TRUE(std::filesystem::exists(gameInfo.getSavePath()));
    EXPECT_EQ(log.count("Shop: the credits start; the end game is done and saved"), 1u);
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
// whose end game is done (its credits started: the history "EndGameEffects" with "QueryResetGame")
// never starts it again, told or not. The mark alone is an earlier build's, written as the end
// game began, which a stop may have cut before its credits: it comes again, as it does after the
// developer key took the mark away from a finished game.
TEST_F(ShopEndGame, EverythingBoughtWaitsUntilTheStoryIsTold)
{
    struct Case {
        bool told;
        bool marked;
        bool resetQueried;
        int mode;
        // Counted slides started: the estate's panels come in when no end game starts.
        int slides;
    };
    const Case cases[] = {
        {false, false, false, Shop::EstateMode, 5},
        {true, false, false, Shop::EndGameMode, 0},
        {false, true, true, Shop::EstateMode, 5},
        {true, true, true, Shop::EstateMode, 5},
        {true, true, false, Shop::EndGameMode, 0},
        {true, false, true, Shop::EndGameMode, 0},
    };
    gameInfo.SetGardenProgress("111111");
    send("InitShop");
    for (const Case& c : cases) {
        gameInfo.activePlayer().historyInfo.clear();
        if (c.marked)
            gameInfo.SetShowHistory("EndGameEffects");
        gameInfo.setLocalBool("QueryResetGame", c.resetQueried);
        run(std::string("function StoryIsTold() return ") + (c.told ? "true" : "false") + " end");
        access->mode() = Shop::EstateMode;
        access->panelsMovingRef() = 0;
        for (ShopPanelSet* panel : access->shopPanels())
            panel->SetState("out");
        fakes.dialogueCalls.clear();
        send("FinishTarnelISpy");
        const std::string name = std::string(c.told ? "told" : "untold") + (c.marked ? " marked" : "")
                                 + (c.resetQueried ? " reset queried" : "");
        EXPECT_EQ(access->mode(), c.mode) << name;
        EXPECT_EQ(access->panelsMoving(), c.slides) << name;
        const bool endGame = c.mode == Shop::EndGameMode;
        EXPECT_EQ(fakes.dialogueCalls, endGame ? std::vector<std::string> {"DialogWindowBeforeISpy.xml StartDialog EndGame 0"}
                                               : std::vector<std::string> {})
            << name;
        EXPECT_EQ(gameInfo.HistoryWasShow("EndGameEffects"), c.marked) << name << ": only the credits mark it";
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
    // The end game is done: the panels of the mode come in.
    gameInfo.SetShowHistory("EndGameEffects");
    gameInfo.setLocalBool("QueryResetGame", true);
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
