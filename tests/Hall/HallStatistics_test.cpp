// What a bought purchase leaves behind (its statistics entry and jingle), the bird paths each
// purchase switches, the looks' name suffixes, the dialogues scripts start through the hall, and
// the editors' look-up of an object's entry.
#include "HallTestSupport.h"

#include "Estate/SceneObjectMap.h"
#include "Shell/ScriptInterface/HallScriptLink.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class HallStatisticsTest : public halltest::HallTest
{
protected:
    void TearDown() override
    {
        gameInfo.setBool("IsSaveStat", false);
        HallTest::TearDown();
    }
};

TEST_F(HallStatisticsTest, PurchaseSoundsAndTheShopBuyField)
{
    writePurchases("");
    Hall& scene = makeHall();
    const struct
    {
        const char* name;
        int state;
        const char* sound;   // empty: none
    } cases[] = {
        {"Piano", 3, "Play(BuyDrums)"}, {"Piano", 2, "Play(BuyPiano)"}, {"Mebel", 1, "Play(BuyMebel)"},
        {"Tree", 4, "Play(BuyTree)"},   {"Porch", 1, ""},               {"kover", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.calls.clear();
        scene.RecordPurchase(c.name, c.state);
        EXPECT_EQ(sounds.calls, c.sound[0] ? Lines {c.sound} : Lines {});
    }

    // Without "IsSaveStat" nothing is recorded; with it the names gather in the level's row.
    scene.RecordPurchase("Kover", 1);
    gameInfo.setBool("IsSaveStat", true);
    scene.RecordPurchase("Kover", 1);
    scene.RecordPurchase("Piano", 3);
    EXPECT_EQ(gameInfo.GetStatValue("HO", "ShopBuy"), "Kover@&@Piano@&@");
}

TEST_F(HallStatisticsTest, FlightPathsFollowThePurchases)
{
    writePurchases("");
    Hall& scene = makeHall();
    for (const char* name : {"DestroyPorch", "Porch", "Trees", "DestroyWall", "Wall"})
        scene.birdPaths.emplace_back(name);
    const auto states = [&] {
        std::string text;
        for (const FlightPathSet& set : scene.birdPaths)
            text += (set.IsEnabled() ? "+" : "-") + std::to_string(set.GetActiveList()) + " ";
        return text;
    };
    scene.UpdatePurchaseFlightPaths(0, "Porch");
    EXPECT_EQ(states(), "+1 +0 -0 -0 -0 ");
    scene.UpdatePurchaseFlightPaths(2, "Porch");
    EXPECT_EQ(states(), "-1 +2 -0 -0 -0 ");
    scene.UpdatePurchaseFlightPaths(9, "Porch");   // past the sixth list
    EXPECT_EQ(states(), "-1 +5 -0 -0 -0 ");

    // Every unbought purchase gets its look-0 paths: the ruined wall's paths open while the wall
    // (purchase 9) is not bought; a bought wall closes them.
    scene.ResetUnboughtFlightPaths();
    EXPECT_EQ(states(), "-1 +5 -0 +1 +0 ");
    scene.purchases[9].state = 1;
    scene.UpdatePurchaseFlightPaths(1, "Wall");
    EXPECT_EQ(states(), "-1 +5 -0 -1 +1 ");

    // Scaring the design purchase's birds closes its bought sets and opens them again.
    scene.designPurchase = 9;
    scene.ScareBirds(true, true, "");
    EXPECT_EQ(states(), "-1 +5 -0 -1 -1 ");
    scene.ScareBirds(false, false, "");
    EXPECT_EQ(states(), "-1 +5 -0 -1 +1 ");
}

TEST_F(HallStatisticsTest, VariantSuffixes)
{
    const Lines expected = {"", "_first", "_second", "_third", "_four", "_fifth", "", ""};
    const int variants[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Hall::GetVariantSuffix(variants[i]), expected[i]) << variants[i];
}

TEST_F(HallStatisticsTest, ScriptsStartDialoguesThroughTheHall)
{
    writePurchases("");
    Hall& scene = makeHall();
    hallScriptLink().StartDialog("Morning", 2, "");
    EXPECT_EQ(scene.persController.currentTree, "Morning");
    EXPECT_EQ(scene.persController.currentVertex, 2);
    hallScriptLink().StartDialog("Walk", 3, "Velmer_Dog");
    EXPECT_EQ(scene.persController.currentTree, "Walk");
    EXPECT_EQ(scene.persController.currentVertex, 3);
    // The demo-less hall holds no trees: both are refused.
    EXPECT_EQ(log.count("No Such DialogTree: Morning"), 1u);
    EXPECT_EQ(log.count("No Such DialogTree: Walk"), 1u);
    EXPECT_EQ(scene.persController.state, 0);
}

TEST_F(HallStatisticsTest, MapEntryOfAnObject)
{
    GardenObject first("a");
    GardenObject second("b");
    GardenObject stranger("c");
    const SceneObjectMap objects = {{"x", &second}, {"y", &first}, {"z", &second}};
    EXPECT_EQ(findMapEntryByValue(objects, &second)->first, "x");
    EXPECT_EQ(findMapEntryByValue(objects, &first)->first, "y");
    EXPECT_EQ(findMapEntryByValue(objects, &stranger), objects.end());
}

} // namespace
