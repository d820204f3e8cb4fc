// The shop's message table and its refresh after a level: swallowed messages stay in the shop,
// unknown ones reach the hall; "InitShop" sets both rows from the purchase progress, keeps the
// main menu without asking for a story, asks "StartHall" otherwise (a script error starts
// nothing); slot ticks and their timer ranges; the sale's restart; progress strings that do not
// fit the row.
#include "ShopFlowFixture.h"

#include "Quests/Support/DemoDataText.h"
#include "Shell/GameState/GameStateBindings.h"

#include "Shop/ShopToolTip.h"
#include "math/Random.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace {

using shopflow::ShopFlow;

class ShopMessages : public ShopFlow
{
protected:
    Render::Texture* icon(int purchase, int variant)
    {
        return widgettest::declareTexture("FlowIcon" + std::to_string(purchase) + "_" + std::to_string(variant), 60,
                                          50);
    }
    int startHallCalls() { return std::stoi(luatest::globalString("flowStartHallCalls")); }
};

TEST_F(ShopMessages, SwallowedMessagesStayAndUnknownOnesReachTheHall)
{
    for (const char* swallowed : {"EnterDogName", "SaveGameInfo", "StartTutorialAboutBed", "OnShowWindow",
                                  "DesactiveQuestItem", "GetShopItemFromTrain", "LetterStand"})
        send(swallowed, "x");
    EXPECT_TRUE(hallMessages().empty());

    send("ToAllClearAction");
    send("Buy", "2");
    EXPECT_EQ(hallMessages(), (std::vector<std::string> {"ToAllClearAction", "Buy 2"}));
    EXPECT_EQ(log.count("Shop: LetterStand x"), 1u);
}

TEST_F(ShopMessages, ProgressDigitsSetBothRowsAndTheMainMenuIsKeptWithoutAStory)
{
    // Digit 3: variant 2 bought; a letter counts as not bought.
    gameInfo.SetGardenProgress("30x100");
    access->mode() = Shop::MainMenuMode;
    send("InitShop");

    EXPECT_EQ(access->mode(), Shop::MainMenuMode);
    EXPECT_EQ(startHallCalls(), 0);
    const std::vector<std::string> toHall = hallMessages();
    EXPECT_EQ(std::count(toHall.begin(), toHall.end(), "EndMainMenuMode"), 0);
    EXPECT_EQ(std::count(toHall.begin(), toHall.end(), "ToAllClearAction"), 1);

    struct Expected {
        int slot;
        Render::Texture* icon;
        bool bought;
    };
    const Expected rows[] = {{0, icon(0, 2), true}, {1, nullptr, false}, {2, nullptr, false}, {3, icon(3, 0), true}};
    for (const Expected& row : rows) {
        const ShopSlot& estate = access->estateSlots()[row.slot];
        const ShopSlot& design = access->designSlots()[row.slot];
        EXPECT_EQ(estate.IsAvailable(), !row.bought) << row.slot;
        EXPECT_EQ(design.IsAvailable(), row.bought) << row.slot;
        EXPECT_EQ(estate.GetBoughtFade(), row.bought ? 1.0f : 0.0f) << row.slot;
        EXPECT_EQ(design.GetBoughtFade(), row.bought ? 0.0f : 1.0f) << row.slot;
        if (row.bought) {
            EXPECT_EQ(estate.GetIcon(), row.icon) << row.slot;
            EXPECT_EQ(design.GetIcon(), row.icon) << row.slot;
        }
    }
}

TEST_F(ShopMessages, InitShopAsksStartHallForTheStoryAndQueuesTheTutorial)
{
    run("flowStoryType = 'letter' flowStoryName = 'Iter1History2'");
    access->mode() = Shop::DesignMode;
    access->popupKindRef() = 4;
    send("InitShop");
    EXPECT_EQ(access->mode(), Shop::EstateMode);
    EXPECT_EQ(access->popupKind(), 0);
    EXPECT_EQ(startHallCalls(), 1);
    // A new player without purchases gets the greeting tutorial (kind 1).
    EXPECT_EQ(luatest::globalString("flowStartHallKind"), "1");
    EXPECT_EQ(access->storyName(), "Iter1History2");
    EXPECT_TRUE(access->taskQueue().HasWaitingTasks());
    const std::vector<std::string> toHall = hallMessages();
    // The end game's reset check is the shop's own.
    EXPECT_EQ(log.count("Shop: CheckEndGameMode"), 1u);
    EXPECT_EQ(std::find(toHall.begin(), toHall.end(), "CheckEndGameMode"), toHall.end());
    EXPECT_NE(std::find(toHall.begin(), toHall.end(), "EndMainMenuMode"), toHall.end());

    // After a quest: no story, no tutorial, nothing for the hall.
    send("InitShopAfterQuest");
    EXPECT_EQ(startHallCalls(), 1);
    EXPECT_TRUE(hallMessages().empty());

    // A failing "StartHall" gives no story.
    run("function StartHall(kind) error('no story script') end");
    send("InitShop");
    EXPECT_EQ(access->storyName(), "");
    EXPECT_EQ(log.count("LUA: Error in call StartHall"), 1u);
    EXPECT_EQ(log.count("the story after the level"), 1u);
}

TEST_F(ShopMessages, ALetterStoryQueuesOneLetterTaskAfterTheLevelAndNoneInTheMainMenu)
{
    send("InitShop");
    const std::size_t withoutLetter = access->taskQueue().getEntryCount();
    run("flowStoryType = 'letter' flowStoryName = 'Collector1'");
    send("InitShop");
    EXPECT_EQ(access->taskQueue().getEntryCount(), withoutLetter + 1);
    EXPECT_TRUE(shop->GetLetterStory().empty());

    access->mode() = Shop::MainMenuMode;
    const std::size_t beforeMenu = access->taskQueue().getEntryCount();
    send("InitShop");
    EXPECT_LE(access->taskQueue().getEntryCount(), beforeMenu);
}

TEST_F(ShopMessages, TheTutorialKindFollowsHintsLevelsAndPurchases)
{
    struct Case {
        const char* shownHints;
        int level;
        const char* progress;
        int hallBought;
        const char* kind;
    };
    const Case cases[] = {
        {"", 0, "000000", 0, "1"},
        {"TrainHello", 1, "000000", 0, "2"},
        {"TrainHello", 1, "100000", 0, "0"},
        {"TrainHello TrainAfterFirstLevel1", 4, "100000", 1, "3"},
        {"TrainHello TrainAfterFirstLevel1", 4, "100000", 0, "0"},
        {"TrainHello TrainDesign1", 5, "100000", 1, "0"},
    };
    for (const Case& c : cases) {
        resetPlayer();
        for (std::string hints = c.shownHints; !hints.empty();) {
            const std::size_t end = hints.find(' ');
            gameInfo.ShowHint(hints.substr(0, end));
            hints = end == std::string::npos ? "" : hints.substr(end + 1);
        }
        gameInfo.setLocalInt("AbsoluteLevelNumber", c.level);
        gameInfo.SetGardenProgress(c.progress);
        fakes.hall.purchaseStates.clear();
        if (c.hallBought)
            fakes.hall.purchaseStates[0] = 1;
        send("InitShop");
        EXPECT_EQ(luatest::globalString("flowStartHallKind"), c.kind) << c.shownHints << " " << c.level;
    }
}

// The demo's story runs in the shop's Lua state with the real game state: its handlers are kept
// aside and given back, so that they stay out of the later tests.
class DemoStory : public ShopMessages
{
protected:
    void SetUp() override
    {
        ShopMessages::SetUp();
        run("flowSaved = {} for _, n in ipairs(" + std::string(kHandlers) + ") do flowSaved[n] = _G[n] end "
            "WriteLog = WriteLog or function(text) end");
        lua_getglobal(Lua::mainState, "DataStore");
        const bool bound = !lua_isnil(Lua::mainState, -1);
        lua_pop(Lua::mainState, 1);
        if (!bound)
            GameState::RegisterClasses(Lua::mainState);
        GameState::SetGlobals(Lua::mainState, gameInfo);
        run(demoText("history.lua"));
    }
    void TearDown() override
    {
        run("for _, n in ipairs(" + std::string(kHandlers) + ") do _G[n] = flowSaved[n] end");
        ShopMessages::TearDown();
    }
    // The story "StartHall" names after the level `level`, for the saved history `told`.
    std::string storyAfter(int level)
    {
        gameInfo.setLocalInt("AbsoluteLevelNumber", level);
        run("flowTold = StartHall(0):getVariables():getString('nameHistory')");
        return luatest::globalString("flowTold");
    }
    bool storyIsTold()
    {
        run("flowOver = tostring(StoryIsTold())");
        return luatest::globalString("flowOver") == "true";
    }
    void saveHistory(const std::vector<std::string>& told)
    {
        gameInfo.activePlayer().historyInfo.clear();
        for (const std::string& story : told)
            gameInfo.SetShowHistory(story);
    }

    // The story history of the saved game, which is all a kill leaves; none without one.
    std::set<std::string> historyOnDisk() const
    {
        std::ifstream file(folder.path() / GameInfo::kSaveFileName);
        if (!file)
            return {};
        std::stringstream text;
        text << file.rdbuf();
        GameInfo disk;
        std::string reason;
        return disk.LoadFromText(text.str(), reason) ? disk.activePlayer().historyInfo : std::set<std::string>();
    }

    static constexpr const char* kHandlers = "{'WriteLog', 'PlayStoryAfterLevel', 'AfterHistory', 'SkipHistory', "
                                             "'AfterHistoryToQuest', 'StoryIsTold'}";
};

// The demo's story after a level is told once: a lost level played again comes back to the estate
// with the same level number, and its paper, letter, call or rewarded quest's film must not come
// again. The story is over (the end game may come) only once every part was told.
TEST_F(DemoStory, TheStoryAfterALevelIsToldOnce)
{
    for (int level = 1; level <= 8; ++level) {
        const std::string story = storyAfter(level);
        ASSERT_FALSE(story.empty()) << level;
        gameInfo.SetShowHistory(story); // as the shop does when it starts the story
        if (story.rfind("Quest", 0) == 0) {
            // A quest's film counts once its quest (begun at the film's end) has paid its reward.
            EXPECT_EQ(storyAfter(level), story) << level;
            gameInfo.SetShowHistory(story.substr(0, 6) + "Rewarded"); // as AfterQuest does
        }
        EXPECT_EQ(storyAfter(level), "") << level << " " << story;
        EXPECT_EQ(storyIsTold(), level == 8) << level;
    }
    EXPECT_EQ(storyAfter(2147483647), "");
}

// A stop at any moment of the story costs no quest: the untold part earliest in the story comes
// after the next level, before that level's own (the dog comes with the first quest, the fourth
// asks to feed him), and the end game waits for every quest's reward. The saved games are those a
// stop leaves, older ones among them.
TEST_F(DemoStory, AStoryCutByAStopComesBackBeforeTheNextOne)
{
    const std::vector<std::string> quest1 = {"FirstNews", "Quest1Start", "FirstQuest", "Quest1Rewarded"};
    const std::vector<std::string> upToQuest4 = {"FirstNews",   "Quest1Start", "FirstQuest",     "Quest1Rewarded",
                                                 "Quest2Start", "SecondQuest", "Quest2Rewarded", "Quest3Start",
                                                 "ThirdQuest",  "Quest3Rewarded", "Quest4Start"};
    auto with = [](std::vector<std::string> told, std::initializer_list<const char*> more) {
        told.insert(told.end(), more.begin(), more.end());
        return told;
    };
    struct Case {
        const char* stop;
        std::vector<std::string> told;
        int nextLevel;
        const char* expected;
    };
    const Case cases[] = {
        // Stopped during the first quest's film: the film marked, its quest never begun.
        {"SIGTERM in Quest1's film (an older save too)", {"FirstNews", "Quest1Start"}, 3, "Quest1Start"},
        // Killed during the film: the save from the level's end knows nothing of it.
        {"SIGKILL in Quest1's film", {"FirstNews"}, 3, "Quest1Start"},
        // Stopped in the quest: the shut-down marks the quest as shown and pays nothing.
        {"stop in Quest1", {"FirstNews", "Quest1Start", "FirstQuest"}, 3, "Quest1Start"},
        {"the cut quest before the next level's own", {"FirstNews", "Quest1Start"}, 6, "Quest1Start"},
        {"stop in Quest2's film", with(quest1, {"Quest2Start"}), 4, "Quest2Start"},
        {"stop in Quest4", with(upToQuest4, {"FourthQuest"}), 6, "Quest4Start"},
        {"Quest4 cut, the rest told", with(upToQuest4, {"FourthQuest", "Collector1", "PhoneCollector", "CollectorMovie"}),
         12, "Quest4Start"},
        // The letter, the call and the collector's film count from their start.
        {"stop in the letter", with(upToQuest4, {"FourthQuest", "Quest4Rewarded", "Collector1"}), 7, "PhoneCollector"},
        {"stop in the collector's film",
         with(upToQuest4, {"FourthQuest", "Quest4Rewarded", "Collector1", "PhoneCollector", "CollectorMovie"}), 9, ""},
    };
    for (const Case& c : cases) {
        saveHistory(c.told);
        EXPECT_EQ(storyAfter(c.nextLevel), c.expected) << c.stop;
        EXPECT_EQ(storyIsTold(), std::string(c.expected).empty()) << c.stop;
    }
}

// A kill right after the shop has started the story after a level leaves only the saved game, which
// the shop wrote as the story started: the paper, the letter, the call (with the butler's own mark
// that calls have come, which lets him phone by himself) and the collector's film are not told
// again; a quest's film comes again, its quest not yet rewarded.
TEST_F(DemoStory, AStoryCutByAKillIsNotToldAgainButAQuestsFilmIs)
{
    const std::string before = gameInfo.getName();
    gameInfo.AddNewPlayer("Killed");
    fakes.butler.callStarts = [] { gameInfo.SetShowHistory("Collector1After"); };
    const char* const stories[] = {"FirstNews",   "Quest1Start", "Quest2Start",    "Quest3Start",
                                   "Quest4Start", "Collector1",  "PhoneCollector", "CollectorMovie"};
    for (int level = 1; level <= 8; ++level) {
        const std::string story = stories[level - 1];
        gameInfo.setLocalInt("AbsoluteLevelNumber", level);
        send("InitShop");
        EXPECT_TRUE(gameInfo.HistoryWasShow(story)) << story << " was not started";
        const std::set<std::string> kept = historyOnDisk();
        const std::set<std::string> told = gameInfo.activePlayer().historyInfo;
        saveHistory({kept.begin(), kept.end()});
        const bool questFilm = story.rfind("Quest", 0) == 0;
        EXPECT_EQ(storyAfter(level), questFilm ? story : "") << "killed in " << story;
        if (story == "PhoneCollector") {
            EXPECT_TRUE(gameInfo.HistoryWasShow("Collector1After"));
        }
        // The game goes on as if not killed; a quest pays its reward (AfterQuest).
        saveHistory({told.begin(), told.end()});
        if (questFilm)
            gameInfo.SetShowHistory(story.substr(0, 6) + "Rewarded");
    }
    gameInfo.DeletePlayer("Killed");
    gameInfo.setActivePlayer(before);
}

TEST_F(ShopMessages, BackFromALevelTheMoneyPanelCountsUpToTheEarnedCash)
{
    // The panels rest where their settings put them: here the money panel at (0, 0), away from the
    // counter's default rest, as the demo data's panel is too.
    send("SetShopMode");
    slideAll();
    ASSERT_EQ(access->moneyPanel()->GetStateName(), "in");
    // The level wrote its earnings into "Cash"; the shop's refresh takes them and the after-level
    // tutorial is due.
    gameInfo.ShowHint("TrainHello");
    gameInfo.setLocalInt("AbsoluteLevelNumber", 1);
    gameInfo.setLocalInt("Cash", 700);
    send("InitShop");
    ASSERT_EQ(access->cash().GetCash(), 700);
    EXPECT_EQ(access->cash().GetShown(), 0);
    // The one-second hold of the refresh, then the count up, within a few seconds of frames.
    for (int frame = 0; frame < 100; ++frame) {
        shop->Draw();
        shop->Update(0.05f);
    }
    EXPECT_EQ(access->cash().GetShown(), 700);
}

TEST_F(ShopMessages, TheFirstAffordableSlotTicksWithATimerByTheNumberOfPurchases)
{
    math::srand(7);
    // Purchase 1 (from 200) is the first one not bought; the player can afford it.
    gameInfo.setLocalInt("Cash", 1000);
    struct Range {
        const char* progress;
        float from;
        float to;
    };
    for (const Range& range : {Range {"100000", 15.0f, 30.0f}, Range {"111103", 25.0f, 50.0f}}) {
        gameInfo.SetGardenProgress(range.progress);
        int ticks = 0;
        for (int run = 0; run < 40; ++run) {
            access->tickTimerRef() = -1.0f;
            send("InitShop");
            const float timer = access->tickTimer();
            if (timer == -1.0f)
                continue;
            ++ticks;
            EXPECT_GE(timer, range.from) << range.progress;
            EXPECT_LT(timer, range.to) << range.progress;
        }
        // Most refreshes leave the row still, some tick.
        EXPECT_GT(ticks, 0) << range.progress;
        EXPECT_LT(ticks, 40) << range.progress;
    }

    // "StartInitShop" always ticks, unless the cash is no more than the price.
    gameInfo.SetGardenProgress("100000");
    const int price = access->estateSlots()[1].GetPrice();
    for (int cash : {price, price + 1}) {
        gameInfo.setLocalInt("Cash", cash);
        access->tickTimerRef() = -1.0f;
        send("StartInitShop");
        if (cash == price) {
            EXPECT_EQ(access->tickTimer(), -1.0f);
        } else {
            EXPECT_GE(access->tickTimer(), 15.0f);
            EXPECT_LT(access->tickTimer(), 30.0f);
        }
    }
}

TEST_F(ShopMessages, ProgressShorterOrLongerThanTheRowTouchesOnlyTheSlotsItCovers)
{
    gameInfo.SetGardenProgress("222222");
    send("StartInitShop");
    gameInfo.SetGardenProgress("1");
    send("StartInitShop");
    EXPECT_EQ(access->estateSlots()[0].GetIcon(), icon(0, 0));
    EXPECT_EQ(access->estateSlots()[5].GetIcon(), icon(5, 1));
    EXPECT_FALSE(access->estateSlots()[5].IsAvailable());

    gameInfo.SetGardenProgress("0000003333");
    send("StartInitShop");
    EXPECT_TRUE(access->estateSlots()[5].IsAvailable());
    EXPECT_EQ(log.count("the purchase progress has 1 digits for 6 slots"), 1u);
    EXPECT_EQ(log.count("the purchase progress has 10 digits for 6 slots"), 1u);

    // A digit past the purchase's last variant shows its last one.
    gameInfo.SetGardenProgress("900000");
    send("StartInitShop");
    EXPECT_EQ(access->estateSlots()[0].GetIcon(), icon(0, 2));
    EXPECT_EQ(log.count("purchase 0 has no variant 8: its last variant (2) shows"), 1u);
}

TEST_F(ShopMessages, TheSaleRestartsOnlyWhileAnnounced)
{
    for (int state : {0, 2, 1}) {
        gameInfo.setLocalInt("NeedShowSale", state);
        access->idleTime() = 9.0f;
        send("StartTarnelActions");
        EXPECT_EQ(access->idleTime(), 0.0f);
        EXPECT_EQ(access->estateSlots()[ShopSlot::kSalePurchase].IsAppearing(), state == 1) << state;
    }
}

TEST_F(ShopMessages, ClearShopForgetsTheStoryAndCallsSetPermanentItems)
{
    run("flowPermanentItems = false");
    access->storyName() = "Iter2History1";
    gameInfo.setLocalInt("Cash", 70);
    send("ClearShop");
    EXPECT_EQ(access->storyName(), "");
    EXPECT_EQ(access->cash().GetShown(), 70);
    lua_getglobal(Lua::mainState, "flowPermanentItems");
    EXPECT_TRUE(lua_toboolean(Lua::mainState, -1));
    lua_pop(Lua::mainState, 1);
    EXPECT_NE(std::find(fakes.dialogueCalls.begin(), fakes.dialogueCalls.end(), "DialogWindowBeforeISpy.xml ResetDialog"),
              fakes.dialogueCalls.end());
}

} // namespace
