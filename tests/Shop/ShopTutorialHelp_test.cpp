// The shop's quest end, help mode and tutorial messages: leaving a quest that was never entered,
// the help mode's messages to the hall, the skip buttons (pressed, or not and then the hall's), the
// skip during a variant choice, one tutorial in the queue at a time, a tutorial waiting for the hall,
// and the letter's tutorial calling off a design mode on its way.
#include "Garden/Support/SceneTestSupport.h"
#include "Shop/ShopFlowFixture.h"

namespace shopflow {
namespace {

class ShopTutorialHelp : public ShopFlow
{
protected:
    void SetUp() override
    {
        ShopFlow::SetUp();
        filetest::writeFile("Tutorial_Settings.xml",
                            "<Tutorial><timers wait='0' appear_avatar='0.1' appear_text='0.1' show='30' "
                            "hide_text='0.1' hide_all='0.1'/></Tutorial>");
        std::string steps;
        for (const char* name : {"TrainQuestHint", "TrainLetter", "TrainDesign1"})
            steps += std::string("<tutorial_info name='") + name + "' textId='HelpTut'><pos x='200' y='300'/></tutorial_info>";
        filetest::writeFile("Tutorial_Shop.xml", "<tutorials>" + steps + "</tutorials>");
        access->tutorial().LoadTutorials("Tutorial_Shop.xml");
    }
    void setShopPanels(const char* state)
    {
        for (ShopPanelSet* panel : access->shopPanels())
            panel->SetState(state);
    }
    // Runs the queue until the step is on screen and waits for its click (state 5).
    void showStep(const std::string& step)
    {
        for (int i = 0; i < 100 && !(access->tutorial().IsCurrentStep(step) && shownState() == 5); ++i)
            shop->Update(0.05f);
        ASSERT_TRUE(access->tutorial().IsCurrentStep(step));
    }
    int shownState() { return access->tutorial().getState(); }

    scenetest::LuaCallRecorder scripts {{"AfterQuest"}};
};

TEST_F(ShopTutorialHelp, LeavingAQuestNeverEnteredStillBringsTheEstateBackAndTellsTheScripts)
{
    send("QuestMode");
    send("QuestMode");
    EXPECT_EQ(access->mode(), Shop::QuestMode);
    access->mode() = Shop::EstateMode;
    setShopPanels("out");
    send("EndQuestMode");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->shopPanel()->GetState(), ShopPanelSet::GoingIn);
    EXPECT_EQ(access->questPanel()->GetState(), ShopPanelSet::GoingOut);
    EXPECT_EQ(scripts.calls(), std::vector<std::string> {"AfterQuest()"});
}

TEST_F(ShopTutorialHelp, HelpModeFreezesTheShopAndBothEndsReachTheHallOnceAsSent)
{
    access->idleTime() = 40.0f;
    send("HelpMode");
    EXPECT_TRUE(access->helpMode());
    EXPECT_EQ(access->idleTime(), 0.0f);
    Message end("EndHelpMode", "fromButton");
    end.getVariables().setInt("slot", 3);
    shop->AcceptMessage(end);
    EXPECT_FALSE(access->helpMode());
    ASSERT_EQ(fakes.hall.messages.size(), 2u);
    EXPECT_EQ(fakes.hall.messages[0].getPublisher(), "HelpMode");
    EXPECT_EQ(fakes.hall.messages[1].getPublisher(), "EndHelpMode");
    EXPECT_EQ(fakes.hall.messages[1].getData(), "fromButton");
    EXPECT_EQ(fakes.hall.messages[1].getVariables().getInt("slot"), 3);
}

TEST_F(ShopTutorialHelp, SkipButtonsActOnlyWhenPressedAndOtherwiseGoToTheHall)
{
    struct Case {
        const char* publisher;
        const char* data;
        bool toHall;
    };
    const Case cases[] = {
        {"TutSkipBtn", "press", false}, {"TutSkipBtn", "", true},       {"SkipTrainNo", "press", false},
        {"SkipTrainNo", "over", true},  {"SkipTrainYes", "press", false}, {"SkipTrainYes", "", true},
    };
    for (const Case& c : cases) {
        send(c.publisher, c.data);
        EXPECT_EQ(hallMessages().size(), c.toHall ? 1u : 0u) << c.publisher << " " << c.data;
    }

    // Outside the variant choice "Yes" only answers the tutorial: its step goes, the mode stays.
    access->mode() = Shop::DesignMode;
    send("ShowTutorialQuestHint");
    showStep("TrainQuestHint");
    ASSERT_EQ(shownState(), 5);
    send("SkipTrainYes", "press");
    EXPECT_NE(shownState(), 5);
    EXPECT_EQ(access->mode(), Shop::DesignMode);
    EXPECT_EQ(access->panelsMoving(), 0);
    // "No" hides the shown step as well.
    send("OnClickTutorialList", "TrainDesign1");
    showStep("TrainDesign1");
    send("SkipTrainNo", "press");
    EXPECT_NE(shownState(), 5);
}

// A lesson counts as shown from its start (the shop does not queue it again), but the saved game
// keeps it only once it has ended, also by the skip: one cut while it shows (here by the tutorial's
// clearing, as by a stop of the game) comes again after the next start instead of never.
TEST_F(ShopTutorialHelp, OnlyALessonShownOrSkippedToItsEndReachesTheSavedHints)
{
    const auto saved = [](const char* key) { return gameInfo.activePlayer().showedHints.count(key) != 0; };
    send("ShowTutorialQuestHint");
    showStep("TrainQuestHint");
    EXPECT_TRUE(gameInfo.HintWasShowed("TrainQuestHint"));
    EXPECT_FALSE(saved("TrainQuestHint"));
    send("SkipTrainYes", "press");
    for (int i = 0; i < 100 && !access->taskQueue().IsIdle(); ++i)
        shop->Update(0.05f);
    ASSERT_TRUE(access->taskQueue().IsIdle());
    EXPECT_TRUE(saved("TrainQuestHint"));

    send("OnClickTutorialList", "TrainDesign1");
    showStep("TrainDesign1");
    send("ClearTutorial");
    EXPECT_TRUE(gameInfo.HintWasShowed("TrainDesign1"));
    EXPECT_FALSE(saved("TrainDesign1"));
}

TEST_F(ShopTutorialHelp, SkippingDuringAVariantChoiceRecallsTheButtonsAndBringsTheEstateBack)
{
    setShopPanels("in");
    gameInfo.setLocalInt("Cash", 1000);
    access->cash().ReloadAndShow();
    shop->OpenEstateVariants(0);
    slideAll();
    ASSERT_EQ(access->mode(), Shop::VariantMode);
    ASSERT_FALSE(access->variants().empty());
    send("SkipTrainYes", "press");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    for (const VariantButton& button : access->variants())
        EXPECT_EQ(button.GetState(), VariantButton::kFlyingBack);
    EXPECT_GT(access->panelsMoving(), 0);
}

TEST_F(ShopTutorialHelp, TheTutorialIsQueuedOnceWhileQueuedOrShown)
{
    TaskQueue& queue = access->taskQueue();
    shop->AddTutorialSteps("TrainDesign1");
    ASSERT_EQ(queue.getEntryCount(), 1u);
    // Queued: the quest hint's lesson waits, and another list joins without a second entry.
    send("ShowTutorialQuestHint");
    shop->AddTutorialSteps("TrainQuestHint");
    EXPECT_EQ(queue.getEntryCount(), 1u);
    showStep("TrainDesign1");
    send("ShowTutorialQuestHint");
    EXPECT_EQ(queue.getEntryCount(), 1u);
    EXPECT_EQ(queue.getCurrentTask(), &access->tutorial());
    EXPECT_TRUE(access->tutorial().IsCurrentStep("TrainDesign1")) << "the shown step runs on";

    // A list the shop does not know clears the tutorial and leaves the queue idle.
    send("OnClickTutorialList", "TrainNoSuchList");
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_EQ(queue.getEntryCount(), 0u);
    send("ClearTutorial");
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(ShopTutorialHelp, ATutorialAskedForAwayFromTheHallWaitsUntilThePlayerIsBackThere)
{
    // The design lesson points at "Design", which only the estate over the hall shows: asked for after
    // a level that leads into a quest, it must neither show during the quest nor over the garden the
    // quest leaves the player in, where every click but on its button would be blocked.
    struct Away
    {
        const char* where;
        bool hallShown;
        Shop::Mode mode;
    };
    const Away aways[] = {
        {"over the garden", false, Shop::EstateMode},
        {"during a quest in the hall", true, Shop::QuestMode},
    };
    TaskQueue& queue = access->taskQueue();
    for (const Away& away : aways) {
        SCOPED_TRACE(away.where);
        send("ClearTutorial");
        Core::screen->Clear();
        if (away.hallShown)
            Core::screen->pushLayer("Hall");
        Core::screen->pushLayer("Shop");
        access->mode() = away.mode;
        shop->AddTutorialSteps("TrainDesign1");
        for (int i = 0; i < 100; ++i)
            shop->Update(0.1f);
        EXPECT_TRUE(queue.IsIdle());
        EXPECT_EQ(shownState(), 0);
        EXPECT_TRUE(queue.Holds(&access->tutorial())) << "the lesson is still queued";

        // Back in the hall's estate: the lesson shows.
        Core::screen->Clear();
        Core::screen->pushLayer("Hall");
        Core::screen->pushLayer("Shop");
        access->mode() = Shop::EstateMode;
        showStep("TrainDesign1");
        EXPECT_EQ(queue.getCurrentTask(), &access->tutorial());
    }
}

TEST_F(ShopTutorialHelp, TheLetterTutorialCallsOffADesignModeOnItsWay)
{
    setShopPanels("in");
    send("StartDesignMode");
    ASSERT_EQ(access->pendingMode(), Shop::DesignMode);
    send("StartLetterTutorial");
    EXPECT_EQ(access->pendingMode(), Shop::EstateMode);
    for (ShopSlot& slot : access->estateSlots())
        EXPECT_FALSE(slot.IsInputOff());
    EXPECT_TRUE(access->taskQueue().Holds(&access->tutorial()));
    slideAll();
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    const std::vector<std::string> toHall = hallMessages();
    EXPECT_EQ(std::count(toHall.begin(), toHall.end(), "SetDesignMode"), 0);
    EXPECT_EQ(std::count(toHall.begin(), toHall.end(), "SetNormalMode"), 1);
    EXPECT_TRUE(access->tutorial().IsCurrentStep("TrainLetter"));
}

} // namespace
} // namespace shopflow
