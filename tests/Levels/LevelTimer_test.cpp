// The level clock: the warning and the end of the level, time that does not count, relax mode,
// a level without a limit, the remaining share and the pie drawn from its octants.
#include "Levels/LevelTimer.h"
#include "LevelScreenRecorder.h"
#include "LevelTestSupport.h"
#include "Quests/Support/TutorialFixture.h"
#include "Quests/TaskTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Runs a real LevelTimer by hand-fed frames; the end of the level is read from the screen
// recorder, the warning from the recorded sounds and the drawing from the device's calls.
class Clock : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        screen = &leveltest::installLevelScreenRecorder();
        for (const char* id : {"iSpyClock", "iSpyClockDigits", "iSpyClockFill", "iSpyClockArrow",
                               "iSpyClockPulsation", "Flower"})
            widgettest::declareTexture(id, 64, 64);
        // After the intro the clock counts only in this state, so the loop in runTo depends on it.
        levelState = LevelPlaying;
    }
    void TearDown() override
    {
        // The limit and the relax mode are shared by the process and would otherwise carry over
        // into other tests.
        gameInfo.getISpyParameters().setFloat("Level_Time_Limit", 0.0f);
        gameInfo.setRelaxMode(false);
        Core::GUIManager::clear();
        leveltest::LevelTest::TearDown();
    }
    // A clock of that limit, reset and past its intro (which counts 0.75 s).
    LevelTimer& start(float limit)
    {
        gameInfo.getISpyParameters().setFloat("Level_Time_Limit", limit);
        timer.setPictures();
        timer.reset();
        // The intro lasts 4/3 s, so it takes six frames of 0.25 s. The first two lie in its first
        // half and the sixth ends it; only the three between count, which makes 0.75 s.
        while (timer.isIntro())
            timer.Update(0.25f);
        EXPECT_FLOAT_EQ(timer.getElapsed(), 0.75f);
        return timer;
    }
    // Updates in quarter seconds until the elapsed time reaches the value.
    void runTo(float seconds)
    {
        // Stops at the first value not below the target. Quarter seconds are exact in binary, so
        // whole targets are met exactly. The loop ends only while the clock counts: play must be
        // on and no tutorial step may hold it.
        while (timer.getElapsed() < seconds)
            timer.Update(0.25f);
    }
    long count(const std::vector<std::string>& list, const std::string& item)
    {
        return std::count(list.begin(), list.end(), item);
    }
    std::vector<std::string> triangles()
    {
        std::vector<std::string> drawn;
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "DrawTriangle")
                drawn.push_back(call.text());
        return drawn;
    }

    leveltest::LevelScreenRecorder* screen = nullptr;
    LevelTimer timer;
};

} // namespace

TEST_F(Clock, ALimitOf300WarnsOnceAt285AndEndsTheLevelOnceAt300)
{
    start(300.0f);
    runTo(285.0f);
    EXPECT_TRUE(sounds.samples.empty()) << "exactly 285 s is not past the warning";
    // The comparison is strict: 285.00 is silent and 285.25 warns. The end of the level below
    // follows the same pattern at 300.
    timer.Update(0.25f);
    EXPECT_EQ(sounds.samples, std::vector<std::string>({"TimeIsOut"}));
    runTo(300.0f);
    EXPECT_TRUE(screen->received.empty());
    timer.Update(0.25f);
    EXPECT_EQ(screen->received, std::vector<std::string>({"end level"}));
    EXPECT_TRUE(timer.isStopped());
    // The elapsed time is already 300.25 here; the time reported stops at the limit.
    EXPECT_FLOAT_EQ(timer.getTime(), 300.0f);
    EXPECT_FLOAT_EQ(timer.getRemainingFraction(), 0.0f);
    // The level screen has not changed its state yet: the clock goes on counting, but says nothing.
    runTo(320.0f);
    EXPECT_EQ(count(screen->received, "end level"), 1);
    EXPECT_EQ(count(sounds.samples, "TimeIsOut"), 1);
    EXPECT_FLOAT_EQ(timer.getTime(), 300.0f);

    // A reset clears both the stop and the warning, so the same clock can serve the next level.
    timer.reset();
    EXPECT_FALSE(timer.isStopped());
    EXPECT_FALSE(timer.isWarned());
}

TEST_F(Clock, TimeOutsidePlayDuringATutorialStepOrAfterTheEndDoesNotCount)
{
    TaskTutorial tutorial(nullptr, nullptr);
    const struct
    {
        const char* what;
        int state;
        const char* step;
    } cases[] = {
        {"dialogue before", LevelDialogBefore, ""},
        {"dialogue after", LevelDialogAfter, ""},
        {"tutorial step", LevelPlaying, "TrainISpyHello"},
        {"level ending", LevelEnding, ""},
        {"statistics", LevelStatistics, ""},
    };
    for (const auto& c : cases)
    {
        // From the second round on, the state and the tutorial of the row before are still set.
        // The clock gets to 0.75 s all the same, because the intro counts whatever they are.
        start(300.0f);
        levelState = c.state;
        queueTutorialStep(tutorial, c.step);
        levelTutorial = &tutorial;
        // Forty frames are ten seconds, none of which may show in the elapsed time.
        for (int i = 0; i < 40; ++i)
            timer.Update(0.25f);
        EXPECT_FLOAT_EQ(timer.getElapsed(), 0.75f) << c.what;
    }
    // The tutorial is local to this test, so the global must let go of it before it is destroyed.
    // The next frame then counts again, from 0.75 to 1.0.
    levelTutorial = nullptr;
    levelState = LevelPlaying;
    timer.Update(0.25f);
    EXPECT_FLOAT_EQ(timer.getElapsed(), 1.0f);
}

TEST_F(Clock, TheIntroUnwindsTheFillOver4Thirds)
{
    gameInfo.getISpyParameters().setFloat("Level_Time_Limit", 300.0f);
    timer.reset();
    EXPECT_FLOAT_EQ(timer.getDrawnFraction(), 1.0f);
    levelState = LevelIdle;   // the intro runs whatever the level's state
    // 0.6 s of 4/3 s is 0.45 of the intro, which leaves 0.55 of the fill. Being under one half, it
    // adds nothing to the elapsed time.
    timer.Update(0.6f);
    EXPECT_NEAR(timer.getDrawnFraction(), 0.55f, 1e-5);
    EXPECT_FLOAT_EQ(timer.getElapsed(), 0.0f) << "the first half of the intro does not count";
    // At 1.0 s the intro stands at 0.75. The whole frame counts, although the middle was passed
    // within it.
    timer.Update(0.4f);
    EXPECT_TRUE(timer.isIntro());
    EXPECT_FLOAT_EQ(timer.getElapsed(), 0.4f);
    timer.Update(0.4f);
    EXPECT_FALSE(timer.isIntro()) << "over after 4/3 s";
    // The frame that ends the intro does not count, so the elapsed time is still 0.4 s and the
    // hand now shows the share used, 0.4 / 300.
    EXPECT_NEAR(timer.getDrawnFraction(), timer.getElapsed() / 300.0f, 1e-6);
}

TEST_F(Clock, RelaxModeNeverEndsNeverWarnsAndShowsTheFlower)
{
    gameInfo.setRelaxMode(true);
    start(300.0f);
    // 4000 frames are 1000 s, more than three times the limit, so the clock has to be pulled back
    // again and again.
    for (int i = 0; i < 4000; ++i)
    {
        timer.Update(0.25f);
        // Past 3/4 of the limit it is pulled back to between 2/3 and 5/6.
        ASSERT_LT(timer.getElapsed(), 250.25f);
    }
    EXPECT_TRUE(sounds.samples.empty());
    EXPECT_TRUE(screen->received.empty());
    EXPECT_FALSE(timer.isStopped());
    // Even a stopped clock reports the full share in relax mode.
    timer.stop();
    EXPECT_FLOAT_EQ(timer.getRemainingFraction(), 1.0f);

    device.clearCalls();
    timer.Draw();
    EXPECT_TRUE(triangles().empty()) << "no clock face in relax mode";
    const std::vector<std::string> calls = device.callTexts();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("DrawQuad(", 0) == 0; }),
              1)
        << "only the flower";
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.rfind("DrawQuad(15 407 0", 0) == 0; }),
              calls.end());
}

TEST_F(Clock, WithoutALimitTheClockStandsStill)
{
    // Zero, a negative limit and NaN are all to be read as no limit.
    for (float limit : {0.0f, -10.0f, NAN})
    {
        start(limit);
        runTo(400.0f);
        EXPECT_TRUE(sounds.samples.empty()) << limit;
        EXPECT_TRUE(screen->received.empty()) << limit;
        EXPECT_FLOAT_EQ(timer.getRemainingFraction(), 1.0f) << limit;
        EXPECT_FLOAT_EQ(timer.getDrawnFraction(), 0.0f) << limit;
        EXPECT_FLOAT_EQ(timer.getPulseAlpha(), 0.0f) << limit;
        EXPECT_FLOAT_EQ(timer.getTime(), timer.getElapsed()) << "the time played still counts";
        timer.stop();
        EXPECT_FLOAT_EQ(timer.getRemainingFraction(), 1.0f) << limit;
        device.clearCalls();
        timer.Draw();
        timer.drawChip(IPoint(100, 100), 1.0f, 1.0f);
        // A share divided by such a limit could become NaN and would show as "nan" in the recorded
        // coordinates.
        for (const std::string& call : device.callTexts())
            EXPECT_EQ(call.find("nan"), std::string::npos) << call;
    }
}

TEST_F(Clock, AWonLevelWith120Of300SecondsUsedLeaves60Percent)
{
    start(300.0f);
    runTo(120.0f);
    // The first stop fixes the final time at 120 s. The clock counts on to 130, and the second
    // stop must not move it: (300 - 120) / 300 = 0.6.
    timer.stop();
    runTo(130.0f);
    timer.stop();
    EXPECT_FLOAT_EQ(timer.getFinal(), 120.0f);
    EXPECT_NEAR(timer.getRemainingFraction(), 0.6f, 1e-6);
}

TEST_F(Clock, ThePulseGlowsOnlyOverTheLastFivePercent)
{
    start(100.0f);
    runTo(90.0f);
    // At 90 of 100 s the last five percent, which begin at 95 s, have not been reached.
    EXPECT_FLOAT_EQ(timer.getPulseAlpha(), 0.0f);
    runTo(95.25f);   // a quarter second at 1.55 pulses per second: (1 − cos 2.435) / 2
    EXPECT_NEAR(timer.getPulseAlpha(), 0.880f, 0.001f);
    timer.stop();
    EXPECT_FLOAT_EQ(timer.getPulseAlpha(), 0.0f);
}

TEST_F(Clock, ThePieIsCutIntoOctants)
{
    Render::Texture* fill = widgettest::declareTexture("PieFill", 100, 100);
    device.clearCalls();
    // The sector crosses the octant borders at 0.125 and 0.25, so it is cut into 0.1 to 0.125,
    // 0.125 to 0.25 and 0.25 to 0.3.
    LevelTimer::drawPie(FPoint(0.0f, 0.0f), 0.1f, 0.3f, fill);
    const std::vector<std::string> three = triangles();
    ASSERT_EQ(three.size(), 3u);
    // From the border point of 0.1 (on the top edge) to the corner (1, 1), around the centre.
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(three[0].c_str(), "DrawTriangle(%f, %f", &x, &y), 2) << three[0];
    // 0.1 of a turn is 36 degrees from the top. On the top edge that is 50 + 50 * tan 36°, about
    // 86.3, in a picture with its centre at 50.
    EXPECT_NEAR(x, 50.0f + 50.0f * std::tan(0.2f * 3.14159265f), 0.01f);
    EXPECT_NEAR(y, 100.0f, 0.01f);
    EXPECT_NE(three[0].find(", 100, 100, 50, 50,"), std::string::npos) << three[0];
    EXPECT_NE(three[1].find("DrawTriangle(100, 100, 100, 50, 50, 50"), std::string::npos) << three[1];

    device.clearCalls();
    LevelTimer::drawPie(FPoint(10.0f, 20.0f), 0.0f, 1.0f, fill);
    const std::vector<std::string> eight = triangles();
    ASSERT_EQ(eight.size(), 8u);
    // The offset (10, 20) moves the centre to (60, 70). The first triangle runs from the middle of
    // the top edge to the right corner, and the last comes back to that middle from the left
    // corner.
    EXPECT_NE(eight[0].find("DrawTriangle(60, 120, 110, 120, 60, 70"), std::string::npos) << eight[0];
    EXPECT_NE(eight[7].find("DrawTriangle(10, 120, 60, 120, 60, 70"), std::string::npos) << eight[7];

    device.clearCalls();
    LevelTimer::drawPie(FPoint(0.0f, 0.0f), 0.0f, 0.0f, fill);
    EXPECT_TRUE(triangles().empty()) << "an empty sector draws nothing";
}

TEST_F(Clock, TheDeskClockGreysOutOnceItsChipWasDrawn)
{
    start(300.0f);
    device.clearCalls();
    timer.Draw();
    // 0.75 of 300 s is 0.0025 of a turn, well inside the first octant, so each picture needs a
    // single triangle.
    EXPECT_EQ(triangles().size(), 2u) << "fill and digits in the first octant; the pulse is not lit yet";
    EXPECT_FALSE(timer.isChipShown());
    // Drawing the chip is what sets the flag; the desk clock's next Draw then uses the grey
    // colour.
    timer.drawChip(IPoint(400, 300), 1.5f, 0.5f);
    EXPECT_TRUE(timer.isChipShown());
    device.clearCalls();
    timer.Draw();
    const std::vector<std::string> calls = device.callTexts();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& c) { return c == "SetColor(0xFF969696)"; }),
              calls.end());
}
