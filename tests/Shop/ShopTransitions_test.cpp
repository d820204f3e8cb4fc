// The shop's mode changes: counted slides enter the new mode on the last end message and never
// before; an end message with nothing counted changes nothing; a set that starts no slide closes at
// once; the way from the main menu (with the story that sends the player straight to a level);
// "SetShopMode"; eye and design modes and the variant choice's cancel; "BackUpPanel".
#include "ShopFlowFixture.h"

#include "Shop/VariantButton.h"

namespace {

using shopflow::ShopFlow;

class ShopTransitions : public ShopFlow
{
protected:
    bool allIn(const std::vector<ShopPanelSet*>& panels)
    {
        return std::all_of(panels.begin(), panels.end(),
                           [](ShopPanelSet* p) { return p->GetState() == ShopPanelSet::In; });
    }
    static bool contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    bool visible(const char* button) { return access->shopPanelLeft()->FindButton(button)->visible; }
    void openVariants(int count)
    {
        for (int i = 0; i < count; ++i) {
            access->variants().emplace_back(access->catalogue(), 100.0f, 50.0f, 0, i, 0.0f, 0, access->variantToolTip(),
                                            &access->hoveredVariantPrice(), -1.0f, -1.0f);
            access->variants().back().SetState(VariantButton::kShown);
        }
    }
    // The shop in the estate with its panels in.
    void inEstate()
    {
        send("SetShopMode");
        hallMessages();
        takeSounds();
    }
};

TEST_F(ShopTransitions, TheLastOfThreeCountedSlidesEntersTheNewMode)
{
    gameInfo.setGlobalBool("showBanner", true);
    send("SetMainMenuMode");
    ASSERT_EQ(access->mainMenuPanels().size(), 3u);
    send("FromMainMenuToShop");
    EXPECT_EQ(access->panelsMoving(), 3);
    EXPECT_EQ(takeSounds(), std::vector<std::string> {"TarnelPanelOut"});
    send("CrossMenuMode");
    send("CrossMenuMode");
    EXPECT_EQ(access->mode(), Shop::MainMenuMode);
    EXPECT_TRUE(takeSounds().empty());
    send("CrossMenuMode");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(takeSounds(), std::vector<std::string> {"TarnelPanelIn"});
    // The estate's panels come in, counted with "End move".
    EXPECT_EQ(access->panelsMoving(), 5);

    // Six panels going out for the eye view: the transition ends with the sixth "End move".
    inEstate();
    send("StartEyeMode");
    EXPECT_EQ(access->mode(), Shop::EyeMode);
    EXPECT_EQ(access->panelsMoving(), 6);
    for (int i = 0; i < 5; ++i)
        send("End move");
    EXPECT_EQ(access->transition(), 2);
    send("End move");
    EXPECT_EQ(access->transition(), 0);
}

TEST_F(ShopTransitions, AnEndMessageWithNothingCountedChangesNothing)
{
    send("SetMainMenuMode");
    access->pendingMode() = Shop::EstateMode;
    access->transition() = 2;
    takeSounds();
    send("CrossMenuMode");
    send("End move");
    EXPECT_EQ(access->mode(), Shop::MainMenuMode);
    EXPECT_EQ(access->transition(), 2);
    EXPECT_EQ(access->panelsMoving(), 0);
    EXPECT_TRUE(takeSounds().empty());

    // "CrossBuyMode" shows Back in every case, and plays its sound, but enters no mode.
    access->mode() = Shop::EstateMode;
    access->pendingMode() = Shop::VariantMode;
    send("CrossBuyMode");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_TRUE(visible("Back"));
    EXPECT_FALSE(visible("Design"));
    EXPECT_EQ(takeSounds(), std::vector<std::string> {"TarnelPanelIn"});
    EXPECT_EQ(access->panelsMoving(), 0);
}

TEST_F(ShopTransitions, TheVariantChoiceIsEnteredOnTheThirdCrossBuyMode)
{
    inEstate();
    access->panelsMovingRef() = 3;
    access->pendingMode() = Shop::VariantMode;
    access->transition() = 2;
    send("CrossBuyMode");
    EXPECT_TRUE(visible("Back"));
    send("CrossBuyMode");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    send("CrossBuyMode");
    EXPECT_EQ(access->mode(), Shop::VariantMode);
    EXPECT_EQ(access->transition(), 0);
}

TEST_F(ShopTransitions, ASetThatStartsNoSlideClosesAtOnce)
{
    // The main-menu panels are already out: leaving the menu does not wait for them.
    send("InitMainMenu");
    hallMessages();
    send("FromMainMenuToShop");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"EndMainMenuMode"});
    // The estate's panels slide in as a new counted set and close it.
    EXPECT_EQ(access->panelsMoving(), 5);
    slideAll();
    EXPECT_EQ(access->panelsMoving(), 0);
    EXPECT_EQ(access->transition(), 0);
    EXPECT_TRUE(allIn({access->shopPanelLeft(), access->moneyPanel(), access->shopPanel()}));
}

TEST_F(ShopTransitions, FromTheMenuAfterALevelStoryTheLevelIsQueuedOnce)
{
    access->storyName() = "Iter3History1";
    gameInfo.setLocalBool("FromMainMenuToISpy", true);
    for (int call = 0; call < 2; ++call) {
        send("SetMainMenuMode");
        send("FromMainMenuToShop");
        EXPECT_EQ(access->pendingMode(), Shop::EstateMode);
        const std::vector<std::string> queued = widgettest::takeMessages();
        EXPECT_EQ(std::count(queued.begin(), queued.end(), "FromMainMenuToISpy "), call == 0 ? 1 : 0) << call;
        EXPECT_FALSE(gameInfo.getLocalBool("FromMainMenuToISpy", true));
    }

    // Any other story returns to the mode the menu was opened from, the estate for the menu itself.
    access->storyName() = "Quest1Start";
    send("SetMainMenuMode");
    send("FromMainMenuToShop");
    EXPECT_EQ(access->pendingMode(), Shop::EstateMode);
    access->mode() = Shop::DesignMode;
    send("FromMainMenuToShop");
    EXPECT_EQ(access->pendingMode(), Shop::DesignMode);
}

TEST_F(ShopTransitions, SetShopModeSetsEverySixPanelsInAndTheMenuOut)
{
    send("SetMainMenuMode");
    EXPECT_TRUE(allIn(access->mainMenuPanels()));
    EXPECT_EQ(hallMessages(), (std::vector<std::string> {"StartMainMenuMode", "HideAllQuestToolTips"}));
    for (ShopSlot& slot : access->estateSlots())
        slot.SetInputOff(true);
    send("SetShopMode");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_TRUE(allIn(access->shopPanels()));
    EXPECT_EQ(access->designPanel()->GetState(), ShopPanelSet::In);
    EXPECT_EQ(access->mainMenuPanel()->GetState(), ShopPanelSet::Out);
    EXPECT_EQ(access->panelsMoving(), 0);
    EXPECT_FALSE(access->estateSlots()[0].IsInputOff());
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"SetNormalMode"});
}

TEST_F(ShopTransitions, DesignModeComesAndGoesThroughItsPanels)
{
    inEstate();
    send("StartDesignMode");
    EXPECT_EQ(access->pendingMode(), Shop::DesignMode);
    EXPECT_TRUE(access->estateSlots()[0].IsInputOff());
    // No purchase yet: the tutorial explains the design row's lock.
    EXPECT_TRUE(access->taskQueue().HasWaitingTasks());
    EXPECT_TRUE(gameInfo.HintWasShowed("TrainDesign1"));
    slideAll();
    EXPECT_EQ(access->mode(), Shop::DesignMode);
    EXPECT_TRUE(visible("Back"));
    EXPECT_TRUE(contains(hallMessages(), "SetDesignMode"));

    send("OnStartPressed");
    slideAll();
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_TRUE(visible("Design"));
    EXPECT_FALSE(access->estateSlots()[0].IsInputOff());
    EXPECT_TRUE(contains(hallMessages(), "SetNormalMode"));
}

TEST_F(ShopTransitions, WhileVariantsAreOpenEyeAndDesignWaitAndBackSendsThemHome)
{
    inEstate();
    openVariants(3);
    access->mode() = Shop::VariantMode;
    access->previousModeRef() = Shop::EstateMode;
    send("StartEyeMode");
    send("StartDesignMode");
    EXPECT_EQ(access->mode(), Shop::VariantMode);
    EXPECT_FALSE(access->taskQueue().HasWaitingTasks());

    access->variants()[2].Leave(true);
    send("BackButtonPress");
    // One button is not shown: no fly-out sound; the leaving one is not called back.
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(access->variants()[0].GetState(), VariantButton::kFlyingBack);
    EXPECT_FLOAT_EQ(access->variants()[1].GetDelay(), 0.29f);
    EXPECT_EQ(access->variants()[2].GetState(), VariantButton::kLeaving);
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->previousModeRef(), Shop::VariantMode);
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"SetDisActivePurchase"});

    access->variants().clear();
    openVariants(2);
    access->mode() = Shop::VariantMode;
    send("BackButtonPress");
    EXPECT_EQ(takeSounds(), std::vector<std::string> {"VariantFlyOut"});
}

TEST_F(ShopTransitions, BackUpPanelSetsTheReturnDelay)
{
    inEstate();
    struct Case {
        const char* data;
        const char* quest;
        float delay;
    };
    for (const Case& c : {Case {"2.5", "", 2.5f}, Case {"2.5", "Quest1", -1.0f}, Case {"soon", "", 0.0f},
                          Case {"-3", "", 0.0f}, Case {"nan", "", 0.0f}}) {
        gameInfo.setLocalString("QuestName", c.quest);
        access->modeDelay() = 7.0f;
        send("BackUpPanel", c.data);
        EXPECT_EQ(access->modeDelay(), c.delay) << c.data << " " << c.quest;
        EXPECT_EQ(access->pendingMode(), Shop::EstateMode);
    }
    gameInfo.setLocalString("QuestName", "");

    access->mode() = Shop::PopupMode;
    access->modeDelay() = 7.0f;
    send("BackUpPanel", "2.5");
    EXPECT_EQ(access->modeDelay(), 7.0f);
    EXPECT_EQ(access->pendingMode(), Shop::EstateMode);

    // In the variant choice the left and money panels go, counted, and the choice's mode returns.
    access->mode() = Shop::VariantMode;
    access->previousModeRef() = Shop::DesignMode;
    send("BackUpPanel", "1");
    EXPECT_EQ(access->panelsMoving(), 2);
    EXPECT_EQ(access->pendingMode(), Shop::DesignMode);
}

TEST_F(ShopTransitions, ToTheMenuTheShopPanelsLeaveThenTheMenuComesWithItsTutorial)
{
    inEstate();
    send("FromShopToMainMenu");
    EXPECT_EQ(access->panelsMoving(), 6);
    EXPECT_EQ(access->pendingMode(), Shop::MainMenuMode);
    EXPECT_EQ(hallMessages(), std::vector<std::string> {"StartMainMenuMode"});
    slideAll();
    EXPECT_EQ(access->mode(), Shop::MainMenuMode);
    EXPECT_TRUE(allIn(access->mainMenuPanels()));
    EXPECT_EQ(access->transition(), 0);
    // The last "End move" of the menu's panels, with the shop on top, starts the more-games tutorial.
    // (A task's done key counts as shown from its start.)
    EXPECT_TRUE(gameInfo.HintWasShowed("TrainMoreGames"));
    EXPECT_EQ(takeSounds(), (std::vector<std::string> {"TarnelPanelOut", "TarnelPanelIn"}));
}

TEST_F(ShopTransitions, RowsThatSwitchAtOnceTellTheHallAndTheButler)
{
    struct Case {
        const char* message;
        int mode;
        std::vector<std::string> toHall;
        std::vector<std::string> toButler;
    };
    const Case cases[] = {
        {"InitMainMenu", Shop::MainMenuMode, {"StartMainMenuMode"}, {}},
        {"InitMainMenu2", Shop::MainMenuMode, {"StartMainMenuMode"}, {"Wait 1.000000"}},
        {"AfterBonusLevel", Shop::EstateMode, {"SetNormalMode", "EndMainMenuMode", "HideAllQuestToolTips"}, {}},
        {"SetMainMenuMode", Shop::MainMenuMode, {"StartMainMenuMode", "HideAllQuestToolTips"}, {}},
    };
    for (const Case& c : cases) {
        access->mode() = Shop::DesignMode;
        fakes.butler.calls.clear();
        send(c.message);
        EXPECT_EQ(access->mode(), c.mode) << c.message;
        EXPECT_EQ(hallMessages(), c.toHall) << c.message;
        EXPECT_EQ(fakes.butler.calls, c.toButler) << c.message;
    }
    // The level's panels come and go without being counted.
    inEstate();
    send("TarnelISpyPanelOut");
    EXPECT_EQ(access->panelsMoving(), 0);
    slideAll();
    EXPECT_EQ(access->moneyPanel()->GetState(), ShopPanelSet::Out);
    send("TarnelISpyPanelIn");
    slideAll();
    EXPECT_EQ(access->moneyPanel()->GetState(), ShopPanelSet::In);
}

} // namespace
