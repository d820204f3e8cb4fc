// A scene's saved progress as it is read: a new player's empty progress is no error, while a text
// that is too short, too long or holds other characters is logged as one.
#include "Estate/SceneProgress.h"

#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<ScenePurchase> purchasesWithTwoLooks(int count)
{
    std::vector<ScenePurchase> purchases(static_cast<std::size_t>(count));
    for (ScenePurchase& purchase : purchases)
        purchase.specimens = {{"old"}, {"new"}};
    return purchases;
}

TEST(SceneProgress, AnEmptyProgressIsANewEstateAndOnlyAWrongOneIsAnError)
{
    filetest::TempWorkingFolder folder;
    const struct
    {
        std::string progress;
        std::vector<int> states;
        std::size_t errors;
    } cases[] = {
        {"", {}, 0},                 // a new player: nothing bought yet
        {"1010", {1, 0, 1, 0}, 0},
        {"10", {1, 0}, 1},           // shorter than the purchase list
        {"101011", {1, 0, 1, 0}, 1}, // longer
        {"1x10", {1, 0, 1, 0}, 1},   // a character that is not a digit
    };
    for (const auto& c : cases) {
        filetest::LogCapture log("progress.log");
        EXPECT_EQ(ReadSceneProgress("GardenProgress", c.progress, purchasesWithTwoLooks(4), true), c.states)
            << c.progress;
        EXPECT_EQ(log.count("ERROR"), c.errors) << c.progress << "\n" << log.text();
    }
}

} // namespace
