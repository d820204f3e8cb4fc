// The click moderator: misses within the control period up to "MaxClicks" are tolerated, the next
// blocks the mouse for the penalty with "BlockMouse" and "UnBlockMouse"; a find ends a block.
#include "Levels/ClickModerator.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a moderator from settings text and moves its clock by hand through Update, so
// periods and penalties pass without real waiting. The sounds it plays are collected in order by
// the fixture.
class Moderator : public leveltest::LevelTest
{
protected:
    // The values are in the order maximum clicks, penalty, control period: "2", "3", "5" tolerates
    // two misses within 5 s and blocks for 3 s.
    ClickModerator make(const std::string& maxClicks, const std::string& penalty, const std::string& period)
    {
        return ClickModerator(settingsRoot("<ISpySettings><ClickModerator><MaxClicks value='" + maxClicks
                                           + "'/><Penalty value='" + penalty + "'/><ControlPeriod value='"
                                           + period + "'/></ClickModerator></ISpySettings>"));
    }
};

} // namespace

TEST_F(Moderator, TheMissAfterMaxClicksBlocksForThePenaltyWithBothSounds)
{
    ClickModerator moderator = make("2", "3", "5");
    EXPECT_FALSE(moderator.OnMiss());
    // The half second keeps the first miss well within the period of 5, so it still counts when
    // the third arrives.
    moderator.Update(0.5f);
    EXPECT_FALSE(moderator.OnMiss());
    EXPECT_TRUE(moderator.OnMiss()) << "the third miss within the period blocks";
    EXPECT_TRUE(moderator.isBlocked());
    EXPECT_EQ(moderator.recordedMisses(), 0u) << "the blocking miss is not recorded";
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"BlockMouse"}));
    // 2.9 s is just short of the penalty of 3 s, and the next 0.2 s takes the clock past it.
    moderator.Update(2.9f);
    EXPECT_TRUE(moderator.isBlocked());
    moderator.Update(0.2f);
    EXPECT_FALSE(moderator.isBlocked());
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"BlockMouse", "UnBlockMouse"}));
}

TEST_F(Moderator, MissingOrUnparsableSettingsReadZeroSoTheFirstMissBlocks)
{
    // The element is missing, then empty, then holds words instead of numbers and no control
    // period. All three must read as zeros.
    for (const char* text : {"<ISpySettings/>", "<ISpySettings><ClickModerator/></ISpySettings>",
                             "<ISpySettings><ClickModerator><MaxClicks value='many'/><Penalty value='long'/>"
                             "</ClickModerator></ISpySettings>"})
    {
        SCOPED_TRACE(text);
        ClickModerator moderator(settingsRoot(text));
        EXPECT_EQ(moderator.getMaxClicks(), 0);
        EXPECT_EQ(moderator.getPenalty(), 0.0f);
        EXPECT_EQ(moderator.getControlPeriod(), 0.0f);
        // With a maximum of 0 not even one miss is tolerated.
        EXPECT_TRUE(moderator.OnMiss());
        // A penalty of 0 ends on the next update with a positive frame time.
        moderator.Update(0.01f);
        EXPECT_FALSE(moderator.isBlocked());
    }
    // A null settings root is accepted and behaves like settings of zero.
    ClickModerator none(nullptr);
    EXPECT_TRUE(none.OnMiss());
}

TEST_F(Moderator, RecordedMissesLeaveOnePerUpdateOnceTheyAreOlderThanThePeriod)
{
    // A period of 0 makes a miss overdue as soon as the clock moves at all, while the maximum of 5
    // keeps these three misses from blocking.
    ClickModerator moderator = make("5", "1", "0");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(moderator.OnMiss());
    EXPECT_EQ(moderator.recordedMisses(), 3u);
    moderator.Update(0.0f);
    EXPECT_EQ(moderator.recordedMisses(), 3u) << "the clock has not passed them";
    // All three misses were made at the same moment and are overdue together, yet each update
    // removes just one, so the count goes 2, 1, 0.
    for (std::size_t left : {2u, 1u, 0u})
    {
        moderator.Update(0.016f);
        EXPECT_EQ(moderator.recordedMisses(), left);
    }
}

TEST_F(Moderator, AFindEndsABlockWithItsSoundAndWhileFreeOnlyForgetsTheMisses)
{
    ClickModerator moderator = make("1", "10", "10");
    moderator.OnMiss();
    moderator.Reset();
    EXPECT_EQ(moderator.recordedMisses(), 0u);
    EXPECT_TRUE(sounds.samples.empty());
    // The maximum is 1, so this miss would block if Reset had not forgotten the earlier one. It is
    // tolerated instead, and the next one blocks.
    moderator.OnMiss();
    EXPECT_TRUE(moderator.OnMiss());
    moderator.Reset();
    EXPECT_FALSE(moderator.isBlocked());
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"BlockMouse", "UnBlockMouse"}));
}
