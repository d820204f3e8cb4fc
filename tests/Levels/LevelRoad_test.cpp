// The level's road on the real level screen, without a window: "FirstStartLayer" through the
// variant choice, "preinit level" (with its track change), "init level", play and "end level" to
// the finish, which posts "end level" for the scripts when a "Shop" layer exists and restarts the
// level when none does. Then the sequence's tables: the counters after the finish, the pass test,
// the variant rotation, the iteration lists and their fallbacks, the developer keys, the hint
// query, and the safe forms for bad level lists.
#include "Core/App/MessageManagerImpl.h"
#include "Core/Files/BinaryWriter.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Levels/ISpyLevelHistory.h"
#include "Estate/SceneSounds.h"
#include "Garden/Support/SceneTestSupport.h"
#include "Levels/ISpyWidget.h"
#include "LevelTestSupport.h"
#include "Shell/GameTypes.h"
#include "Shell/UserFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char* const kRoadLevels = R"(<Levels>
  <LevelMap>
    <level id="room" path="levels/room.xml" soundFile="room_sounds.txt"/>
    <level id="yard" path="levels/room.xml" count="20"/>
    <level id="attic" path="levels/room.xml" count="20"/>
  </LevelMap>
  <LevelVariant>
    <Level id="Rooms" music="RoomMusic" first="room" second="yard" third="attic" collector="attic"/>
    <Level id="Gap" music="GapMusic" first="yard" third="attic"/>
    <Level id="Greenhouse" music="GreenMusic" first="yard"/>
    <Level id="Empty"/>
  </LevelVariant>
  <IterLevel><Level level="0" id="Rooms"/><Level level="1" id="Gap"/><Level level="2" id="Empty"/></IterLevel>
  <IterLevel><Level level="0" id="Gap"/><Level level="2" id="Rooms"/><Level level="5" id="Greenhouse"/></IterLevel>
  <IterLevel/><IterLevel/><IterLevel/>
</Levels>)";

class LevelRoad : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        writeSettings();
        filetest::writeFile("Levels.xml", kRoadLevels);
        std::string objects, map;
        for (const char* id : {"cup", "pear", "box", "lamp"})
        {
            objects += std::string("<picture textureId='p' x='10' y='10' objectId='") + id + "'><text1 value='" + id
                       + "'/></picture>";
            map += std::string("<picture complex='0.5' name='") + id + "'/>";
        }
        filetest::writeFile("levels/room.xml", "<level><Resources><texture2D id='p' path='p.png'/></Resources><objects>"
                                                   + objects + "</objects></level>");
        filetest::writeFile("levels/complex/room_complex.xml", "<root>" + map + "</root>");
        for (const char* key : {"LevelNumber", "AbsoluteLevelNumber", "LevelsAfterCollector", "LevelAfterEndGame"})
            gameInfo.setLocalInt(key, 0);
        for (const char* key : {"LevelName", "CollectorLevel"})
            gameInfo.setLocalString(key, "");
        gameInfo.SetGardenProgress("");
        gameInfo.activePlayer().showLevelInfo.clear();
        gameInfo.activePlayer().lastLevels.clear();
        screen = std::make_unique<ISpyWidget>("ISpyField", nullptr);
        screen->AcceptMessage(Message("FirstStartLayer"));
    }
    void TearDown() override
    {
        screen.reset();
        Core::GUIManager::clear();
        GUI::WidgetFactory::clear();
        Core::MessageManagerImpl::ClearAll();
        gameInfo.getISpyParameters().reset();
        bonusLevelName.clear();
        std::filesystem::remove_all(GetUserDataFolder() + "levels");
        leveltest::LevelTest::TearDown();
    }

    // The balance values the script gives: two customers, any complexity.
    static void setParameters()
    {
        VariableSet& p = gameInfo.getISpyParameters();
        p.setInt("customerAtLevel", 2);
        p.setFloat("complexMin", 0.0f);
        p.setFloat("complexMax", 1.0f);
        p.setInt("Money_Collector", 250);
    }
    static void installShopLayer()
    {
        GUI::WidgetFactory::clear();
        RegisterGameTypes();
        filetest::writeFile("shop.xml", "<Layers><Layer name='Shop'><Controls><Shop name='Shop'/></Controls>"
                                        "</Layer></Layers>");
        Core::GUIManager::LoadLayers("shop.xml");
    }
    // Prepares the level of "LevelName" as the scripts do and starts its play.
    void prepareAndPlay()
    {
        screen->AcceptMessage(Message("preinit level"));
        setParameters();
        screen->AcceptMessage(Message("init level"));
        screen->AcceptMessage(Message("OnHideCrossISpy"));
    }
    // Updates until the level is complete (or a limit of frames).
    // The banner, the butler's entrance and the statistics screen, pressed every frame: the
    // press after his entrance shows the whole panel, the next one lets him leave.
    void updateToTheFinish()
    {
        for (int i = 0; i < 200 && levelState != LevelComplete; ++i)
        {
            screen->Update(0.1f);
            if (levelState == LevelStatistics)
                screen->MouseDown(IPoint(400, 300));
        }
    }
    static std::vector<std::string> queued()
    {
        std::vector<std::string> publishers;
        Core::MessageManagerImpl::flushPosted();
        while (Core::MessageManagerImpl::hasMessages())
            publishers.push_back(Core::MessageManagerImpl::popMessage().getPublisher());
        return publishers;
    }
    static bool contains(const std::vector<std::string>& list, const std::string& name)
    {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    // "LevelName" as the variant whose level "preinit level" picks after that many plays.
    std::string levelAfterPlays(const std::string& variant, int plays)
    {
        gameInfo.setLocalString("LevelName", variant);
        for (int i = 0; i < plays; ++i)
            gameInfo.AddShowLevel(variant, -1);
        screen->AcceptMessage(Message("preinit level"));
        return screen->getLevelName();
    }

    std::unique_ptr<ISpyWidget> screen;
};

} // namespace

TEST_F(LevelRoad, FromFirstStartLayerToTheFinishAndBackToTheShop)
{
    installShopLayer();
    // The level's ambient list: a loop that starts with the level and fades out at its end.
    filetest::writeFile("room_sounds.txt", "[RoomWind]\r\nloop=true\r\nfade=2\r\nvolume=1\r\n");
    scenetest::RecordingSounds ambience;
    setSceneSoundSource(&ambience);
    struct PutBack
    {
        ~PutBack() { setSceneSoundSource(nullptr); }
    } putBack;
    screen->AcceptMessage(Message("SetNextLevelName"));
    EXPECT_EQ(gameInfo.getLocalString("LevelName", ""), "Rooms") << "level number 0 of the first list";

    screen->AcceptMessage(Message("preinit level"));
    EXPECT_EQ(screen->getLevelName(), "room") << "an unplayed variant starts with its first level";
    ASSERT_EQ(sounds.tracks.size(), 1u);
    EXPECT_EQ(sounds.tracks[0], std::make_pair(std::string("RoomMusic"), 2.0f)) << "the variant's music, over 2 s";
    EXPECT_TRUE(screen->isPreinitDone());

    setParameters();
    screen->AcceptMessage(Message("init level"));
    EXPECT_EQ(levelState, LevelIdle);
    EXPECT_EQ(screen->getLevelInfos().at("room").count, 2) << "the level start counts the customers";
    EXPECT_TRUE(screen->isTutorialStarted() == false) << "no first-level tutorial outside \"bufet2\"";

    screen->AcceptMessage(Message("OnHideCrossISpy"));
    EXPECT_EQ(levelState, LevelPlaying);
    screen->AcceptMessage(Message("Find Item"));
    EXPECT_EQ(levelState, LevelPlaying);
    screen->AcceptMessage(Message("Find Item"));
    EXPECT_EQ(levelState, LevelEnding) << "the last customer served ends the level";
    EXPECT_FALSE(screen->isPreinitDone()) << "the bookkeeping ran once";
    EXPECT_EQ(gameInfo.getLocalInt("remainingCustomers", -1), 0);
    EXPECT_TRUE(screen->getField().getDesk().getLevelTimer().isStopped()) << "the clock stops at the level end";
    queued();

    updateToTheFinish();
    ASSERT_EQ(levelState, LevelComplete);
    EXPECT_EQ(gameInfo.getLocalInt("LevelNumber", 0), 1);
    EXPECT_EQ(gameInfo.getLocalInt("AbsoluteLevelNumber", 0), 1);
    EXPECT_EQ(gameInfo.getLocalInt("LevelsAfterCollector", 0), 1);
    EXPECT_EQ(gameInfo.GetCostLevel("Rooms"), 1) << "the play of the variant is recorded";
    EXPECT_EQ(std::count(ambience.calls.begin(), ambience.calls.end(), "Play(RoomWind,loop)"), 1);
    EXPECT_EQ(std::count(ambience.calls.begin(), ambience.calls.end(), "FadeSample(1,2,0)"), 1) << "faded out at the end";
    EXPECT_TRUE(contains(queued(), "end level")) << "the scripts hear that the level is over";

    // The scripts choose the next variant: level number 1 of the first list.
    screen->AcceptMessage(Message("SetNextLevelName"));
    EXPECT_EQ(gameInfo.getLocalString("LevelName", ""), "Gap");
}

TEST_F(LevelRoad, WithoutAShopLayerTheFinishedLevelStartsAgain)
{
    gameInfo.setLocalString("LevelName", "Rooms");
    prepareAndPlay();
    screen->AcceptMessage(Message("KeyPress", "113")); // q, ignored without "DevMode"
    EXPECT_EQ(levelState, LevelPlaying);
    screen->AcceptMessage(Message("FastFinishLevel"));
    EXPECT_FALSE(contains(queued(), "end level"));
    EXPECT_EQ(levelState, LevelPlaying) << "\"RestartLevel\" started it again";
    EXPECT_EQ(log.count("ISpy-level started: room"), 2u);
    EXPECT_EQ(gameInfo.getLocalInt("LevelNumber", 0), 0) << "a failed level advances nothing";
}

TEST_F(LevelRoad, CountersAfterTheFinish)
{
    struct Row
    {
        const char* name;
        const char* variant;
        int served;    // of 20
        bool collector;
        const char* bonus;
        int levelNumber, absolute, afterCollector, afterEndGame, plays, remaining;
    };
    // Every row starts from 3 levels, 3 levels since the collector, "LevelAfterEndGame" 2 and
    // "remainingCustomers" 9.
    const Row rows[] = {
        {"normal, passed", "Gap", 15, false, "", 4, 4, 4, 1, 1, 9},
        {"Greenhouse, passed", "Greenhouse", 20, false, "", 3, 3, 4, 1, 1, 9},
        {"collector, failed", "Rooms", 0, true, "", 3, 3, 3, 2, 0, 9},
        {"bonus, passed", "Gap", 20, false, "attic", 3, 3, 3, 2, 0, 1},
        {"bonus, failed", "Gap", 0, false, "attic", 3, 3, 3, 2, 0, 1},
        {"normal, failed", "Gap", 14, false, "", 3, 3, 3, 2, 0, 9},
    };
    installShopLayer();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        for (const char* key : {"LevelNumber", "AbsoluteLevelNumber", "LevelsAfterCollector"})
            gameInfo.setLocalInt(key, 3);
        gameInfo.setLocalInt("LevelAfterEndGame", 2);
        gameInfo.setLocalInt("remainingCustomers", 9);
        gameInfo.activePlayer().showLevelInfo.clear();
        gameInfo.setLocalString("LevelName", row.variant);
        screen->AcceptMessage(Message("SetBonusLevel", row.bonus));
        screen->AcceptMessage(Message("preinit level"));
        screen->InitLevel();
        isCollectorLevel = row.collector ? 1 : 0;
        screen->getLevelInfos()[screen->getLevelName()].count = 20;
        screen->AcceptMessage(Message("CalcCountCostumers", row.served));
        screen->FinishLevel();
        EXPECT_EQ(levelState, LevelComplete);
        EXPECT_EQ(gameInfo.getLocalInt("LevelNumber", 0), row.levelNumber);
        EXPECT_EQ(gameInfo.getLocalInt("AbsoluteLevelNumber", 0), row.absolute);
        EXPECT_EQ(gameInfo.getLocalInt("LevelsAfterCollector", 0), row.afterCollector);
        EXPECT_EQ(gameInfo.getLocalInt("LevelAfterEndGame", 0), row.afterEndGame);
        EXPECT_EQ(gameInfo.GetCostLevel(row.variant), row.plays);
        EXPECT_EQ(gameInfo.getLocalInt("remainingCustomers", 0), row.remaining);
        EXPECT_TRUE(bonusLevelName.empty()) << "a finished bonus level is handed back";
        EXPECT_TRUE(screen->isCountsLevel()) << "set again after every finish";
    }
    EXPECT_EQ(log.count("Shop: AfterBonusLevel"), 2u) << "passed or not, the shop hears of it";

    // "LevelAfterEndGame" never goes below 0.
    gameInfo.setLocalInt("LevelAfterEndGame", 0);
    gameInfo.setLocalString("LevelName", "Gap");
    screen->AcceptMessage(Message("preinit level"));
    screen->AcceptMessage(Message("CalcCountCostumers", 20));
    screen->FinishLevel();
    EXPECT_EQ(gameInfo.getLocalInt("LevelAfterEndGame", -1), 0);

    // Counters at the int's end (a saved game or a script put them there) stay there.
    const char* const counters[] = {"LevelNumber", "AbsoluteLevelNumber", "LevelsAfterCollector"};
    for (const char* key : counters)
        gameInfo.setLocalInt(key, 2147483647);
    screen->AcceptMessage(Message("preinit level"));
    screen->AcceptMessage(Message("CalcCountCostumers", 20));
    screen->FinishLevel();
    for (const char* key : counters)
        EXPECT_EQ(gameInfo.getLocalInt(key, 0), 2147483647) << key;
}

TEST_F(LevelRoad, ALevelPassesAboveSevenTenthsOfItsCustomers)
{
    screen->StartLevel("yard");
    screen->getLevelInfos()["yard"].count = 20;
    for (auto [served, passed] : {std::pair {14, false}, {15, true}, {20, true}, {0, false}})
    {
        screen->AcceptMessage(Message("CalcCountCostumers", served));
        EXPECT_EQ(screen->IsLevelPassed(), passed) << served << " of 20";
    }
    screen->getLevelInfos()["yard"].count = 0;
    EXPECT_FALSE((screen->AcceptMessage(Message("CalcCountCostumers", 0)), screen->IsLevelPassed()))
        << "no customers, none served";
    isCollectorLevel = 1;
    EXPECT_FALSE(screen->IsLevelPassed()) << "a collector level passes on its order's progress, none yet";
}

// A level ended by the clock is lost or won by the pass rule alone, and everything the player sees
// says the same: the banner over the scene ("Level lost", once "Level complete" for every level),
// the sheet's "Level lost" heading, and the counters, which only a won level advances.
TEST_F(LevelRoad, TheBannerTheSheetAndTheCountersAgreeWhetherTheLevelWasWon)
{
    filetest::writeFile("Statistics.xml", "<Statistics><Statistics strID='LevelLost' name='StatLost'><Pos x='80' y='250'/>"
                                          "</Statistics><Number name='TotalMoney'/></Statistics>");
    struct Texts
    {
        Texts()
        {
            add(LevelCompleteBanner::kTextId, "Level complete!");
            add(LevelCompleteBanner::kLostTextId, "Level lost");
            add("StatLost", "Level lost: it comes again");
        }
        ~Texts()
        {
            for (const char* id : {LevelCompleteBanner::kTextId, LevelCompleteBanner::kLostTextId, "StatLost"})
                Core::ResourceManagerImpl::instance().removeText(id);
        }
        static void add(const char* id, const char* text) { Core::ResourceManagerImpl::instance().addText({id, "", text}); }
    } texts;
    screen->AcceptMessage(Message("FirstStartLayer"));
    installShopLayer(); // the finish then hands the level back to the shop, not starting it again
    for (const auto& [served, won] : {std::pair {14, false}, {15, true}})
    {
        SCOPED_TRACE(std::to_string(served) + " of 20 served");
        gameInfo.setLocalInt("LevelNumber", 0);
        gameInfo.setLocalString("LevelName", "Gap");
        prepareAndPlay();
        screen->getLevelInfos()[screen->getLevelName()].count = 20;
        screen->AcceptMessage(Message("CalcCountCostumers", served));
        screen->AcceptMessage(Message("end level"));
        ASSERT_EQ(levelState, LevelEnding);
        EXPECT_EQ(screen->getBanner().getText(), won ? "Level complete!" : "Level lost");
        for (int i = 0; i < 100 && levelState == LevelEnding; ++i)
            screen->Update(0.1f);
        ASSERT_EQ(levelState, LevelStatistics);
        for (int i = 0; i < 30; ++i)
            screen->Update(0.1f); // the butler comes in and starts the sheet
        const auto& groups = screen->getStatPanel()->getTextGroups();
        ASSERT_EQ(groups.count("LevelLost"), 1u);
        EXPECT_EQ(groups.at("LevelLost").state == StatTextGroup::Hidden, won) << "the sheet's \"Level lost\"";
        updateToTheFinish();
        EXPECT_EQ(levelState, LevelComplete);
        EXPECT_EQ(gameInfo.getLocalInt("LevelNumber", 0), won ? 1 : 0);
        queued();
    }
}

// What comes after a level, by how it ended and where it stood in the sequence: a won level moves
// on; a lost one (by the clock, or left by the menu's "Main menu" with too few customers served)
// counts nothing and comes again, the same variant and the same level at the same level number,
// also where the next variant is drawn by chance or the thermometer lesson was seen in it.
TEST_F(LevelRoad, ALostLevelComesAgainAndAWonOneMovesOn)
{
    enum class End
    {
        Won,         // every customer served
        LostByTime,  // one of two served when the clock runs out
        LeftByMenu,  // one of two served, "Main menu"
        MenuAfterMost, // 15 of 20 served, "Main menu": the level counts as won
    };
    struct Row
    {
        const char* name;
        int levelNumber, absolute;
        const char* variant;                 // "LevelName" as the sequence chose it
        std::vector<std::string> recent;     // variants played last (the chance draw skips them)
        bool counts;                         // a win advances the level numbers
        const char* nextAfterWin;
    };
    const Row rows[] = {
        {"first level", 0, 0, "Rooms", {}, true, "Gap"},
        {"middle of the stage's list", 1, 1, "Gap", {}, true, "Empty"},
        {"last of the stage's list", 2, 2, "Empty", {"Gap"}, true, "Rooms"},
        {"drawn by chance", 4, 4, "Rooms", {"Gap", "Rooms"}, true, "Empty"},
        {"thermometer lesson", 1, 5, "Greenhouse", {}, false, "Gap"},
    };
    installShopLayer();
    for (const Row& row : rows)
        for (End end : {End::Won, End::LostByTime, End::LeftByMenu, End::MenuAfterMost})
        {
            SCOPED_TRACE(std::string(row.name) + ", end " + std::to_string(static_cast<int>(end)));
            gameInfo.setLocalInt("LevelNumber", row.levelNumber);
            gameInfo.setLocalInt("AbsoluteLevelNumber", row.absolute);
            gameInfo.activePlayer().showLevelInfo = {{"Rooms", 1}, {"Gap", 1}, {"Empty", 1}};
            gameInfo.activePlayer().lastLevels.assign(row.recent.begin(), row.recent.end());
            gameInfo.ClearShowedHints();
            gameInfo.setLocalString("LevelName", row.variant);
            screen->AcceptMessage(Message("preinit level"));
            setParameters();
            gameInfo.getISpyParameters().setFloat("Level_Time_Limit", 2.0f);
            screen->AcceptMessage(Message("init level"));
            screen->AcceptMessage(Message("OnHideCrossISpy"));
            const std::string level = screen->getLevelName();
            ASSERT_EQ(screen->isCountsLevel(), row.counts);
            gameInfo.ShowHint("TrainISpyTermo1"); // the lesson is seen in the greenhouse, won or lost
            screen->AcceptMessage(Message("Find Item"));
            if (end == End::Won)
                screen->AcceptMessage(Message("Find Item"));
            for (int i = 0; i < 100 && end == End::LostByTime && levelState == LevelPlaying; ++i)
                screen->Update(0.1f);
            if (end == End::MenuAfterMost)
            {
                screen->getLevelInfos()[level].count = 20;
                screen->AcceptMessage(Message("CalcCountCostumers", 15));
            }
            if (end == End::LeftByMenu || end == End::MenuAfterMost)
                screen->AcceptMessage(Message("OnExitFromMenu"));
            else
                ASSERT_TRUE(levelState == LevelEnding || levelState == LevelStatistics) << "it ends by itself";
            updateToTheFinish();
            ASSERT_EQ(levelState, LevelComplete);
            EXPECT_TRUE(contains(queued(), "end level"));

            // The scripts choose the next variant, save, and the shop starts it.
            screen->AcceptMessage(Message("SetNextLevelName"));
            const bool won = end == End::Won || end == End::MenuAfterMost;
            const int advance = won && row.counts ? 1 : 0;
            EXPECT_EQ(gameInfo.getLocalInt("LevelNumber", -1), row.levelNumber + advance);
            EXPECT_EQ(gameInfo.getLocalInt("AbsoluteLevelNumber", -1), row.absolute + advance);
            EXPECT_EQ(gameInfo.getLocalString("LevelName", ""), won ? row.nextAfterWin : row.variant);
            if (won)
                continue;
            screen->AcceptMessage(Message("preinit level"));
            EXPECT_EQ(screen->getLevelName(), level) << "the same level of the variant";
            EXPECT_EQ(screen->isCountsLevel(), row.counts) << "and it counts as it did";
        }
    gameInfo.setLocalBool("FastFinishLevel", false);
}

TEST_F(LevelRoad, VariantsTakeTheirLevelsInTurn)
{
    struct Row
    {
        const char* variant;
        int plays;
        const char* level;
    };
    const Row rows[] = {
        {"Rooms", 0, "room"}, {"Rooms", 1, "yard"}, {"Rooms", 2, "attic"}, {"Rooms", 4, "yard"},
        // First and third, no second: the second turn names no level and falls back to the
        // catalogue's first level ("attic", the smallest id).
        {"Gap", 0, "yard"}, {"Gap", 1, "attic"}, {"Gap", 2, "yard"},
        // A variant without levels starts the catalogue's first level.
        {"Empty", 0, "attic"}, {"Empty", 3, "attic"},
    };
    for (const Row& row : rows)
    {
        gameInfo.activePlayer().showLevelInfo.clear();
        EXPECT_EQ(levelAfterPlays(row.variant, row.plays), row.level) << row.variant << " played " << row.plays;
    }
    EXPECT_EQ(levelAfterPlays("Gap", 0), "yard");
    EXPECT_EQ(screen->getMusicTrack(), "GreenMusic") << "the last variant naming a level gives its music";
}

TEST_F(LevelRoad, TheNextVariantComesFromTheStagesListElseFromThePlayedOnes)
{
    struct Row
    {
        const char* progress; // the estate stage: 1 below four purchases, 2 below eight
        int levelNumber;
        int absolute;
        const char* played;   // a variant played once before, or none
        const char* expected;
    };
    const Row rows[] = {
        {"", 0, 0, "", "Rooms"},
        {"", 1, 1, "", "Gap"},
        {"11110000", 0, 0, "", "Gap"},
        {"11110000", 2, 2, "", "Rooms"},
        {"", 5, 5, "", "Greenhouse"},          // the thermometer tutorial is due
        {"", 7, 7, "Gap", "Gap"},              // not in the list: a played variant by chance
        {"", 7, 7, "", "Rooms"},               // nothing played: level 0 of the first list
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.levelNumber) + " " + row.progress);
        gameInfo.SetGardenProgress(row.progress);
        gameInfo.setLocalInt("LevelNumber", row.levelNumber);
        gameInfo.setLocalInt("AbsoluteLevelNumber", row.absolute);
        gameInfo.activePlayer().showLevelInfo.clear();
        gameInfo.activePlayer().lastLevels.clear();
        if (*row.played)
            gameInfo.AddShowLevel(row.played, -1);
        screen->AcceptMessage(Message("SetNextLevelName"));
        EXPECT_EQ(gameInfo.getLocalString("LevelName", ""), row.expected);
    }
    gameInfo.ShowHint("TrainISpyTermo1");
    gameInfo.setLocalInt("AbsoluteLevelNumber", 5);
    gameInfo.setLocalInt("LevelNumber", 1);
    gameInfo.SetGardenProgress("");
    screen->AcceptMessage(Message("SetNextLevelName"));
    EXPECT_EQ(gameInfo.getLocalString("LevelName", ""), "Gap") << "the tutorial was shown";

    // The Greenhouse is played without advancing the level counters while it teaches the
    // thermometer; drawn again once the lesson was seen and the greenhouse won, it counts.
    gameInfo.ClearShowedHints();
    gameInfo.setLocalString("LevelName", "Greenhouse");
    screen->AcceptMessage(Message("preinit level"));
    EXPECT_FALSE(screen->isCountsLevel());
    screen = std::make_unique<ISpyWidget>("ISpyField", nullptr);
    screen->AcceptMessage(Message("FirstStartLayer"));
    gameInfo.ShowHint("TrainISpyTermo1");
    gameInfo.setLocalString("LevelName", "Greenhouse");
    gameInfo.AddShowLevel("Greenhouse", -1);
    screen->AcceptMessage(Message("preinit level"));
    EXPECT_TRUE(screen->isCountsLevel()) << "the lesson was seen";
}

TEST_F(LevelRoad, ANameWithoutAVariantIsChosenAnewAndANewStageCountsTheSkippedVariants)
{
    gameInfo.setLocalString("LevelName", "Vanished");
    screen->AcceptMessage(Message("preinit level"));
    EXPECT_EQ(gameInfo.getLocalString("LevelName", ""), "Rooms");
    EXPECT_EQ(screen->getLevelName(), "room");
    EXPECT_EQ(log.count("Level variant Vanished is not in Levels.xml"), 1u);

    // Stage 2 begins after level 0 of stage 1: the variants of stage 1 after it count as played.
    gameInfo.activePlayer().showLevelInfo.clear();
    gameInfo.SetGardenProgress("11110000");
    gameInfo.setLocalInt("LevelNumber", 0);
    screen->AcceptMessage(Message("StartNewIter"));
    EXPECT_EQ(gameInfo.GetCostLevel("Gap"), 1);
    EXPECT_EQ(gameInfo.GetCostLevel("Rooms"), 0) << "level 0 was played";

    // At stage 1 there is no stage before.
    gameInfo.activePlayer().showLevelInfo.clear();
    gameInfo.SetGardenProgress("");
    screen->AcceptMessage(Message("StartNewIter"));
    EXPECT_TRUE(gameInfo.activePlayer().showLevelInfo.empty());
    EXPECT_EQ(log.count("StartNewIter: no iteration list before stage 1"), 1u);
}

TEST_F(LevelRoad, AMissingOrBrokenLevelListLeavesTheScreenIdle)
{
    for (const char* text : {"", "<Levels><LevelMap><level id='a'"})
    {
        SCOPED_TRACE(text);
        if (*text)
            filetest::writeFile("Levels.xml", text);
        else
            std::filesystem::remove("Levels.xml");
        screen->AcceptMessage(Message("FirstStartLayer"));
        EXPECT_TRUE(screen->getLevelInfos().empty());
        screen->AcceptMessage(Message("preinit level"));
        screen->AcceptMessage(Message("init level"));
        screen->AcceptMessage(Message("OnHideCrossISpy"));
        EXPECT_EQ(levelState, LevelIdle);
        EXPECT_TRUE(screen->getLevelInfos().empty()) << "no record is made up";
    }
    EXPECT_EQ(log.count("no level can be played"), 2u);

    for (int lists : {4, 6})
    {
        std::string text = "<Levels><LevelMap><level id='a' path='a.xml'/></LevelMap>";
        for (int i = 0; i < lists; ++i)
            text += "<IterLevel/>";
        filetest::writeFile("Levels.xml", text + "</Levels>");
        const std::size_t before = log.count("Num of IterLevel != 5");
        screen->AcceptMessage(Message("FirstStartLayer"));
        EXPECT_EQ(log.count("Num of IterLevel != 5"), before + 1) << lists << " lists";
        EXPECT_EQ(screen->getIterLevels().size(), static_cast<std::size_t>(lists)) << "loading goes on";
    }
}

// A list far beyond what the fuzz targets' inputs reach (3 MB): 50,000 levels, variants and
// iteration entries load in one pass, and the road through the list's own variant goes on.
TEST_F(LevelRoad, AListOfFiftyThousandLevelsLoadsAndItsVariantPlays)
{
    constexpr int kMany = 50000;
    std::string map, variants, iteration;
    for (int i = 0; i < kMany; ++i)
    {
        const std::string id = "level" + std::to_string(i);
        map += "<level id='" + id + "' path='levels/room.xml' count='3'/>";
        variants += "<Level id='V" + std::to_string(i) + "' first='" + id + "'/>";
        iteration += "<Level level='" + std::to_string(i) + "' id='V" + std::to_string(i) + "'/>";
    }
    filetest::writeFile("Levels.xml", "<Levels><LevelMap>" + map + "</LevelMap><LevelVariant>" + variants
                                          + "</LevelVariant><IterLevel>" + iteration + "</IterLevel>"
                                          + "<IterLevel/><IterLevel/><IterLevel/><IterLevel/></Levels>");
    screen->AcceptMessage(Message("FirstStartLayer"));
    EXPECT_EQ(screen->getLevelInfos().size(), static_cast<std::size_t>(kMany));
    EXPECT_EQ(screen->getLevelVariants().size(), static_cast<std::size_t>(kMany));
    ASSERT_EQ(screen->getIterLevels().size(), 5u);
    EXPECT_EQ(screen->getIterLevels().front().size(), static_cast<std::size_t>(kMany));

    gameInfo.setLocalString("LevelName", "V49999");
    prepareAndPlay();
    EXPECT_EQ(levelState, LevelPlaying);
    EXPECT_EQ(screen->getLevelName(), "level49999");
}

TEST_F(LevelRoad, DeveloperKeys)
{
    gameInfo.setGlobalBool("DevMode", true);
    gameInfo.setLocalString("LevelName", "Rooms");
    prepareAndPlay();
    auto key = [this](const char* code) { screen->AcceptMessage(Message("KeyPress", code)); };

    // F2 reaches the field first: its edit mode goes on and the level screen's keys are skipped;
    // the second F2 turns edit mode off, and the level screen's F2 then sets the state.
    key("-113");
    EXPECT_TRUE(editMode);
    EXPECT_EQ(levelState, LevelPlaying);
    key("-113");
    EXPECT_FALSE(editMode);
    EXPECT_EQ(levelState, LevelStarted);
    screen->AcceptMessage(Message("OnKillDialog"));
    EXPECT_EQ(levelState, LevelPlaying);

    key("-118"); // F7
    EXPECT_EQ(gameInfo.getLocalInt("HintsCount", 0), 5);

    key("99"); // c: the current level as collector level
    EXPECT_EQ(isCollectorLevel, 1);
    EXPECT_EQ(gameInfo.getLocalString("CollectorLevel", ""), "room");
    EXPECT_EQ(levelState, LevelPlaying) << "started at once";

    key("-115"); // F4: the level again, as collector level while "CollectorLevel" is due
    EXPECT_EQ(isCollectorLevel, 1);
    EXPECT_EQ(levelState, LevelPlaying);
    gameInfo.setLocalString("CollectorLevel", "");

    key("42"); // *: the next level number's level of the variant
    EXPECT_EQ(gameInfo.getLocalInt("LevelNumber", 0), 1);
    EXPECT_EQ(gameInfo.getLocalInt("AbsoluteLevelNumber", 0), 1);
    EXPECT_EQ(levelState, LevelPlaying);
    for (const char* counter : {"LevelNumber", "AbsoluteLevelNumber"})
        gameInfo.setLocalInt(counter, 2147483647);
    key("42");
    EXPECT_EQ(gameInfo.getLocalInt("LevelNumber", 0), 2147483647);
    EXPECT_EQ(gameInfo.getLocalInt("AbsoluteLevelNumber", 0), 2147483647);
    EXPECT_EQ(levelState, LevelPlaying);

    filetest::writeFile("Levels.xml", "<Levels><LevelMap><level id='cellar' path='c.xml'/></LevelMap></Levels>");
    key("107"); // k: the list again; deleted levels stay, variants go
    EXPECT_EQ(screen->getLevelInfos().count("room"), 1u);
    EXPECT_EQ(screen->getLevelInfos().count("cellar"), 1u);
    EXPECT_TRUE(screen->getLevelVariants().empty());

    key("113"); // q: every customer served, the level ends
    EXPECT_EQ(levelState, LevelEnding);
    EXPECT_EQ(screen->getCustomersServed(), screen->getLevelInfos().at(screen->getLevelName()).count);

    gameInfo.setGlobalBool("DevMode", false);
    levelState = LevelPlaying;
    key("113");
    EXPECT_EQ(levelState, LevelPlaying) << "no developer keys without \"DevMode\"";
}

// Each of the level screen's commands around play from a level being played.
TEST_F(LevelRoad, FindItemOutsidePlayServesNobody)
{
    gameInfo.setLocalString("LevelName", "Rooms");
    prepareAndPlay();
    levelState = LevelDialogBefore;
    screen->AcceptMessage(Message("Find Item"));
    EXPECT_EQ(screen->getCustomersServed(), 0);
}

TEST_F(LevelRoad, CalcCountCostumersCountsTheCustomersServed)
{
    gameInfo.setLocalString("LevelName", "Rooms");
    prepareAndPlay();
    Message count("CalcCountCostumers", 1);
    count.getVariables().setInt("max_count", 7);
    screen->AcceptMessage(count);
    EXPECT_EQ(screen->getCustomersServed(), 1);
}

TEST_F(LevelRoad, AddISpyMoneyGoesToTheDesksMoney)
{
    gameInfo.setLocalString("LevelName", "Rooms");
    prepareAndPlay();
    Message money("AddISpyMoney");
    money.getVariables().setInt("money", 45);
    screen->AcceptMessage(money);
    EXPECT_EQ(screen->getField().getDesk().getLevelMoney().getSellMoney(), 45);
}

// Leaving from the menu: the bookkeeping, the finish; a level not passed is marked.
TEST_F(LevelRoad, AnExitFromTheMenuFinishesTheLevelAndMarksItNotPassed)
{
    gameInfo.setLocalString("LevelName", "Rooms");
    prepareAndPlay();
    screen->AcceptMessage(Message("CalcCountCostumers", 1));
    installShopLayer();
    screen->AcceptMessage(Message("OnExitFromMenu"));
    EXPECT_EQ(levelState, LevelComplete);
    EXPECT_TRUE(gameInfo.getLocalBool("FastFinishLevel", false));
    EXPECT_TRUE(screen->getField().getDesk().getLevelTimer().isStopped()) << "the clock stops first";
    EXPECT_EQ(gameInfo.getLocalInt("remainingCustomers", 0), 1);
    gameInfo.setLocalBool("FastFinishLevel", false);
}

TEST_F(LevelRoad, DebugStartLevelPlaysAVariantsFirstLevelAtOnce)
{
    gameInfo.setLocalString("LevelName", "Rooms");
    prepareAndPlay();
    screen->AcceptMessage(Message("DebugStartLevel", "Gap"));
    EXPECT_EQ(screen->getLevelName(), "yard");
    EXPECT_EQ(levelState, LevelPlaying);
}

TEST_F(LevelRoad, TheHintPositionIsTheShowHintObjectsRectangle)
{
    screen->StartLevel("room");
    Message none = screen->QueryState(Message("GetHintPosition"));
    EXPECT_EQ(none.getPublisher(), "Good");
    EXPECT_EQ(none.getVariables().getPoint("pos"), IPoint(-1000, -1000));
    EXPECT_EQ(none.getVariables().getPoint("hw"), IPoint(-1, -1));

    auto pickup = std::make_unique<leveltest::ClickableItem>("ShowHint", IRect(100, 200, 40, 30));
    screen->getField().getItems().push_back(std::move(pickup));
    const IRect expected = screen->getField().getObjectHintPosition("ShowHint");
    Message answer = screen->QueryState(Message("GetHintPosition"));
    EXPECT_EQ(answer.getVariables().getPoint("pos"), IPoint(expected.x, expected.y));
    EXPECT_EQ(answer.getVariables().getPoint("hw"), IPoint(40, 30));
    EXPECT_TRUE(screen->QueryState(Message("Other")).getPublisher().empty());
}

TEST_F(LevelRoad, APassedLevelWithCustomersLeftReachesTheCashOnce)
{
    filetest::writeFile("Statistics.xml", "<Statistics><Number name='TotalMoney'/></Statistics>");
    screen->AcceptMessage(Message("FirstStartLayer"));
    installShopLayer();
    gameInfo.setLocalInt("Cash", 100);
    gameInfo.setLocalString("LevelName", "Gap");
    prepareAndPlay();
    Message money("AddISpyMoney");
    money.getVariables().setInt("money", 40);
    screen->AcceptMessage(money);
    screen->getLevelInfos()[screen->getLevelName()].count = 20;
    screen->AcceptMessage(Message("CalcCountCostumers", 15));
    // Passed with five customers left: the tally runs without its panel at "end level", and the
    // statistics screen after the banner shows its figures without running it again.
    screen->AcceptMessage(Message("end level"));
    EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), 140);
    EXPECT_EQ(gameInfo.getLocalInt("remainingCustomers", -1), 0);
    updateToTheFinish();
    EXPECT_EQ(levelState, LevelComplete);
    EXPECT_EQ(gameInfo.getLocalInt("Cash", 0), 140) << "credited once";
    EXPECT_EQ(gameInfo.getLocalInt("MoneyInLevel", 0), 40);
    gameInfo.setLocalInt("Cash", 0);
}

// Leaving from the menu in edit mode ages the level history once: the field saves it on hearing of
// the exit (edit mode's own save), then the level end saves it again, both before the finish, which
// without a "Shop" layer starts the level again and reads the history back from its file at once.
TEST_F(LevelRoad, AnExitFromTheMenuInEditModeAgesTheHistoryOnce)
{
    gameInfo.setGlobalBool("DevMode", true);
    const std::string file = ISpyLevelHistory::FileName(GetUserDataFolder(), gameInfo.getUniqueName(), "room");
    const auto writeHistory = [&file] {
        std::filesystem::create_directories(GetUserDataFolder() + "levels");
        BinaryWriter writer;
        writer.writeInt32(ISpyLevelHistory::kVersion);
        for (const auto& [value, age] : {std::pair<const char*, int>{"cup", 1}, {"lamp", 2}})
        {
            writer.writeString("<purch>");
            writer.writeString(value);
            writer.writeInt32(age);
        }
        writer.writeString("<end>");
        ASSERT_TRUE(writer.writeToFile(file));
    };
    const auto agesOnFile = [&file] {
        ISpyLevelHistory saved;
        saved.Load(file, ISpyLevelHistory::kVersion);
        std::string text;
        for (const auto& record : saved.getRecords())
            text += record.value + ":" + std::to_string(record.age) + " ";
        return text;
    };
    const auto playInEditMode = [&] {
        writeHistory();
        gameInfo.setLocalString("LevelName", "Rooms");
        prepareAndPlay();
        ASSERT_EQ(screen->getLevelName(), "room");
        screen->AcceptMessage(Message("KeyPress", "-113"));
        ASSERT_TRUE(editMode);
        screen->AcceptMessage(Message("OnFindISpyItem", "pear"));
    };

    for (const bool shop : {false, true})
    {
        SCOPED_TRACE(shop ? "with a Shop layer: the finish posts \"end level\"" : "no Shop layer: the finish restarts");
        if (shop)
            installShopLayer();
        playInEditMode();
        screen->AcceptMessage(Message("OnExitFromMenu"));
        EXPECT_EQ(agesOnFile(), "cup:2 pear:1 ") << "each record one level older; lamp (3) dropped";
        if (!shop) {
            EXPECT_EQ(screen->getField().getHistory().getPurchaseAge("cup"), 2) << "the restart read the file back";
        }
        editMode = false;
        gameInfo.setLocalBool("FastFinishLevel", false);
    }

    // The field saves on its own in edit mode only.
    playInEditMode();
    editMode = false;
    screen->getField().AcceptMessage(Message("OnExitFromMenu"));
    EXPECT_EQ(agesOnFile(), "cup:1 lamp:2 ") << "out of edit mode the field leaves the file alone";
    editMode = true;
    screen->getField().AcceptMessage(Message("OnExitFromMenu"));
    EXPECT_EQ(agesOnFile(), "cup:2 pear:1 ");
    editMode = false;
    gameInfo.setGlobalBool("DevMode", false);
}
