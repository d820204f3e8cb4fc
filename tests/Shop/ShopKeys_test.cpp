// The shop's developer keys: swallowed without "DevMode"; with it the key reaches the hall (or the
// garden) and buys, sells, toggles the end game, tests the newspaper and letter and reloads panels.
#include "Core/App/InputState.h"
#include "Platform/KeyCodes.h"
#include "Shop/ShopFlowFixture.h"

namespace shopflow {
namespace {

class ShopKeys : public ShopFlow
{
protected:
    void SetUp() override
    {
        ShopFlow::SetUp();
        gameInfo.setBool("DevMode", true);
        gameInfo.setLocalInt("DebugBuyTrigger", 0);
    }
    void TearDown() override
    {
        gameInfo.setBool("DevMode", false);
        ShopFlow::TearDown();
    }
    void key(int code) { send("KeyPress", std::to_string(code)); }
    // Marks the estate slots in bought (false) as taken and the others as free.
    void setBought(const std::vector<int>& bought)
    {
        for (ShopSlot& slot : access->estateSlots())
            slot.SetAvailable(true);
        for (int i : bought)
            access->estateSlots()[static_cast<std::size_t>(i)].SetAvailable(false);
    }
    // Rebuilds the shop with eight purchases, two rows of four.
    void useEightPurchases()
    {
        std::string purchases;
        for (int p = 0; p < 8; ++p) {
            const std::string icon = "KeyIcon" + std::to_string(p);
            widgettest::declareTexture(icon, 60, 50);
            purchases += "<Purchase Name='KeyPurchase" + std::to_string(p) + "'><Icon tex='" + icon
                         + "' text='T' price='100' designPrice='5'/></Purchase>";
        }
        filetest::writeFile("SlotIcons.xml", "<Purchases>" + purchases + "</Purchases>");
        shop->LoadSettings();
        ASSERT_EQ(access->estateSlots().size(), 8u);
    }
};

TEST_F(ShopKeys, WithoutDevModeNoKeyActsOrReachesHallOrGarden)
{
    gameInfo.setBool("DevMode", false);
    setBought({0});
    for (const char* data : {"43", "45", "-145", "47", "63", "109", "93", "x"}) {
        send("KeyPress", data);
        EXPECT_EQ(access->mode(), Shop::EstateMode) << data;
    }
    EXPECT_TRUE(hallMessages().empty());
    EXPECT_TRUE(fakes.garden.calls.empty());
    EXPECT_EQ(gameInfo.getLocalInt("DebugBuyTrigger", 0), 0);
    EXPECT_FALSE(access->estateSlots()[0].IsAvailable());
    EXPECT_TRUE(access->estateSlots()[1].IsAvailable());
}

TEST_F(ShopKeys, KeyGoesToHallWhenOnScreenElseToGarden)
{
    key('n');
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress 110"}));
    EXPECT_TRUE(fakes.garden.calls.empty());

    Core::screen->Clear();
    Core::screen->pushLayer("Shop");
    key('n');
    EXPECT_TRUE(hallMessages().empty());
    EXPECT_EQ(fakes.garden.calls, std::vector<std::string>({"AcceptMessage KeyPress"}));
}

TEST_F(ShopKeys, DataThatIsNoNumberIsLoggedAndActsAsNoKey)
{
    setBought({});
    for (const char* data : {"43x", "", "+", "99999999999999999999"}) {
        send("KeyPress", data);
        EXPECT_EQ(gameInfo.getLocalInt("DebugBuyTrigger", 0), 0) << data;
    }
    EXPECT_TRUE(access->estateSlots()[0].IsAvailable());
    EXPECT_NE(log.text().find("not a key code, is ignored"), std::string::npos);
}

TEST_F(ShopKeys, ScrollLockTwiceEntersAndLeavesTheEndGame)
{
    access->mode() = Shop::DesignMode;
    key(-145);
    EXPECT_EQ(access->mode(), Shop::EndGameMode);
    EXPECT_EQ(access->previousMode(), Shop::DesignMode);
    EXPECT_EQ(access->endGameTime(), -10000.0f);
    EXPECT_EQ(fakes.hall.calls,
              std::vector<std::string>({"AcceptMessage KeyPress -145", "MouseMove -1 -1", "AcceptMessage StartCloseEyes"}));
    hallMessages();
    key(-145);
    EXPECT_EQ(access->mode(), Shop::DesignMode);
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress -145", "ResetAfterEndGame"}));
}

TEST_F(ShopKeys, PlusBuysTheFirstFreeSlotFromTheRowStartWithTheHeldVariant)
{
    setBought({0, 2});
    access->firstEstateSlot() = 0;
    Core::InputState::setKeyDown(Platform::VirtualKey::F2 + 1, true);  // F3: variant 2
    key('+');
    EXPECT_EQ(gameInfo.getLocalInt("DebugBuyTrigger", 0), 1);
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress 43", "SetActivePurchase 1", "Buy 2"}));
    EXPECT_FALSE(Core::InputState::isKeyDown(Platform::VirtualKey::F2 + 1));
    EXPECT_FALSE(fakes.hall.messages.back().getVariables().getBool("from_designe"));
    const ShopSlot& estate = access->estateSlots()[1];
    EXPECT_FALSE(estate.IsAvailable());
    EXPECT_FLOAT_EQ(estate.GetBoughtFade(), -0.4f);
    EXPECT_TRUE(access->designSlots()[1].IsAvailable());

    // Next the one after the bought slot 2, with no key held.
    key('+');
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress 43", "SetActivePurchase 3", "Buy 0"}));
}

TEST_F(ShopKeys, PlusWithEverythingBoughtOnlySetsTheTrigger)
{
    setBought({0, 1, 2, 3, 4, 5});
    key('+');
    EXPECT_EQ(gameInfo.getLocalInt("DebugBuyTrigger", 0), 1);
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress 43"}));
}

TEST_F(ShopKeys, MinusSellsTheLastBoughtSlotAndScrollsBackFromItsRow)
{
    useEightPurchases();
    setBought({1, 7});
    access->firstEstateSlot() = 4;
    key('-');
    EXPECT_EQ(access->firstEstateSlot(), 0);
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress 45", "SetActivePurchase 7", "Sell 0"}));
    EXPECT_TRUE(access->estateSlots()[7].IsAvailable());
    EXPECT_FALSE(access->designSlots()[7].IsAvailable());
    EXPECT_FLOAT_EQ(access->designSlots()[7].GetBoughtFade(), -0.4f);

    key('-');
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress 45", "SetActivePurchase 1", "Sell 0"}));
    // Nothing bought any more: nothing is sold.
    key('-');
    EXPECT_EQ(hallMessages(), std::vector<std::string>({"KeyPress 45"}));
    EXPECT_EQ(access->firstEstateSlot(), 0);
}

// The keys as the window hands them on from a US keyboard: Shift goes down (the key table and its
// code), then the "/" key (its code), then the character typed, "/" or with Shift "?".
TEST_F(ShopKeys, SlashTestsTheNewspaperAndQuestionMarkTheLetterOnlyInEstateMode)
{
    const int slashKey = -0xBF;  // the "/" key, "?" with Shift on a US layout
    struct Case {
        const char* name;
        int mode;
        bool shift;
        int typed;
        int modeAfter;
        std::vector<std::string> hall;
    };
    const Case cases[] = {
        {"/ in the design mode", Shop::DesignMode, false, '/', Shop::DesignMode, {"KeyPress -191", "KeyPress 47"}},
        {"/", Shop::EstateMode, false, '/', Shop::PopupMode, {"KeyPress -191", "KeyPress 47", "StartNewspaper"}},
        {"Shift and /", Shop::EstateMode, true, '?', Shop::EstateMode,
         {"KeyPress -16", "KeyPress -191", "KeyPress 63", "LetterReady"}},
        {"Shift and / in the design mode", Shop::DesignMode, true, '?', Shop::DesignMode,
         {"KeyPress -16", "KeyPress -191", "KeyPress 63"}},
    };
    for (const Case& c : cases) {
        access->mode() = c.mode;
        access->popupKindRef() = 0;
        if (c.shift) {
            Core::InputState::setKeyDown(Platform::VirtualKey::Shift, true);
            key(-Platform::VirtualKey::Shift);
        }
        key(slashKey);
        key(c.typed);
        Core::InputState::setKeyDown(Platform::VirtualKey::Shift, false);
        EXPECT_EQ(access->mode(), c.modeAfter) << c.name;
        EXPECT_EQ(access->popupKind(), c.modeAfter == Shop::PopupMode ? 1 : 0) << c.name;
        EXPECT_EQ(hallMessages(), c.hall) << c.name;
    }
}

TEST_F(ShopKeys, MTogglesTheSpentTextBetweenKinds1And12)
{
    // From its first kind the toggle goes to 12, then between 1 and 12.
    for (int expected : {12, 1, 12}) {
        key('m');
        EXPECT_EQ(access->spentText().getKind(), expected);
    }
}

TEST_F(ShopKeys, FTogglesTheSaleAndBTicksTheFirstFreeShownSlot)
{
    key('f');
    EXPECT_EQ(gameInfo.getLocalInt("NeedShowSale", 0), 1);
    gameInfo.setLocalInt("NeedShowSale", 2);
    key('f');
    EXPECT_EQ(gameInfo.getLocalInt("NeedShowSale", -1), 0);

    setBought({0});
    access->firstEstateSlot() = 0;
    key('b');
    EXPECT_GE(access->tickTimer(), 30.0f);
    EXPECT_LT(access->tickTimer(), 60.0f);
    EXPECT_FALSE(access->designSlots()[1].IsAvailable());
    EXPECT_FLOAT_EQ(access->designSlots()[1].GetBoughtFade(), 1.0f);
}

TEST_F(ShopKeys, HLetsTheEndGameStartAgain)
{
    gameInfo.activePlayer().historyInfo = {"EndGameEffects", "Other"};
    key('h');
    EXPECT_FALSE(gameInfo.HistoryWasShow("EndGameEffects"));
    EXPECT_TRUE(gameInfo.HistoryWasShow("Other"));
}

TEST_F(ShopKeys, RightBracketReplacesThePanelsAndTheirControls)
{
    // The designer gives the left panel a button: the panel read again has it (a new panel's
    // address proves nothing, the deleted one's may be handed back).
    ShopPanelSet* questPanel = access->questPanel();
    const std::string settings = filetest::readFile("Shop_Settings.xml");
    const std::string back = flowButton("withblick", "Back");
    ASSERT_NE(settings.find(back), std::string::npos);
    filetest::writeFile("Shop_Settings.xml",
                        std::string(settings).replace(settings.find(back), back.size(),
                                                      back + flowButton("withblick", "Gallery")));
    ASSERT_EQ(access->shopPanelLeft()->FindButton("Gallery"), nullptr);
    key(']');
    ASSERT_NE(access->shopPanelLeft(), nullptr);
    EXPECT_NE(access->shopPanelLeft()->FindButton("Gallery"), nullptr);
    EXPECT_EQ(access->questPanel(), questPanel);
    EXPECT_EQ(access->controls().at("Design"), access->shopPanelLeft()->FindButton("Design"));
    EXPECT_EQ(access->controls().at("Gallery"), access->shopPanelLeft()->FindButton("Gallery"));
    EXPECT_FALSE(access->shopPanelLeft()->FindButton("Back")->visible);
}

// A shown tutorial step that points at a panel button keeps running after the panels are re-read
// (under the sanitizers a kept pointer to the deleted button fails here).
TEST_F(ShopKeys, RightBracketUnderATutorialStepOnAPanelButtonRunsClean)
{
    filetest::writeFile("Tutorial_Settings.xml",
                        "<Tutorial><timers wait='0' appear_avatar='0.1' appear_text='0.1' show='30' hide_text='0.1' "
                        "hide_all='0.1'/></Tutorial>");
    filetest::writeFile("Tutorial_Shop.xml",
                        "<tutorials><tutorial_info name='TrainDesign1' textId='KeyTut'><pos x='200' y='300'/>"
                        "<control_buttons><button name='Design'/></control_buttons></tutorial_info></tutorials>");
    key(-118);  // F7 re-reads the shop's tutorial
    shop->AddTutorialSteps("TrainDesign1");
    for (int i = 0; i < 30; ++i)
        shop->Update(0.05f);
    ASSERT_TRUE(access->tutorial().IsCurrentStep("TrainDesign1"));
    key(']');
    for (int i = 0; i < 30; ++i) {
        shop->Update(0.05f);
        shop->MouseMove(IPoint(20, 20));
    }
    shop->Draw();
    EXPECT_TRUE(access->tutorial().IsCurrentStep("TrainDesign1"));
}

} // namespace
} // namespace shopflow
