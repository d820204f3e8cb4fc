// Shuffle bags over ranges too wide to fill: the whole int range, from the game state and from a
// script, answers at once with values of the range (a bag of four billion values was never done),
// logged once per bag; the widest range a bag still holds keeps its once-per-round order.
#include "GameStateSupport.h"

#include "Shell/GameState/RandomBag.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"
#include "Support/LuaTestSupport.h"
#include "math/Random.h"

#include <climits>
#include <set>
#include <string>

using gamestate::GameStateTest;

class RandomBags : public GameStateTest {};

TEST_F(RandomBags, RangesTooWideForABagAreDrawnWithoutFillingOne)
{
    struct Case {
        const char* name;
        int min, max;
    };
    const Case cases[] = {
        {"the whole int range", INT_MIN, INT_MAX},
        {"from 0 up", 0, INT_MAX},
        {"up to 0", INT_MIN, 0},
        {"one more than a bag holds", 1, 1 + static_cast<int>(RandomBag::kMostValues)},
    };
    math::srand(7);
    for (const Case& c : cases) {
        auto info = makeGameInfo();
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = info->getRandom(c.name, c.min, c.max);
            ASSERT_GE(value, c.min) << c.name;
            ASSERT_LE(value, c.max) << c.name;
            seen.insert(value);
        }
        EXPECT_GT(seen.size(), 1900u) << c.name << ": the values spread over the range";
        EXPECT_EQ(log.count(std::string("Random bag \"") + c.name + "\""), 1u) << c.name;
    }
    // The extreme range reaches both halves of the int range.
    auto info = makeGameInfo();
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int value = info->getRandom("halves", INT_MIN, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomBags, TheWidestBagStillGivesEveryValueOncePerRoundAndANarrowerRangeRefillsIt)
{
    auto info = makeGameInfo();
    const int n = static_cast<int>(RandomBag::kMostValues);
    std::set<int> round;
    for (int i = 0; i < n; ++i)
        round.insert(info->getRandom("widest", 1, n));
    EXPECT_EQ(round.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(log.count("Random bag"), 0u);

    // Wide, then narrow again: the narrow range is a bag of its own once more.
    info->getRandom("switch", INT_MIN, INT_MAX);
    std::set<int> three;
    for (int i = 0; i < 3; ++i)
        three.insert(info->getRandom("switch", 1, 3));
    EXPECT_EQ(three, (std::set<int> {1, 2, 3}));
}

TEST_F(RandomBags, AScriptAsksForTheWholeIntRange)
{
    luatest::openHost();
    Lua::module(Lua::mainState)[ScriptInterface::UtilityFunctions()];
    gameInfo.setSaveFolder(folder.path().string() + "/");
    // The game's state keeps its bags for the process: a bag no earlier run of this test used.
    static int runs = 0;
    const std::string bag = "script bag " + std::to_string(++runs);
    const std::string error = luatest::runChunk(
        "r1 = Random('" + bag + "', -2147483648, 2147483647)\n"
        "r2 = Random('" + bag + "', -2147483648, 2147483647)\n"
        "ok = tostring(r1 >= -2147483648 and r1 <= 2147483647 and r2 >= -2147483648 and r2 <= 2147483647)");
    gameInfo.setSaveFolder("");
    ASSERT_EQ(error, "");
    EXPECT_EQ(luatest::globalString("ok"), "true");
    EXPECT_EQ(log.count("Random bag \"" + bag + "\""), 1u);
}
