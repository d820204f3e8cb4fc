// The timed pieces of the statistics sheet and its text effects: a figure rolling its digits in
// order with the pause between them, the pulse, sound and effects of its effect phase, the ring's
// sectors from its start angle, the tip for the level, a chip's alpha, the text effects by number
// (with neutral tracks and a number past the last), and the bonus pop-up's two lines.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Levels/ISpyBonusTexts.h"
#include "Levels/StatCircle.h"
#include "Levels/StatFlyFishka.h"
#include "Levels/StatHorizontalRule.h"
#include "Levels/StatLetter.h"
#include "Levels/StatNumber.h"
#include "Levels/StatTip.h"
#include "Levels/TextEffects.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds the pieces directly, without a panel or a sheet, so that pause, speed and effect phase
// can be set for each test. The effects library is loaded with the single effect DigitFlash, which
// the figure's effect phase needs in order to start anything.
class StatPieces : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        EffectsLibrary::Clear();
        filetest::writeFile("fx.xml", "<Effects version=\"2\"><Effect name=\"DigitFlash\"><ParticleSystem "
                                      "numOfParticles=\"2\"/></Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("fx.xml", "Common"));
    }
    void TearDown() override
    {
        // The observer gets its update while the library is still loaded; the library is cleared
        // only afterwards.
        Core::effectObserver.Update(0.0f);
        EffectsLibrary::Clear();
        gameInfo.setGlobalInt("NumOfTips", 0);
        leveltest::LevelTest::TearDown();
    }
    // Counts over everything recorded since the samples were last cleared, so a test that wants a
    // fresh count has to clear them itself.
    int played(const std::string& id) const
    {
        return static_cast<int>(std::count(sounds.samples.begin(), sounds.samples.end(), id));
    }

    // Ten entries without animations: timing, sounds and effects can be tested without drawing
    // real digits. The figures take its address, so it belongs to the fixture and outlives them.
    Stat::DigitSet digits = Stat::DigitSet(10);
};

// When each digit begins to roll (its index) and the time since the figure left waiting.
struct DigitStart
{
    int digit;
    float at;
};

// Steps the figure until it is Shown and notes each change of the current digit. The step limit
// only ends the loop for a figure that never finishes; the caller then sees the wrong number of
// starts.
std::vector<DigitStart> rollDigits(Stat::StatNumber& number, float dt)
{
    std::vector<DigitStart> starts;
    // -2 is neither a digit index nor -1, the value a figure rolling from the left ends with, so
    // the first digit always counts as a change.
    int current = -2;
    float time = 0.0f;
    bool started = false;
    for (int step = 0; step < 100000 && number.getState() != Stat::StatTimedProcess::Shown; ++step)
    {
        number.Update(dt);
        // Added before started is updated, so the step that leaves waiting is not counted and the
        // time begins at 0 there.
        if (started)
            time += dt;
        started = started || number.getState() == Stat::StatTimedProcess::Appearing;
        // Positive progress is required because a digit that has become current may still be in
        // the pause before its roll; without this check the start would be noted too early.
        if (number.getState() == Stat::StatTimedProcess::Appearing && number.getProgress() > 0.0f
            && number.getCurrent() != current)
        {
            current = number.getCurrent();
            starts.push_back({number.getDigits()[static_cast<std::size_t>(current)], time});
        }
    }
    return starts;
}

TEST_F(StatPieces, AFigureRollsItsDigitsInTurnWithAPauseBetween)
{
    // The digits are stored units first, and 0 yields one digit instead of an empty list, so a
    // figure of 0 still has something to roll.
    EXPECT_EQ(Stat::StatNumber::digitsOf(105), std::vector<int>({5, 0, 1}));
    EXPECT_EQ(Stat::StatNumber::digitsOf(0), std::vector<int>({0}));
    for (bool fromLeft : {false, true})
    {
        const float speed = 2.0f;
        Stat::StatNumber number(fromLeft, 0, 0, 16, 105, 0.5f, speed, "", 1.0f, &digits);
        const std::vector<DigitStart> starts = rollDigits(number, 0.001f);
        ASSERT_EQ(starts.size(), 3u);
        const std::vector<int> order = {starts[0].digit, starts[1].digit, starts[2].digit};
        // The index decides the order: from the left it runs 2, 1, 0 and shows 1, 0, 5; from the
        // right it runs 0, 1, 2 and shows 5, 0, 1.
        EXPECT_EQ(order, fromLeft ? std::vector<int>({1, 0, 5}) : std::vector<int>({5, 0, 1}));
        // Each digit rolls 1 / speed seconds, then the next waits 0.6 / speed.
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i].at - starts[i - 1].at, (1.0f + 0.6f) / speed, 0.005f);
        // The end index lies just outside the digits, on the side the roll was heading for.
        EXPECT_EQ(number.getCurrent(), fromLeft ? -1 : 3);
    }
}

TEST_F(StatPieces, AnEffectPhaseFromMinusOneSoundsStartsEffectsAndPulses)
{
    // At speed 4 the three digits need 3 × 0.25 seconds and two pauses of 0.15, 1.05 seconds in
    // all, so the rolling is over before the sound expected at 1.2.
    Stat::StatNumber number(false, 100, 50, 16, 105, 0.0f, 4.0f, "DigitFlash", -1.0f, &digits);
    const float dt = 0.001f;
    number.Update(dt); // leaves waiting
    ASSERT_EQ(number.getState(), Stat::StatTimedProcess::Appearing);
    // -1 marks a moment not yet seen, so the conditions in the loop record only the first frame on
    // which each thing happens.
    float soundAt = -1.0f;
    float effectsAt = -1.0f;
    float pulseEnd = -1.0f;
    for (int step = 1; step <= 2000; ++step)
    {
        number.Update(dt);
        number.Draw();
        const float t = static_cast<float>(step) * dt;
        if (soundAt < 0.0f && played("TotalScoreAppear") == 1)
            soundAt = t;
        // Three effects, as many as 105 has digits.
        if (effectsAt < 0.0f && number.effectCount() == 3)
            effectsAt = t;
        // Overwritten on each frame whose scale is not exactly 1, so the last such frame remains;
        // adding dt gives the first frame back at normal size.
        if (number.pulseScale() != 1.0f)
            pulseEnd = t + dt; // the last frame of the pulse
    }
    EXPECT_NEAR(soundAt, 1.2f, 0.003f);
    EXPECT_NEAR(effectsAt, 1.28f, 0.003f);
    EXPECT_NEAR(pulseEnd, 1.4f, 0.003f);
    EXPECT_EQ(played("TotalScoreAppear"), 1);

    // From 1 or more: no pulse, no sound, no effects.
    sounds.samples.clear();
    // Differs from the first figure only in the effect phase, 1 instead of -1, so any sound, pulse
    // or effect would have to come from that value.
    Stat::StatNumber quiet(false, 100, 50, 16, 105, 0.0f, 4.0f, "DigitFlash", 1.0f, &digits);
    for (int step = 0; step < 2000; ++step)
    {
        quiet.Update(dt);
        quiet.Draw();
        EXPECT_EQ(quiet.pulseScale(), 1.0f);
    }
    EXPECT_EQ(played("TotalScoreAppear"), 0);
    EXPECT_EQ(quiet.effectCount(), 0u);
}

TEST_F(StatPieces, TheRingGrowsClockwiseFromItsStartAngleAcrossTheTop)
{
    Stat::StatCircle ring("", 400, 100, 0.0f, 1.0f, 0.75f, 110);
    // This update only leaves the waiting state. The next one then brings the progress to 0.5;
    // were the 0.001 counted too, the sector's end would miss its tolerance of 1e-5.
    ring.Update(0.001f);
    ring.Update(0.5f);
    using Sectors = std::vector<std::pair<float, float>>;
    const Sectors sectors = ring.sectors();
    // Angles are parts of a full turn. From 0.75 half a turn reaches 1.25, which crosses the top,
    // so it is split into 0.75 to 1 and 0 to 0.25.
    ASSERT_EQ(sectors.size(), 2u);
    EXPECT_FLOAT_EQ(sectors[0].first, 0.75f);
    EXPECT_FLOAT_EQ(sectors[0].second, 1.0f);
    EXPECT_FLOAT_EQ(sectors[1].first, 0.0f);
    EXPECT_NEAR(sectors[1].second, 0.25f, 1e-5f);
    ring.ShowAtOnce();
    // A full ring is one sector from 0 to 1; the start angle no longer matters and no seam is left
    // at 0.75.
    EXPECT_EQ(ring.sectors(), Sectors({{0.0f, 1.0f}}));
}

TEST_F(StatPieces, ARuleFromTheRightIsRevealedFromItsRightEnd)
{
    widgettest::declareTexture("StatRuleWide", 100, 4);
    for (bool fromLeft : {true, false})
    {
        Stat::StatHorizontalRule rule("StatRuleWide", 400, 60, 0.0f, 1.0f, fromLeft, false);
        // The given x is the middle of the rule: 400 less half the texture's 100 is 350, so the
        // rule spans 350 to 450. The y is taken as it is.
        EXPECT_EQ(rule.getDrawPos(), FPoint(350, 60));
        rule.Update(0.001f);
        rule.Update(0.3f);
        // Cleared so that the first DrawQuad found below belongs to this Draw().
        device.clearCalls();
        rule.Draw();
        // The solid part of the reveal starts at the rule's left end, or ends at its right end.
        const auto solid = std::find_if(device.calls().begin(), device.calls().end(),
                                        [](const Render::RecordedCall& call) { return call.name == "DrawQuad"; });
        ASSERT_NE(solid, device.calls().end());
        // rfind with position 0 tests for a prefix, and the blank after the number keeps 350 from
        // matching a longer one. At 0.3 of the reveal just one end of the solid part touches the
        // rule's edge: 350 from the left, 450 from the right.
        EXPECT_EQ(solid->args[0].rfind("350 ", 0) == 0, fromLeft) << solid->text();
        EXPECT_EQ(solid->args[1].rfind("450 ", 0) == 0, !fromLeft) << solid->text();
    }
}

TEST_F(StatPieces, TheTipWalksThroughTheTipsLevelByLevel)
{
    struct Case
    {
        int level;
        int tips;
        const char* id;
    };
    // The number is the level modulo the count, plus 1: 5 of 4 gives 1 + 1 = 2, and 3 of 2 gives 2
    // as well. A count of 0 or less gives Tip1, so there is never a division by zero.
    for (const Case& c : {Case {5, 4, "Tip2"}, Case {0, 2, "Tip1"}, Case {3, 2, "Tip2"}, Case {7, 0, "Tip1"},
                          Case {7, -3, "Tip1"}})
        EXPECT_EQ(Stat::StatTip::tipId(c.level, c.tips, false), c.id) << c.level << " of " << c.tips;
    // In relax mode the twelfth tip is replaced by one of the first eleven.
    for (int draw = 0; draw < 50; ++draw)
    {
        // 11 of 20 would give Tip12. The replacement is drawn at random, so the test repeats it
        // and checks the range, not one value.
        const std::string id = Stat::StatTip::tipId(11, 20, true);
        const int n = std::stoi(id.substr(3));
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 11);
    }
    // The constructor takes level and count from these two values, so they must be set first; 5
    // and 4 repeat the first case above.
    gameInfo.setLocalInt("AbsoluteLevelNumber", 5);
    gameInfo.setGlobalInt("NumOfTips", 4);
    EXPECT_EQ(Stat::StatTip(0, 0, 1.0f, 1.0f).getTipId(), "Tip2");
}

TEST_F(StatPieces, AChipsAlphaAboveOneIsDrawnAtOne)
{
    Xml::ReadOnlyDocument chipFile;
    // The first Alpha key of 3 lies above what can be drawn, and the second of 0.5 shows that
    // values below 1 pass unchanged.
    ASSERT_TRUE(chipFile.parse("<Fishka name='' pause='0.5' timeScale='2'><Trajectory x='0' y='0'/>"
                               "<Trajectory x='100' y='50'/><Alpha key='3'/><Alpha key='0.5'/></Fishka>",
                               "chip"));
    StatAttributes attributes("chip");
    Stat::StatFlyFishka chip(chipFile.root(), attributes, nullptr, nullptr);
    EXPECT_EQ(chip.getKind(), Stat::StatFlyFishka::Hint);
    EXPECT_FLOAT_EQ(chip.flightAlpha(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(chip.flightAlpha(1.0f), 0.5f);
    EXPECT_EQ(chip.pointAt(1.0f), FPoint(100, 50));
    // The updates add up to 0.6, 1.2 and 1.9 seconds. The first passes the pause of 0.5 and starts
    // the flight with its sound, the second ends the flight, and the third finishes the landing.
    chip.Update(0.6f);
    EXPECT_EQ(chip.getState(), Stat::StatFlyFishka::Flying);
    EXPECT_EQ(played("FishkaFly"), 1);
    chip.Draw();
    chip.Update(0.6f);
    EXPECT_EQ(chip.getState(), Stat::StatFlyFishka::Landing);
    chip.Update(0.7f);
    EXPECT_EQ(chip.getState(), Stat::StatFlyFishka::Shown);
}

// The first SizeX key of each effect equals its number, so a lookup reveals which effect it
// returned. Only the first effect starts with Alpha 0, which identifies it as the fallback, and
// the fourth has a single track to exercise the neutral values.
const char* const kFiveEffects = R"(<TextEffects>
  <TextEffect><SizeX key="1"/><SizeY key="1"/><Alpha key="0"/><Alpha key="1"/><Kx key="1"/><Angle key="0"/><Dx key="0"/><Dy key="0"/></TextEffect>
  <TextEffect><SizeX key="2"/><SizeY key="1"/><Alpha key="1"/><Kx key="1"/><Angle key="0"/><Dx key="0"/><Dy key="0"/></TextEffect>
  <TextEffect><SizeX key="3"/><SizeX key="1"/><SizeY key="1"/><Alpha key="1"/><Kx key="1"/><Angle key="10"/><Dx key="5"/><Dy key="0"/></TextEffect>
  <TextEffect><SizeX key="4"/></TextEffect>
  <TextEffect><SizeX key="5"/><SizeY key="1"/><Alpha key="1"/><Kx key="1"/><Angle key="0"/><Dx key="0"/><Dy key="0"/></TextEffect>
</TextEffects>)";

TEST_F(StatPieces, TextEffectsByNumberWithNeutralTracksAndTheFirstForAMissingNumber)
{
    filetest::writeFile(TextEffects::kFile, kFiveEffects);
    TextEffects effects;
    ASSERT_TRUE(effects.load());
    ASSERT_EQ(effects.size(), 5u);
    // Numbers count from 1, so 3 is the third effect, with SizeX running from 3 to 1. Its Angle
    // has one key and therefore holds 10 throughout.
    EXPECT_FLOAT_EQ(effects.numbered(3).sizeX.getGlobalFrame(0.0f), 3.0f);
    EXPECT_FLOAT_EQ(effects.numbered(3).sizeX.getGlobalFrame(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(effects.numbered(3).angle.getGlobalFrame(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(effects.numbered(0).sizeX.getGlobalFrame(0.0f), 1.0f) << "1 or less gives the first";

    // Effect 4 has only SizeX keys: the rest hold their neutral values.
    const TextEffect& sparse = effects.numbered(4);
    // Sizes, alpha and kx are neutral at 1, while the angle and the offsets are neutral at 0, so a
    // missing track leaves the text as it would be without it.
    for (const SplinePath<float>* neutralOne : {&sparse.sizeY, &sparse.alpha, &sparse.kx})
        EXPECT_FLOAT_EQ(neutralOne->getGlobalFrame(0.5f), 1.0f);
    for (const SplinePath<float>* neutralZero : {&sparse.angle, &sparse.dx, &sparse.dy})
        EXPECT_FLOAT_EQ(neutralZero->getGlobalFrame(0.5f), 0.0f);
    EXPECT_EQ(log.count("effect 4 has no Alpha keys"), 1u);

    EXPECT_TRUE(effects.exists(5, "Heading"));
    // The unknown number is reported here, with the heading's name and the effect used in its
    // place; numbered(6) below then returns that first effect.
    EXPECT_FALSE(effects.exists(6, "Heading"));
    EXPECT_EQ(log.count("there is no effect 6 for Heading, effect 1 is used"), 1u);
    EXPECT_FLOAT_EQ(effects.numbered(6).alpha.getGlobalFrame(0.0f), 0.0f) << "the first effect";

    StatLetter letter;
    // Sets both the number and the tracks; the dx of 5 occurs only in the third effect.
    letter.loadTextEffect(effects, 3);
    EXPECT_EQ(letter.method, 3);
    EXPECT_FLOAT_EQ(letter.effect.dx.getGlobalFrame(0.0f), 5.0f);
}

TEST_F(StatPieces, ASpeedBonusShowsTheAmountAndUnderItsName)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // The texts are put in before the pop-up is built, since its lines are ready right after
    // construction: a plus, the prefix, the amount and the suffix.
    resources.addText({"MoneyPrefix", "", "$"});
    resources.addText({"MoneySuffix", "", "!"});
    resources.addText({"SpeedBonus", "", "Speed bonus"});
    resources.addText({"PhotoBonus", "", "Photo bonus"});
    // The last argument picks the bonus: false gives 25 and the speed text, true gives 50 and the
    // photo text.
    const ISpyBonusTexts speed(nullptr, 100, 300, false);
    ASSERT_EQ(speed.getLines().size(), 2u);
    EXPECT_EQ(speed.getLines()[0].text, "+$25!");
    EXPECT_EQ(speed.getLines()[0].at, IPoint(100, 300));
    EXPECT_FALSE(speed.getLines()[0].alternate);
    EXPECT_EQ(speed.getLines()[1].text, "Speed bonus");
    // The name goes 25 below the amount at the same x, 300 - 25 = 275, and is the line marked
    // alternate.
    EXPECT_EQ(speed.getLines()[1].at, IPoint(100, 275));
    EXPECT_TRUE(speed.getLines()[1].alternate);
    const ISpyBonusTexts photo(nullptr, 10, 60, true);
    EXPECT_EQ(photo.getLines()[0].text, "+$50!");
    EXPECT_EQ(photo.getLines()[1].text, "Photo bonus");
    // The process's texts: the money texts of a later test are its own.
    for (const char* id : {"MoneyPrefix", "MoneySuffix", "SpeedBonus", "PhotoBonus"})
        resources.removeText(id);
}

} // namespace
