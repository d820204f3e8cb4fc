// The banner at a level's end: "Level complete" for a won level, "Level lost" for a lost one; the
// letters' middle-out order, the sample and the music fade at the start, and the banner being done
// once its letters are (at once without text).
#include "Levels/LevelCompleteBanner.h"
#include "Levels/MiddleOutOrder.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MiddleOut, LettersStartFromTheMiddle)
{
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, {}}, {1, {0}}, {2, {0, 1}}, {3, {0, 1, 2}}, {5, {1, 0, 2, 3, 4}}, {6, {2, 1, 0, 3, 4, 5}}};
    for (const auto& [count, order] : cases)
        EXPECT_EQ(middleOutOrder(count), order) << count << " letters";
}

class Banner : public leveltest::LevelTest
{
protected:
    void TearDown() override
    {
        Core::ResourceManagerImpl::instance().removeText(LevelCompleteBanner::kTextId);
        Core::ResourceManagerImpl::instance().removeText(LevelCompleteBanner::kLostTextId);
        leveltest::LevelTest::TearDown();
    }
    LevelCompleteBanner banner;
};

TEST_F(Banner, StartsOneLetterPerCharacterWithItsSampleAndTheMusicFading)
{
    Core::ResourceManagerImpl::instance().addText({LevelCompleteBanner::kTextId, "", "Bravo"});
    banner.start(true);
    EXPECT_EQ(banner.getState(), LevelCompleteBanner::kRunning);
    EXPECT_EQ(banner.getText(), "Bravo");
    EXPECT_EQ(banner.getLetters().size(), 5u);
    EXPECT_EQ(sounds.samples, (std::vector<std::string> {"ISpyLevelEnd"}));
    EXPECT_EQ(sounds.trackFades, (std::vector<float> {1.0f}));
    // Each letter waits at most half a second, then plays at speed 0.25 (4 s); the banner is done
    // once the last has left its list.
    int updates = 0;
    for (; updates < 60 && banner.getState() != LevelCompleteBanner::kFinished; ++updates)
        banner.update(0.1f);
    EXPECT_EQ(banner.getState(), LevelCompleteBanner::kFinished);
    EXPECT_GT(updates, 40);
    EXPECT_LE(updates, 47);
    EXPECT_EQ(banner.getLetters().size(), 0u);
}

// A lost level's banner says so: it once read "Level complete" over a level that came again.
TEST_F(Banner, AWonLevelReadsItsTextAndALostOneTheLostText)
{
    Core::ResourceManagerImpl::instance().addText({LevelCompleteBanner::kTextId, "", "Level complete!"});
    Core::ResourceManagerImpl::instance().addText({LevelCompleteBanner::kLostTextId, "", "Level lost"});
    for (const auto& [won, text] : {std::pair {true, "Level complete!"}, {false, "Level lost"}, {true, "Level complete!"}})
    {
        banner.start(won);
        EXPECT_EQ(banner.getText(), text) << (won ? "won" : "lost");
        EXPECT_EQ(banner.getLetters().size(), std::string(text).size()) << "only the new text's letters";
    }
}

TEST_F(Banner, WithoutItsTextTheBannerIsDoneAtItsFirstUpdate)
{
    banner.start(false);
    EXPECT_EQ(banner.getLetters().size(), 0u);
    banner.update(0.01f);
    EXPECT_EQ(banner.getState(), LevelCompleteBanner::kFinished);
}

} // namespace
