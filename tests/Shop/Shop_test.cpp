// The shop widget built from small settings and catalogue files: its slots follow the catalogue, its
// optional panels follow the edition and the start-up settings, its dog buttons, logo, scroll buttons
// and sale flight are read, a second reading leaves no stale control behind, damaged settings give
// an empty shop with a log line, the end game starts once, the modes' panels slide with their
// buttons, story movies and fades, and the hall and butler it talks to when they are missing.
#include "Core/App/TimeMachine.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Quests/QuestManager.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameState/PlayerInfo.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Shop/DesignSlider.h"
#include "Shop/EyeButton.h"
#include "Shop/Shop.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"
#include "RecordingShopHall.h"
#include "ShopTestLayers.h"
#include "ShopTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A panel element that slides (half a second) and starts out, with the given buttons.
std::string panel(const std::string& name, const std::string& buttons = "")
{
    // The buttons go between the path and the closing tag, so leaving out the second argument
    // gives a panel that slides but holds no button.
    return "<" + name + " time='0.5' state='out'><path><key time='0' x='0' y='0'/><key time='1' x='0' y='-120'/></path>"
           + buttons + "</" + name + ">";
}

// One picture serves all four button states, so a test needs only ShopTestButton declared. The
// type decides which kind of button is asked for: the tests use "eye" for the scroll buttons and
// "withblick" for the others.
std::string button(const std::string& type, const std::string& name)
{
    return "<button type='" + type + "' name='" + name
           + "'><position x='20' y='20'/><texture normal='ShopTestButton' active='ShopTestButton' "
             "pressed='ShopTestButton' disable='ShopTestButton'/></button>";
}

// ShopPanelLeft and designPanel are missing here on purpose: writeSettings adds them itself
// because they carry buttons the tests look up. Adding them to this list would write them twice.
const char* const kEveryPanel[] = {"ExtrasPanel",  "MorePanel",        "MainMenuPanel",    "UsersPanel",
                                   "BannerPanel",  "MenuPanel",        "MoneyPanel",       "ShopPanel",
                                   "EndGamePanel", "ShopPanelRight",   "ShopPanelRight2",  "SkipHistoryPanel",
                                   "QuestPanel",   "QuestLeftPanel",   "QuestRightPanel"};

// The positions are those written in the file, not the ones the shop reports, which are shifted by
// half the picture.
const char* const kDogButtons =
    "<Shop><Button>"
    "<ButtonDog name='DesignDog'><state normal='ShopTestDog' active='ShopTestDog' pressed='ShopTestDog'/>"
    "<position x='100' y='10'/></ButtonDog>"
    "<ButtonDog name='SecondDog'><state normal='ShopTestDog' active='ShopTestDog' pressed='ShopTestDog'/>"
    "<position x='200' y='30'/></ButtonDog>"
    "</Button></Shop>";

// The numbers of keys differ on purpose, three for the scale and two each for position and angle,
// so that a test can tell from the sector counts that each path was read from its own element.
const char* const kSaleFlight = "<SlotInfo timeJump='0.25' timeScale='2'>"
                                "<ScaleSpline><key value='0'/><key value='1.2'/><key value='1'/></ScaleSpline>"
                                "<PosSpline><key x='0' y='40'/><key x='0' y='0'/></PosSpline>"
                                "<AngleSpline><key value='30'/><key value='0'/></AngleSpline></SlotInfo>";

// Fixture that writes a catalogue and a settings file into the test's working folder and builds
// shops from them. A test that needs other files rewrites them before it calls makeShop. The game
// state in gameInfo and the sale flight in ShopSlot are shared beyond one shop, so SetUp and
// TearDown put them back to known values.
class ShopWidget : public widgettest::WidgetFixture
{
protected:
    // The base set-up runs first, then the pictures are declared and the flags set, and the two
    // files come last. No shop is made here, so each test can still change flags and files.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        shoptest::declareShopPictures();
        widgettest::declareTexture("ShopTestButton", 30, 20);
        widgettest::declareTexture("ShopTestDog", 60, 50);
        widgettest::declareTexture("ShopTestIcon", 80, 60);
        // These flags decide which optional panels a shop gets. Both start off, and a test that
        // wants a panel turns its flag on before building the shop.
        gameInfo.SetPremiumMode(false);
        gameInfo.SetMoreGames(false);
        // A player already marked with this entry would never get the end game, so the mark has to
        // go before a test that expects it to start.
        gameInfo.activePlayer().historyInfo.erase("EndGameEffects");
        gameInfo.setLocalBool("QueryResetGame", false);
        writeCatalogue(6);
        writeSettings(kDogButtons + std::string("<MenuLogo x='640' y='520'/>") + kSaleFlight);
    }
    void TearDown() override
    {
        // The sale flight belongs to ShopSlot and not to a shop, so it outlives the shop that read
        // it. Without this reset the next test would start with the paths of the last one.
        ShopSlot::saleFlight() = SaleStickerFlight();
        gameInfo.SetPremiumMode(false);
        // SetUp turns this flag off, but it is left on here, so code that runs after these tests
        // sees it as true.
        gameInfo.SetMoreGames(true);
        gameInfo.activePlayer().historyInfo.erase("EndGameEffects");
        gameInfo.setLocalBool("QueryResetGame", false);
        WidgetFixture::TearDown();
    }

    // Writes purchases named Purchase0, Purchase1 and so on, each with three icons priced 10, 20
    // and 30. Zero gives a valid file with an empty list, which is a different case from a missing
    // file.
    static void writeCatalogue(int purchases)
    {
        std::string text;
        for (int p = 0; p < purchases; ++p)
            text += "<Purchase Name='Purchase" + std::to_string(p) + "' StateToolTip='Top' numObjects='1'>"
                    + "<Icon tex='ShopTestIcon' text='T' price='10' designPrice='5'/>"
                    + "<Icon tex='ShopTestIcon' text='T' price='20' designPrice='5'/>"
                    + "<Icon tex='ShopTestIcon' text='T' price='30' designPrice='5'/></Purchase>";
        filetest::writeFile("SlotIcons.xml", "<Purchases>" + text + "</Purchases>");
    }
    // Every panel, "ShopPanelLeft" with "Design" and "Back", "designPanel" with its scroll buttons
    // (unless designButtons says otherwise), and the extra elements given.
    static void writeSettings(const std::string& extra,
                              const std::string& designButtons = button("eye", "left") + button("eye", "right"))
    {
        std::string text = "<Settings>";
        // The conversion to std::string makes the comparison go by text. Comparing the two
        // character pointers directly would compare addresses. Only MenuPanel gets a button here,
        // "Hint".
        for (const char* name : kEveryPanel)
            text += panel(name, std::string(name) == "MenuPanel" ? button("withblick", "Hint") : "");
        text += panel("ShopPanelLeft", button("withblick", "Design") + button("withblick", "Back"));
        text += panel("designPanel", designButtons);
        filetest::writeFile("Shop_Settings.xml", text + extra + "</Settings>");
    }

    // Each call builds a new shop from the files as they are at that moment. The shop works with
    // the fixture's fakes, which live longer than a shop held in a test body.
    std::unique_ptr<Shop> makeShop() { return std::make_unique<Shop>("Shop", nullptr, fakes.services()); }

    // Records the calls to the hall and the dialogues. The lists keep growing through a test, so a
    // test with several steps has to count entries or look at the last one.
    shoptest::RecordingShopServices fakes;
    // Built before SetUp runs and kept for the whole test, so its counts add up over all the shops
    // a test makes.
    filetest::LogCapture log {folder.path() / "log.htm"};
};

// With six purchases the estate slot of index 5 is at x = (5 % 4) * 92 + 79 = 171, while its
// design slot is at 5 * 92 + 194 = 654. The estate slots keep y = 43 in the second row too, so
// index 4 reports the same position as index 0.
TEST_F(ShopWidget, EachPurchaseHasAnEstateSlotInRowsOfFourAndADesignSlotInOneRow)
{
    for (int purchases : {0, 3, 6}) {
        writeCatalogue(purchases);
        auto shop = makeShop();
        ShopTestAccess access(*shop);
        ASSERT_EQ(access.estateSlots().size(), static_cast<size_t>(purchases));
        ASSERT_EQ(access.designSlots().size(), static_cast<size_t>(purchases));
        for (int i = 0; i < purchases; ++i) {
            EXPECT_EQ(access.estateSlots()[i].GetPosition(), IPoint((i % 4) * 92 + 79, 43)) << i;
            EXPECT_EQ(access.designSlots()[i].GetPosition(), IPoint(i * 92 + 194, 55)) << i;
            EXPECT_EQ(access.estateSlots()[i].GetIndex(), i);
            EXPECT_EQ(access.designSlots()[i].GetIndex(), i);
        }
    }
}

// The settings file contains both panels in all four cases, so a null panel can only come from the
// flags and not from a missing element.
TEST_F(ShopWidget, ExtrasPanelOnlyInThePremiumEditionAndMorePanelOnlyWithTheMoreButton)
{
    struct Case {
        bool premium, moreButton;
    };
    for (const Case c : {Case {false, false}, Case {true, false}, Case {false, true}, Case {true, true}}) {
        // The flags have to be set before the shop is made, as the panels are checked right after
        // its construction.
        gameInfo.SetPremiumMode(c.premium);
        gameInfo.SetMoreGames(c.moreButton);
        auto shop = makeShop();
        ShopTestAccess access(*shop);
        EXPECT_EQ(access.extrasPanel() != nullptr, c.premium);
        EXPECT_EQ(access.morePanel() != nullptr, c.moreButton);
        // The panel moves and the hiding skip what is missing.
        shop->HidePanelsNow();
        shop->SlidePanelsOut();
    }
}

TEST_F(ShopWidget, ReadsItsButtonsLogoAndSaleFlight)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);

    // A new shop is in estate mode, where the left panel offers the way into the design mode and
    // hides the way back.
    EXPECT_TRUE(access.shopPanelLeft()->FindButton("Design")->visible);
    EXPECT_FALSE(access.shopPanelLeft()->FindButton("Back")->visible);
    ASSERT_NE(access.scrollLeft(), nullptr);
    ASSERT_NE(access.scrollRight(), nullptr);
    // Both scroll buttons exist, but at the start the design row can only be moved with the right
    // one.
    EXPECT_FALSE(access.scrollLeft()->isEnabled());
    EXPECT_TRUE(access.scrollRight()->isEnabled());
    EXPECT_EQ(access.controls().count("Design"), 1u);

    // Dog buttons in file order, centred by half their normal picture (60 x 50).
    std::vector<std::pair<std::string, IPoint>> dogs;
    // Names and positions are collected as pairs so that one comparison checks the order, the
    // number and the places of the buttons.
    for (HandButton* dog : access.dogButtons().getButtons())
        dogs.emplace_back(dog->name, dog->getPosition());
    // DesignDog is written at (100, 10), which gives 100 + 60 / 2 = 130 and 10 + 50 / 2 = 35.
    // SecondDog at (200, 30) gives (230, 55) in the same way.
    EXPECT_EQ(dogs, (std::vector<std::pair<std::string, IPoint>> {{"DesignDog", {130, 35}}, {"SecondDog", {230, 55}}}));
    EXPECT_EQ(access.menuLogoPos(), IPoint(640, 520));

    const SaleStickerFlight& sale = ShopSlot::saleFlight();
    EXPECT_FLOAT_EQ(sale.timeJump, 0.25f);
    EXPECT_FLOAT_EQ(sale.timeScale, 2.0f);
    // A path has one sector between each two neighbouring keys: the three scale keys make two, the
    // two position keys and the two angle keys make one each.
    EXPECT_EQ(sale.scalePath.getSectors(), 2);
    EXPECT_EQ(sale.positionPath.getSectors(), 1);
    EXPECT_EQ(sale.anglePath.getSectors(), 1);
    // The SlotInfo element names no picture, offset or centre, yet all three must be set once the
    // settings are read.
    EXPECT_NE(sale.sticker, nullptr);
    EXPECT_EQ(sale.offset, IPoint(-5, -41));
    EXPECT_EQ(sale.centre, IPoint(20, 20));
    EXPECT_EQ(log.count("SlotInfo"), 0u);
}

// The map of controls holds plain pointers to buttons that the panels own. Reading the settings
// again replaces the panels, so entries for the old buttons have to go, or a later lookup would
// reach a deleted button.
TEST_F(ShopWidget, ReadingTheSettingsAgainLeavesNoControlOfTheOldPanels)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    const size_t controls = access.controls().size();
    shop->LoadSettings();
    shop->LoadSettings();

    EXPECT_EQ(access.controls().size(), controls);
    // The pointers are only compared as addresses and never followed, so a stale entry shows up as
    // a failed check and not as an access to freed memory.
    const std::set<HandButton*> current = access.panelButtons();
    for (const auto& [name, control] : access.controls())
        EXPECT_EQ(current.count(control), 1u) << name << " points at a deleted button";
    // Adding to the old lists would give six dog buttons after three readings (the one at
    // construction and two more), and eighteen slots.
    EXPECT_EQ(access.dogButtons().getButtons().size(), 2u);
    EXPECT_EQ(access.estateSlots().size(), 6u);
}

TEST_F(ShopWidget, DamagedSettingsGiveAnEmptyShopWithALogLine)
{
    // No settings file: every panel is empty, the slots still follow the catalogue.
    std::filesystem::remove("Shop_Settings.xml");
    {
        // The block ends this shop's life before the second one is built from the other damaged
        // file.
        auto shop = makeShop();
        ShopTestAccess access(*shop);
        EXPECT_EQ(log.count("\"Shop_Settings.xml\" could not be read"), 1u);
        // The slots come from SlotIcons.xml, which is still there, so losing the settings does not
        // cost the catalogue.
        EXPECT_EQ(access.estateSlots().size(), 6u);
        EXPECT_EQ(access.scrollLeft(), nullptr);
        EXPECT_TRUE(access.dogButtons().getButtons().empty());
        // These calls have no expectation of their own: the test passes them if they return with
        // the panels and buttons missing.
        shop->HidePanelsNow();
        shop->SlidePanelsIn();
        shop->EnterModePanels();
        shop->StartStoryMovie();
        shop->DrawScreenFrame();
    }
    // A design panel without its scroll buttons and no sale flight: each logged, nothing else lost.
    writeSettings(kDogButtons, button("withblick", "left"));
    // The first shop wrote to the same log, so the counts are taken before the second shop is made
    // and compared with one more afterwards.
    const size_t noScrollLines = log.count("the design row does not scroll");
    const size_t noFlightLines = log.count("\"SlotInfo\" lacks a path");
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    // The design panel now has a button named "left", but it is not an "eye" button, and there is
    // none named "right". Both pointers stay null, so code that scrolls must check them.
    EXPECT_EQ(access.scrollLeft(), nullptr);
    EXPECT_EQ(access.scrollRight(), nullptr);
    EXPECT_EQ(log.count("the design row does not scroll"), noScrollLines + 1);
    EXPECT_EQ(log.count("\"SlotInfo\" lacks a path"), noFlightLines + 1);
    // A path without keys reports -1 sectors, not 0, which is how an unread flight can be told
    // from a read one.
    EXPECT_EQ(ShopSlot::saleFlight().scalePath.getSectors(), -1);
    EXPECT_EQ(access.dogButtons().getButtons().size(), 2u);
}

TEST_F(ShopWidget, EveryPurchaseBoughtStartsTheEndGameOnceUntilItsCredits)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    // A slot that is no longer available counts as bought, so this meets the end game's condition
    // without spending money or sending messages.
    for (ShopSlot& slot : access.estateSlots())
        slot.SetAvailable(false);

    // The end game starts from here, when the panels of a mode are asked for, and not at the
    // moment the last slot becomes unavailable.
    shop->EnterModePanels();
    EXPECT_EQ(access.mode(), Shop::EndGameMode);
    EXPECT_EQ(access.previousMode(), Shop::EstateMode);
    EXPECT_EQ(access.endGameStep(), 1);
    EXPECT_EQ(access.endGamePanel()->GetState(), ShopPanelSet::Out);
    EXPECT_FALSE(gameInfo.HistoryWasShow("EndGameEffects")) << "only its credits mark it done";
    // The hall gets one call, a mouse move to (-1, -1), which is a point outside the screen.
    EXPECT_EQ(fakes.hall.calls, std::vector<std::string> {"MouseMove -1 -1"});
    const std::string endGameDialogue = "DialogWindowBeforeISpy.xml StartDialog EndGame 0";
    EXPECT_EQ(fakes.dialogueCalls.back(), endGameDialogue);
    // The end game takes the place of the usual slide, so none of the estate's panels may be on
    // the move.
    EXPECT_EQ(access.panelsMoving(), 0);

    // Asked back while the end game runs, the panels leave it running.
    shop->EnterModePanels();
    // A second start would store EndGameMode as the previous mode and ask for the dialogue again.
    // The unchanged previous mode and the count of one rule out both.
    EXPECT_EQ(access.mode(), Shop::EndGameMode);
    EXPECT_EQ(access.previousMode(), Shop::EstateMode);
    EXPECT_EQ(std::count(fakes.dialogueCalls.begin(), fakes.dialogueCalls.end(), endGameDialogue), 1);

    // Once its credits have marked the player done: the mode's panels come in instead.
    gameInfo.SetShowHistory("EndGameEffects");
    gameInfo.setLocalBool("QueryResetGame", true);
    // The mode is put back by hand because nothing in this test plays the end game through to its
    // finish.
    access.mode() = Shop::EstateMode;
    shop->EnterModePanels();
    EXPECT_EQ(access.mode(), Shop::EstateMode);
    EXPECT_EQ(access.panelsMoving(), 5);
    EXPECT_EQ(std::count(fakes.dialogueCalls.begin(), fakes.dialogueCalls.end(), endGameDialogue), 1);
}

// In an empty catalogue no purchase is left to buy, so a plain "all bought" check would be true at
// once and start the end game in a shop that has nothing to sell.
TEST_F(ShopWidget, AShopWithoutPurchasesHasNoEndGame)
{
    writeCatalogue(0);
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    shop->EnterModePanels();
    EXPECT_EQ(access.mode(), Shop::EstateMode);
    EXPECT_TRUE(gameInfo.HistoryWasNotShow("EndGameEffects"));
}

// The order of the cases matters. The main menu case expects "Design" shown and "Back" hidden only
// because the estate case before it left them so.
TEST_F(ShopWidget, TheModesPanelsSlideInWithTheirButtonsAndOutTogether)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    HandButton* design = access.shopPanelLeft()->FindButton("Design");
    HandButton* back = access.shopPanelLeft()->FindButton("Back");
    struct Case {
        int mode;
        int moving;
        bool designShown, backShown;
    };
    // Estate: left, right, menu and the estate row; design: the design row in its place. Other modes
    // move nothing and keep the buttons.
    for (const Case c : {Case {Shop::DesignMode, 4, false, true}, Case {Shop::EstateMode, 4, true, false},
                         Case {Shop::MainMenuMode, 0, true, false}}) {
        // Puts the panels back out at once, so that the number of moving panels counts only those
        // this case has started.
        shop->HidePanelsNow();
        access.mode() = c.mode;
        shop->SlidePanelsIn();
        EXPECT_EQ(access.panelsMoving(), c.moving) << c.mode;
        EXPECT_EQ(design->visible, c.designShown) << c.mode;
        EXPECT_EQ(back->visible, c.backShown) << c.mode;
    }
    // Entering a mode brings the money panel too.
    shop->HidePanelsNow();
    access.mode() = Shop::EstateMode;
    shop->EnterModePanels();
    // The four panels of the estate and the money panel make five. The design row must stay out,
    // as it shares its place with the estate row.
    EXPECT_EQ(access.panelsMoving(), 5);
    EXPECT_EQ(access.designPanel()->GetState(), ShopPanelSet::Out);
}

TEST_F(ShopWidget, AStoryMovieShowsTheSkipPanelExceptForTheQuestsOwn)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    const std::pair<const char*, ShopPanelSet::State> cases[] = {
        {"Story2", ShopPanelSet::GoingIn}, {"Quest1Start", ShopPanelSet::Out}, {"Quest3Finish", ShopPanelSet::Out}};
    for (const auto& [story, skipPanel] : cases) {
        // The first case leaves the skip panel sliding in, so it is set back to out before each
        // story. Otherwise the quest stories would fail on a state they did not cause.
        access.skipHistoryPanel()->SetState("out");
        // StartStoryMovie takes no argument and works from this stored name, so the name has to be
        // set first.
        access.storyName() = story;
        shop->StartStoryMovie();
        EXPECT_EQ(access.mode(), Shop::PopupMode);
        EXPECT_EQ(access.popupKind(), 3);
        EXPECT_EQ(access.skipHistoryPanel()->GetState(), skipPanel) << story;
        EXPECT_EQ(log.count(std::string("StartMult ") + story), 1u);
    }
}

TEST_F(ShopWidget, FadesWaitTheirDelayAndGardenTimeResetsWithTheIterationFlag)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    // The timer of a new shop starts at 30 or more and below 60, so only the range can be checked
    // and not one value.
    EXPECT_GE(access.tickTimer(), 30.0f);
    EXPECT_LT(access.tickTimer(), 60.0f);

    shop->StartFade(true, 2.0f, 0.5f);
    // The delay is kept in the fade value itself, outside the range 0 to 1. With a delay of 2, a
    // fade started with true begins at 0 - 2 = -2, and one started with false at 1 + 2 = 3. The
    // third argument does not change the starting value.
    EXPECT_FLOAT_EQ(access.fade(), -2.0f);
    EXPECT_EQ(access.panelsMoving(), 0);  // every panel was already out
    shop->StartFade(false, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(access.fade(), 3.0f);

    gameInfo.setLocalBool("FirstInNewIter", true);
    access.gardenTime() = 12.0f;
    // Both calls set the garden time to zero. The argument decides about the flag: true keeps it,
    // false clears it.
    shop->ResetGardenTime(true);
    EXPECT_FLOAT_EQ(access.gardenTime(), 0.0f);
    EXPECT_TRUE(gameInfo.getLocalBool("FirstInNewIter", false));
    shop->ResetGardenTime(false);
    // The default is the opposite of the expected value here and in the check before, so a flag
    // that was not stored at all would fail the test.
    EXPECT_FALSE(gameInfo.getLocalBool("FirstInNewIter", true));
}

TEST_F(ShopWidget, UnknownTutorialListsQueueNothingAndMessagesGoToTheHall)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    // An unknown list name must not leave an empty tutorial waiting in the queue.
    shop->AddTutorialSteps("TrainNothing");
    EXPECT_FALSE(access.taskQueue().HasWaitingTasks());

    Message buy("Buy", "2");
    shop->AcceptMessage(buy);
    // The shop passes the purchase on with its name and data unchanged, and the hall gets it once.
    EXPECT_EQ(fakes.hall.calls, std::vector<std::string> {"AcceptMessage Buy 2"});
}

// Quest mode swaps the estate's panels for the quest's (once), the shop's frame drives the running
// quest and ends it once it is finished, and leaving quest mode brings the estate back.
TEST_F(ShopWidget, QuestModeSwapsThePanelsAndEndsAFinishedQuest)
{
    auto shop = makeShop();
    ShopTestAccess access(*shop);
    shop->AcceptMessage(Message("QuestMode"));
    EXPECT_EQ(access.mode(), Shop::QuestMode);
    EXPECT_EQ(access.questPanel()->GetState(), ShopPanelSet::GoingIn);
    EXPECT_EQ(access.moneyPanel()->GetState(), ShopPanelSet::Out);
    // One second is longer than the half second a panel needs, so the quest panel has arrived. If
    // the second message started the swap again, the panel would be going in and not in.
    shop->Update(1.0f);
    shop->AcceptMessage(Message("QuestMode"));
    EXPECT_EQ(access.questPanel()->GetState(), ShopPanelSet::In);

    filetest::writeFile("GameQuests.xml", "<Quests><quest name=\"Quest1\"/></Quests>");
    Quest::StartQuest("Quest1");
    ASSERT_NE(Quest::runningQuest(), nullptr);
    // A frame with an unfinished quest must leave it running; only the frame after FinishQuest may
    // end it.
    shop->Update(0.1f);
    ASSERT_NE(Quest::runningQuest(), nullptr);
    Quest::FinishQuest();
    shop->Update(0.1f);
    EXPECT_EQ(Quest::runningQuest(), nullptr);

    shop->AcceptMessage(Message("EndQuestMode", "Quest1"));
    EXPECT_EQ(access.mode(), Shop::EstateMode);
    EXPECT_EQ(access.questPanel()->GetState(), ShopPanelSet::GoingOut);
    EXPECT_EQ(access.moneyPanel()->GetState(), ShopPanelSet::GoingIn);
    EXPECT_TRUE(fakes.hall.calls.empty());   // neither message goes on to the hall
}

TEST_F(ShopWidget, AMessageTheHallHandsBackIsDroppedOnce)
{
    // A hall that hands each message straight back to the shop. Without a guard in the shop the
    // two would call each other without end. The message is recorded before it is returned, so a
    // second round would show as an extra call.
    struct EchoHall : shoptest::RecordingShopHall {
        Shop* shop = nullptr;
        void AcceptMessage(const Message& m) override
        {
            RecordingShopHall::AcceptMessage(m);
            shop->AcceptMessage(m);
        }
    } echo;
    ShopServices services = fakes.services();
    services.hall = &echo;
    Shop shop("Shop", nullptr, services);
    // The shop needs its hall at construction, so the pointer back can only be set afterwards and
    // before the first message is sent.
    echo.shop = &shop;
    shop.AcceptMessage(Message("ShopTestEcho"));
    shop.AcceptMessage(Message("ShopTestEcho"));
    // The same message sent again still reaches the hall, so the guard holds only while the first
    // one is being handled.
    EXPECT_EQ(echo.calls, (std::vector<std::string> {"AcceptMessage ShopTestEcho", "AcceptMessage ShopTestEcho"}));
    // Both returns are dropped, but the log gets a single line for this message name.
    EXPECT_EQ(log.count("\"ShopTestEcho\" came back from the hall"), 1u);
}

// This test uses no fixture, so it makes its own folder and log. The folder comes first because
// the log file lies in it, and it is also the last to be destroyed.
TEST(ShopWithoutHall, CallsAreDroppedWithOneLogLinePerName)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    CurrentShopHall hall;
    hall.AcceptMessage(Message("ShopTestNoHall"));
    hall.AcceptMessage(Message("ShopTestNoHall"));
    // Without a hall each question gets a neutral answer: an empty message, false or 0. Callers
    // therefore need not ask first whether there is a hall.
    EXPECT_TRUE(hall.QueryState(Message("ShopTestNoHallQuery")).getPublisher().empty());
    EXPECT_FALSE(hall.MouseDown(IPoint(1, 1)));
    EXPECT_FALSE(hall.CanShopTakeInput());
    EXPECT_EQ(hall.GetPurchaseState(3), 0);
    // The closing quote is part of the searched text, so the line for "ShopTestNoHallQuery" is not
    // counted here as well.
    EXPECT_EQ(log.count("\"ShopTestNoHall\" is dropped"), 1u);
    EXPECT_EQ(log.count("\"ShopTestNoHallQuery\" is dropped"), 1u);

    // The butler follows the same rule: messages are dropped with one line, waiting does nothing
    // harmful to the caller, and the position is the default point. Exists tells a caller that no
    // butler is there.
    CurrentShopButler butler;
    EXPECT_FALSE(butler.Exists());
    butler.AcceptMessage(Message("ShopTestNoButler"));
    butler.Wait(1.0f);
    EXPECT_EQ(butler.GetPosition(), IPoint());
    EXPECT_EQ(log.count("\"ShopTestNoButler\" is dropped"), 1u);
}

} // namespace
