// Shuffle bags, level choice and the story history.
#include "GameStateSupport.h"

#include "math/Random.h"

#include <map>
#include <set>

using gamestate::GameStateTest;

// Drives one profile, "Anna", through the random and history functions that decide what is shown
// next. Every test starts from a fresh game state and a fixed seed. Some tests go through the
// public calls, others write the active player's level counts and recent levels directly to set up
// a choice, then draw many times and check the set or the share of the results.
class LevelChoice : public GameStateTest
{
protected:
    void SetUp() override
    {
        math::srand(12345);
        info->AddNewPlayer("Anna");
    }
    std::unique_ptr<GameInfo> info = makeGameInfo();
};

TEST_F(LevelChoice, ShuffleBagsGiveEveryValueOncePerCycleAndNeverRepeatAcrossCycles)
{
    for (int range : {2, 3, 7}) {
        SCOPED_TRACE(range);
        const std::string bag = "bag" + std::to_string(range);
        // Lies outside every range drawn here, so the first cycle has nothing to collide with.
        int previous = -1;
        for (int cycle = 0; cycle < 30; ++cycle) {
            std::set<int> seen;
            for (int draw = 0; draw < range; ++draw) {
                const int value = info->getRandom(bag, 1, range);
                EXPECT_TRUE(value >= 1 && value <= range);
                EXPECT_TRUE(seen.insert(value).second) << "repeat within a cycle";
                // For range 2 this rule fixes the whole order: a cycle 1, 2 must be followed by 1,
                // 2 again, since starting with 2 would repeat it.
                if (draw == 0) {
                    EXPECT_NE(value, previous) << "a cycle started with the value that ended the last";
                }
                previous = value;
            }
        }
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(info->getRandom("single", 5, 5), 5);
        EXPECT_EQ(info->getRandom("inverted", 8, 2), 8);  // max below min: min only
    }
    // One draw leaves two values of 1 to 3 in the bag. The changed range must discard them, or a
    // later draw would fall below 10.
    info->getRandom("moving", 1, 3);
    for (int i = 0; i < 6; ++i) {
        const int value = info->getRandom("moving", 10, 12);
        EXPECT_TRUE(value >= 10 && value <= 12) << value;
    }
}

TEST_F(LevelChoice, ShownLevelsAreCountedAndRemembered)
{
    info->AddShowLevel("L", -1);
    EXPECT_EQ(info->GetCostLevel("L"), 1);
    info->AddShowLevel("L", -1);
    EXPECT_EQ(info->GetCostLevel("L"), 2);
    info->AddShowLevel("M", 0);
    info->AddShowLevel("M", 0);
    EXPECT_EQ(info->GetCostLevel("M"), 0);
    EXPECT_EQ(info->GetCostLevel("none"), 0);
    for (const char* level : {"A", "B", "C", "D"})
        info->AddShowLevel(level, -1);
    // Eight calls went in, and only the five newest levels remain, oldest first.
    EXPECT_EQ(info->activePlayer().lastLevels, (std::deque<std::string>{"M", "A", "B", "C", "D"}));
    // A level counts as recent here only among the last three shown (B, C, D); L has left the list
    // altogether.
    EXPECT_TRUE(info->MakeShowCollector("A"));   // fourth newest
    EXPECT_FALSE(info->MakeShowCollector("B"));  // third newest
    EXPECT_TRUE(info->MakeShowCollector("L"));
}

TEST_F(LevelChoice, NextLevelAvoidsTheLastFiveAndFavoursFewerPlays)
{
    PlayerInfo& player = info->activePlayer();
    player.showLevelInfo = {{"A", 0}, {"B", 0}, {"C", 0}};
    player.lastLevels = {"A", "B"};
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(info->ChooseNextLevel(), "C");

    // With every level recent, avoiding them would leave nothing, so all of them become candidates
    // again.
    player.lastLevels = {"A", "B", "C"};
    std::set<std::string> chosen;
    for (int i = 0; i < 100; ++i)
        chosen.insert(info->ChooseNextLevel());
    EXPECT_EQ(chosen, (std::set<std::string>{"A", "B", "C"}));

    player.showLevelInfo = {{"A", 0}, {"B", 10}};
    player.lastLevels.clear();
    int a = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        a += info->ChooseNextLevel() == "A";
    // Each earlier play multiplies a level's weight by 0.9: B weighs 0.9^10 = 0.34867844 against 1
    // for A, so A's share is about 0.741. The list of recent levels is empty, so neither is held
    // back.
    EXPECT_NEAR(static_cast<double>(a) / draws, 1.0 / (1.0 + 0.34867844), 0.02);

    player.showLevelInfo.clear();
    EXPECT_EQ(info->ChooseNextLevel(), "");
}

TEST_F(LevelChoice, ScenesByGroup)
{
    EXPECT_EQ(info->GetRandomScene(""), "");
    EXPECT_EQ(log.count("GetRandomScene"), 0u);
    info->AddSceneInfo("s1", "g1");
    info->AddSceneInfo("s2", "g2");
    info->AddSceneInfo("s1", "g2");  // a listed scene keeps its group
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(info->GetRandomScene("g1"), "s1");
    EXPECT_EQ(info->GetRandomScene("g3"), "");
    EXPECT_EQ(log.count("No any name scene in GetRandomScene with group = g3"), 1u);
    // Removing g1 takes s1 with it. An empty group name then draws from all the scenes left, which
    // is s2 alone.
    info->DeleteSceneGroup("g1");
    EXPECT_EQ(info->GetRandomScene(""), "s2");
    info->DeleteSceneInfo("s2");
    EXPECT_TRUE(info->activePlayer().scenesInfo.empty());
}

TEST_F(LevelChoice, HistoryRemembersTheLastTwo)
{
    info->SetShowHistory("one");
    info->SetShowHistory("two");
    EXPECT_EQ(info->getLocalString("LastHistory", ""), "two");
    EXPECT_EQ(info->getLocalString("LastLastHistory", ""), "one");
    info->KillSomeHistory("never");
    EXPECT_EQ(info->getLocalString("LastHistory", ""), "two");
    // Forgetting the newest entry moves the one before it up; an unknown name, as above, changes
    // nothing.
    info->KillSomeHistory("two");
    EXPECT_EQ(info->getLocalString("LastHistory", ""), "one");
    EXPECT_TRUE(info->HistoryWasNotShow("two"));
    EXPECT_TRUE(info->HistoryWasShow("one"));
}
