// The shop's frame, drawing and queries: the idle minute that leads to eye mode (and what holds
// it), the slot ticks and their intervals, the help spotlight that holds the update, the mode
// delay, the end game's credits, what is drawn over the hall, the garden or nothing, and the
// answers to "GetPrice", "GetState", "IsLetter" and "GetGardenTime".
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Quests/QuestManager.h"
#include "Render/ColorStack.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameTypes.h"
#include "Shop/Shop.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"
#include "Shop/RecordingShopHall.h"
#include "Shop/ShopTestLayers.h"
#include "Shop/ShopTestAccess.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class ShopFrame : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const char* id : {"LeftPanel", "RightPanel", "TopPanel", "BottomPanel"})
            widgettest::declareTexture(id, 40, 40);
        // Every test of the process sees the same picture for an id: these sizes are the shop tests'.
        for (const char* id : {"CE_texture", "ShadowSlot", "ShadowDesignSlot", "ShadowSlotTick", "SignMoney", "p8sale"})
            widgettest::declareTexture(id, 40, 40);
        widgettest::declareTexture("HintMarket", 120, 120);
        widgettest::declareTexture("HintMarketTriangle", 20, 12);
        widgettest::declareTexture("DesignLock", 44, 50);
        widgettest::declareTexture("DesignLock2", 12, 14);
        widgettest::declareTexture("Cell", 98, 78);
        // Purchase i costs 100 × (i + 1) at the least and shows the picture "FrameIcon<i>".
        std::string purchases;
        for (int p = 0; p < 6; ++p) {
            const std::string icon = "FrameIcon" + std::to_string(p);
            widgettest::declareTexture(icon, 60, 50);
            std::string icons;
            for (int i = 0; i < 3; ++i)
                icons += "<Icon tex='" + icon + "' price='" + std::to_string(100 * (p + 1) + i) + "' designPrice='5'/>";
            purchases += "<Purchase Name='FramePurchase" + std::to_string(p) + "'>" + icons + "</Purchase>";
        }
        filetest::writeFile("SlotIcons.xml", "<Purchases>" + purchases + "</Purchases>");
        savedPriceMul = gameInfo.getGlobalFloat("priceMul", 5.0f);
        gameInfo.setGlobalFloat("priceMul", 1.0f);
        gameInfo.setLocalInt("Cash", 0);
        gameInfo.setLocalInt("NeedShowSale", 0);
        gameInfo.setLocalBool("QueryResetGame", false);
        gameInfo.SetGardenProgress("000000");

        shoptest::pushHallAndShopLayers("<Layer name='Menu'><Controls/></Layer>");

        remakeShop();
    }
    void TearDown() override
    {
        access.reset();
        shop.reset();
        Core::screen->Clear();
        Core::GUIManager::clear();
        gameInfo.setGlobalFloat("priceMul", savedPriceMul);
        gameInfo.setLocalInt("Cash", 0);
        gameInfo.SetGardenProgress("");
        // The end game's credits mark the player and save the game.
        gameInfo.setSaveFolder("");
        gameInfo.KillSomeHistory("EndGameEffects");
        gameInfo.setLocalBool("QueryResetGame", false);
        WidgetFixture::TearDown();
    }

    // A new shop, as made when its layer loads.
    void remakeShop()
    {
        access.reset();
        shop.reset();
        fakes.dialogs.clear();
        shop = std::make_unique<Shop>("Shop", nullptr, fakes.services());
        access = std::make_unique<ShopTestAccess>(*shop);
    }
    void run(float seconds, float step = 0.5f)
    {
        for (float t = 0.0f; t < seconds; t += step)
            shop->Update(step);
    }
    // The "StartEyeMode" messages the shop sent itself since the last call.
    long eyeModeRequests()
    {
        const long now = static_cast<long>(log.count("Shop: StartEyeMode"));
        const long fresh = now - eyeModeSeen;
        eyeModeSeen = now;
        return fresh;
    }
    shoptest::RecordingShopDialogs& beforeLevelDialogs() { return *fakes.dialogs.front(); }
    std::string ask(const std::string& question, const std::string& data = "")
    {
        const Message answer = shop->QueryState(Message(question, data));
        return answer.getPublisher() + "|" + std::to_string(answer.getIntegerParam());
    }
    // The textures bound by one draw of the shop, by id.
    std::vector<std::string> drawnTextures()
    {
        device.clearCalls();
        shop->Draw();
        std::vector<std::string> bound;
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "BindTexture")
                bound.push_back(call.args[0]);
        return bound;
    }
    static bool has(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    float savedPriceMul = 5.0f;
    long eyeModeSeen = 0;
    shoptest::RecordingShopServices fakes;
    std::unique_ptr<Shop> shop;
    std::unique_ptr<ShopTestAccess> access;
    filetest::LogCapture log {folder.path() / "log.htm"};
};

} // namespace

TEST_F(ShopFrame, AnIdleMinuteInTheEstateModeWithTheShopOnTopAsksForEyeMode)
{
    run(65.0f);
    EXPECT_EQ(eyeModeRequests(), 1);
    EXPECT_TRUE(access->eyeModeByIdle());
    EXPECT_LT(access->idleTime(), 5.0f) << "the idle time starts again";
    EXPECT_EQ(access->mode(), Shop::EyeMode);
    access->mode() = Shop::EstateMode;
    access->transition() = 0;

    struct Blocker
    {
        const char* what;
        std::function<void()> apply;
    };
    const Blocker blockers[] = {
        {"another layer on top", [] { Core::screen->pushLayer("Menu"); }},
        {"a dialogue runs", [this] { beforeLevelDialogs().active = true; }},
        {"panels are moving in", [this] { access->transition() = 1; }},
        {"the screen dims", [this] { access->fadeIn() = true; }},
        {"design mode", [this] { access->mode() = Shop::DesignMode; }},
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.what);
        fakes.hall.calls.clear();
        access->idleTime() = 0.0f;
        blocker.apply();
        run(65.0f);
        EXPECT_EQ(eyeModeRequests(), 0);
        Core::screen->Clear();
        Core::screen->pushLayer("Hall");
        Core::screen->pushLayer("Shop");
        beforeLevelDialogs().active = false;
        access->transition() = 0;
        access->fadeIn() = false;
        access->fadeRef() = 0.0f;
        access->mode() = Shop::EstateMode;
    }
}

TEST_F(ShopFrame, AnAffordableShownSlotTicksAfterHalfAMinuteToAMinuteThenMoreOftenEarlyInTheGame)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        math::srand(seed);
        remakeShop();
        EXPECT_GE(access->tickTimerRef(), 30.0f);
        EXPECT_LT(access->tickTimerRef(), 60.0f);
    }
    access->cash().Set(250); // slots 0 and 1 are affordable
    std::vector<ShopSlot>& slots = access->estateSlots();
    slots[0].SetAvailable(false);
    access->tickTimerRef() = 0.1f;
    shop->Update(0.2f);
    EXPECT_GT(slots[1].GetTickTime(), 0.75f) << "strength 1 to 3, less this frame";
    EXPECT_LT(slots[1].GetTickTime(), 3.0f);
    for (int i : {0, 2, 3})
        EXPECT_EQ(slots[i].GetTickTime(), 0.0f) << i;
    EXPECT_GE(access->tickTimerRef(), 15.0f);
    EXPECT_LT(access->tickTimerRef(), 25.0f);

    // Later in the game (the first purchase not bought is the fifth) the wait is 25 to 50 s, and
    // outside the estate mode the timer runs without ticking.
    gameInfo.SetGardenProgress("111100");
    access->mode() = Shop::DesignMode;
    const float before = slots[1].GetTickTime();
    access->tickTimerRef() = 0.1f;
    shop->Update(0.2f);
    EXPECT_GE(access->tickTimerRef(), 25.0f);
    EXPECT_LT(access->tickTimerRef(), 50.0f);
    EXPECT_LE(slots[1].GetTickTime(), before);
}

TEST_F(ShopFrame, TheHelpSpotlightHoldsTheUpdateOnceFadedInAndWhileFadingOut)
{
    access->helpMode() = true;
    access->letterAlpha() = 0.0f;
    access->pendingMode() = Shop::DesignMode;
    access->modeDelay() = 1.0f;
    shop->Update(0.2f); // alpha 0.6: the rest of the update still runs
    EXPECT_FLOAT_EQ(access->modeDelay(), 0.8f);
    for (int i = 0; i < 5; ++i)
        shop->Update(0.2f);
    EXPECT_FLOAT_EQ(access->helpModeAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(access->modeDelay(), 0.8f);
    EXPECT_FLOAT_EQ(access->letterAlpha(), 1.0f) << "the letter's alpha goes on";

    access->helpMode() = false;
    shop->Update(0.2f);
    shop->Update(0.2f); // alpha reaches 0 in this one, still held
    EXPECT_FLOAT_EQ(access->modeDelay(), 0.8f);
    access->transition() = 2;
    shop->Update(1.0f); // the delay runs out: the pending mode is entered
    EXPECT_EQ(access->mode(), Shop::DesignMode);
    EXPECT_EQ(access->previousModeRef(), Shop::EstateMode);
    EXPECT_LT(access->modeDelay(), 0.0f);
}

TEST_F(ShopFrame, TheEndGameStartsTheCreditsAfterAMinuteWithoutItsDialogue)
{
    gameInfo.setSaveFolder(folder.path().string() + "/");
    access->mode() = Shop::EndGameMode;
    access->endGameStepRef() = 1;
    beforeLevelDialogs().active = true;
    run(70.0f, 1.0f);
    EXPECT_EQ(access->endGameStepRef(), 1);
    EXPECT_EQ(access->endGameTime(), 0.0f);
    beforeLevelDialogs().active = false;
    run(60.0f, 1.0f);
    EXPECT_EQ(access->endGameStepRef(), 1);
    run(1.0f, 1.0f);
    EXPECT_EQ(access->endGameStepRef(), 2);
    EXPECT_EQ(std::count(fakes.hall.calls.begin(), fakes.hall.calls.end(), "FinishRain"), 1);
    // The credits mark the end game done and save it, as the panel's button does.
    EXPECT_TRUE(gameInfo.getLocalBool("QueryResetGame", false));
    EXPECT_TRUE(gameInfo.HistoryWasShow("EndGameEffects"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "GameInfo.xml"));
    run(5.0f, 1.0f);
    EXPECT_EQ(std::count(fakes.hall.calls.begin(), fakes.hall.calls.end(), "FinishRain"), 1) << "once";
}

TEST_F(ShopFrame, OverTheHallTheRowAndFrameShowOverTheGardenOnlyTheRightPanel)
{
    std::vector<std::string> drawn = drawnTextures();
    for (const char* frame : {"LeftPanel", "RightPanel", "TopPanel", "BottomPanel"})
        EXPECT_TRUE(has(drawn, frame)) << frame;
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(has(drawn, "FrameIcon" + std::to_string(p)), p < 4) << p;
    EXPECT_EQ(access->shopPanelRight2().GetStateName(), "out");

    // The second four: slots 4 and 5 (the catalogue has no more).
    access->firstEstateSlot() = 4;
    drawn = drawnTextures();
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(has(drawn, "FrameIcon" + std::to_string(p)), p >= 4) << p;

    // Eye mode from the design row shows the design row, clipped to its window.
    access->mode() = Shop::EyeMode;
    access->previousModeRef() = Shop::DesignMode;
    drawn = drawnTextures();
    EXPECT_TRUE(has(drawn, "FrameIcon1"));
    const std::vector<std::string> calls = device.callTexts();
    EXPECT_TRUE(has(calls, "SetScissorRect(170, 505, 460, 95)"));

    Core::screen->Clear();
    Core::screen->pushLayer("Shop");
    access->mode() = Shop::EstateMode;
    drawn = drawnTextures();
    EXPECT_TRUE(has(drawn, "LeftPanel"));
    EXPECT_FALSE(has(drawn, "FrameIcon0"));
    EXPECT_EQ(access->shopPanelRight2().GetStateName(), "in");

    fakes.hall.canTakeInput = false; // the editor or a busy butler: nothing of the shop's panels
    drawn = drawnTextures();
    EXPECT_FALSE(has(drawn, "LeftPanel"));
}

TEST_F(ShopFrame, EveryModeDrawsWithItsTransformsAndColoursPutBack)
{
    access->cash().Set(1000);
    access->estateSlots()[2].SetAvailable(false);
    access->designSlots()[1].SetAvailable(false);
    access->estateSlots()[0].StartTick(2.0f);
    // A variant choice with its tip showing the price under a no-money flash.
    access->variants().emplace_back(access->catalogue(), 100.0f, 50.0f, 1, 0, 0.0f, 0, access->variantToolTip(),
                                    &access->hoveredVariantPrice(), -1.0f, -1.0f);
    access->variantToolTip()->Show(false);
    shop->Update(1.5f); // the tick wobbles, the bought look fades in, the tip shows
    shop->Update(0.5f);
    access->noMoneyFlash() = 0.5f;
    const int worldDepth = device.GetMatrixStackDepth(Render::MATRIX_WORLD);
    for (int mode = 0; mode <= 7; ++mode)
        for (int kind : {0, 1, 2, 5})
            for (bool help : {false, true}) {
                SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(kind) + (help ? " help" : ""));
                access->mode() = mode;
                access->popupKindRef() = kind;
                access->helpModeAlpha() = help ? 0.5f : 0.0f;
                access->previousModeRef() = mode == Shop::EyeMode ? Shop::DesignMode : Shop::EstateMode;
                access->fadeRef() = 0.5f;
                shop->Draw();
                EXPECT_EQ(Render::colorStackDepth(), 0u);
                EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), worldDepth);
            }
}

TEST_F(ShopFrame, TheScreenDimsByUpToAHundredOfBlack)
{
    access->fadeIn() = true;
    access->fadeRef() = -0.5f; // waiting
    shop->Update(0.25f);
    EXPECT_FLOAT_EQ(access->fadeRef(), -0.25f);
    device.clearCalls();
    shop->Draw();
    EXPECT_FALSE(has(device.callTexts(), "SetColor(0x00000000)"));
    shop->Update(0.25f);
    shop->Update(1.0f); // fadeSpeed 0.5
    EXPECT_FLOAT_EQ(access->fadeRef(), 0.5f);
    device.clearCalls();
    shop->Draw();
    EXPECT_TRUE(has(device.callTexts(), "SetColor(0x32000000)"));
    access->fadeIn() = false;
    shop->Update(0.1f);
    EXPECT_FLOAT_EQ(access->fadeRef(), 0.1f);
}

TEST_F(ShopFrame, ScriptsAskForPricesFromOneTheStateByModeTheLetterAndTheEstateTime)
{
    EXPECT_EQ(ask("GetPrice", "1"), "100|0");
    EXPECT_EQ(ask("GetPrice", "6"), "3000|0") << "the sale purchase, before its sale is shown";
    for (const char* beyond : {"0", "7", "", "many", "-2147483648", "-99999999999"})
        EXPECT_EQ(ask("GetPrice", beyond), "|0") << beyond;

    const std::pair<int, int> states[] = {{0, 1}, {1, 0}, {2, 2}, {3, 0}, {4, 3}, {5, 0}, {6, 4}, {7, 0}};
    for (const auto& [mode, answer] : states) {
        access->mode() = mode;
        EXPECT_EQ(ask("GetState"), "|" + std::to_string(answer)) << mode;
    }
    EXPECT_EQ(ask("IsLetter"), "|0");

    access->gardenTime() = 12.5f;
    for (int mode : {0, 1, 2, 7}) {
        access->mode() = mode;
        EXPECT_EQ(ask("GetGardenTime"), mode <= 1 ? "12.5|0" : "0|0") << mode;
    }
    access->mode() = Shop::VariantMode;
    shop->Update(0.5f);
    EXPECT_FLOAT_EQ(access->gardenTime(), 13.0f) << "the estate time runs in the variant choice";
    access->mode() = Shop::MainMenuMode;
    shop->Update(0.5f);
    EXPECT_FLOAT_EQ(access->gardenTime(), 13.0f);
    EXPECT_EQ(ask("Unknown"), "|0");
}

// In a quest the right panel's hint button shows once the hint is charged; before that its gauge
// fills from the left, the filling's tip pulled in by a pixel until the charge nears full.
TEST_F(ShopFrame, AQuestDrawsItsPanelsAndTheHintGaugeUntilTheHintIsCharged)
{
    widgettest::declareTexture("QuestRightPanel", 160, 110);
    widgettest::declareTexture("QuestHintBackground", 104, 20);
    widgettest::declareTexture("QuestHintFront", 100, 16);
    filetest::writeFile("GameQuests.xml", "<Quests><quest name=\"Quest1\"/></Quests>");
    Quest::StartQuest("Quest1");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    access->mode() = Shop::QuestMode;
    // The textures bound and the first draw call made with the gauge's filling bound.
    const auto drawWithCharge = [this](float charge) {
        Quest::runningQuest()->hintCharge = charge;
        const std::vector<std::string> drawn = drawnTextures();
        std::string front;
        bool frontBound = false;
        for (const Render::RecordedCall& call : device.calls()) {
            if (call.name == "BindTexture")
                frontBound = call.args[0] == "QuestHintFront";
            else if (frontBound && front.empty() && call.name.rfind("Draw", 0) == 0)
                front = call.text();
        }
        return std::make_pair(drawn, front);
    };
    // The gauge sits at the panel's corner (0, 0) plus (72 - 104 / 2, 20 - 20 / 2); its filling is
    // 100 × charge wide less the pull, and shows that share of its picture.
    struct Case {
        float charge;
        bool gauge;
        const char* frontQuad;
    };
    const Case cases[] = {
        {0.5f, true, "(20 10 0, 69 10 0, 20 26 0, 69 26 0, "},
        {0.85f, true, "(20 10 0, 104.5 10 0, 20 26 0, 104.5 26 0, "},
        {0.95f, true, "(20 10 0, 115 10 0, 20 26 0, 115 26 0, "},
        {1.0f, false, ""},
    };
    for (const Case& c : cases) {
        const auto [drawn, front] = drawWithCharge(c.charge);
        EXPECT_EQ(has(drawn, "QuestHintBackground"), c.gauge) << c.charge;
        EXPECT_EQ(has(drawn, "QuestRightPanel"), c.gauge) << c.charge;
        EXPECT_EQ(has(drawn, "QuestHintFront"), c.gauge) << c.charge;
        if (c.gauge) {
            EXPECT_EQ(front.rfind("DrawQuad", 0), 0u) << front;
        }
        if (c.gauge) {
            EXPECT_NE(front.find(c.frontQuad), std::string::npos) << c.charge << " " << front;
        }
    }
    Quest::EndRunningQuest();
}
