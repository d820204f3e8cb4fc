// The jingle over the music on a real sound manager: the music falls along its sine curve while
// the jingle swells, stays low while the jingle plays, rises to full volume after the jingle's end
// (reported by the manager's finish callback, here from another thread), holds, and the controller
// ends. A jingle that does not play gives the music back; a missing key makes no controller.
#include "Auvo/SoundTestFixture.h"
#include "Shell/Transitions/JingleController.h"

#include <cmath>
#include <stdexcept>
#include <thread>

namespace {

class Jingle : public soundtest::SoundFixture
{
protected:
    void SetUp() override
    {
        JingleController::resetPhase();
        addTone("music", 220.0, 6.0, Auvo::Manager::Cache);
        addTone("jingle", 660.0, 4.0, Auvo::Manager::Cache);
        ASSERT_TRUE(manager->PlayTrack("music", true, 0.8f));
        manager->Update(0.1f);
    }
    void TearDown() override { JingleController::resetPhase(); }

    static VariableSet parameters(const std::string& name, bool just)
    {
        VariableSet set;
        set.setString("jingleName", name);
        set.setFloat("fadeTime", 0.7f);
        set.setFloat("factor", 0.5f);
        set.setBool("just", just);
        return set;
    }
    float music() { return manager->GetSampleVolume(manager->GetTrackHandle()); }
    // The jingle's end as the sound thread reports it: the sound stops on another thread.
    void endJingleElsewhere(int handle)
    {
        std::thread([&] { manager->StopSample(handle); }).join();
    }
};

// The lowering curve: 1 + sin(pi + pi/2 u) from 1 down to 0.
float down(float u) { return 1.0f + std::sin(3.14159265f + 1.57079633f * u); }
float up(float u) { return 1.0f + std::sin(4.71238898f + 1.57079633f * u); }

} // namespace

TEST_F(Jingle, LowersTheMusicPlaysRaisesItToFullAndEnds)
{
    VariableSet set = parameters("jingle", true);
    JingleController jingle(set, *manager);
    EXPECT_EQ(jingle.getName(), "Jingle");
    EXPECT_FLOAT_EQ(jingle.getMusicVolume(), 0.8f);
    EXPECT_EQ(JingleController::phase(), JingleController::Lowering);
    const int handle = jingle.getHandle();
    ASSERT_GT(handle, 0);
    EXPECT_FLOAT_EQ(manager->GetSampleVolume(handle), 0.0f) << "started silent";

    struct Step
    {
        float dt;
        int phase;
        float musicVolume;
        float jingleVolume; // < 0: not checked
    };
    const Step lowering[] = {
        {0.35f, JingleController::Lowering, 0.4f + down(0.5f) * 0.4f, 0.5f},
        {0.35f, JingleController::Lowering, 0.4f, 1.0f},
        {0.1f, JingleController::Playing, 0.4f, 1.0f}, // time passes the fade time: playing, full volume
        {0.5f, JingleController::Playing, 0.4f, -1.0f}, // waits for the end, the music stays low
    };
    for (const Step& step : lowering)
    {
        SCOPED_TRACE(jingle.getTime());
        jingle.Update(step.dt);
        EXPECT_EQ(JingleController::phase(), step.phase);
        EXPECT_NEAR(music(), step.musicVolume, 0.002f);
        if (step.jingleVolume >= 0.0f) {
            EXPECT_NEAR(manager->GetSampleVolume(handle), step.jingleVolume, 0.002f);
        }
        EXPECT_FALSE(jingle.IsFinished());
    }

    endJingleElsewhere(handle);
    EXPECT_EQ(JingleController::phase(), JingleController::Raising);
    const Step raising[] = {
        {0.35f, JingleController::Raising, 0.4f + up(0.5f) * 0.6f, -1},
        {0.35f, JingleController::Raising, 1.0f, -1}, // back to full volume, not to the 0.8 it had
        {0.69f, JingleController::Raising, 1.0f, -1}, // holds for one more fade time
        {0.02f, JingleController::Done, 1.0f, -1},
    };
    for (const Step& step : raising)
    {
        jingle.Update(step.dt);
        EXPECT_EQ(JingleController::phase(), step.phase);
        EXPECT_NEAR(music(), step.musicVolume, 0.002f);
    }
    EXPECT_TRUE(jingle.IsFinished());
}

TEST_F(Jingle, AJingleThatEndsWhileTheMusicFallsRaisesItFromWhereTheClockStands)
{
    VariableSet set = parameters("jingle", true);
    JingleController jingle(set, *manager);
    jingle.Update(0.3f);
    endJingleElsewhere(jingle.getHandle());
    // The end is not lost to the lowering step that follows.
    jingle.Update(0.1f);
    EXPECT_EQ(JingleController::phase(), JingleController::Raising);
    EXPECT_NEAR(jingle.getTime(), 0.4f, 1e-4f);
    EXPECT_NEAR(music(), 0.4f + up(0.4f / 0.7f) * 0.6f, 0.002f);
}

TEST_F(Jingle, StartedLaterItPlaysOnceTheMusicIsDown)
{
    VariableSet set = parameters("jingle", false);
    JingleController jingle(set, *manager);
    EXPECT_EQ(jingle.getHandle(), 0);
    jingle.Update(0.7f);
    EXPECT_EQ(jingle.getHandle(), 0);
    jingle.Update(0.1f);
    EXPECT_EQ(JingleController::phase(), JingleController::Playing);
    ASSERT_GT(jingle.getHandle(), 0);
    EXPECT_TRUE(manager->IsSamplePlaying(jingle.getHandle()));
}

TEST_F(Jingle, AJingleThatDoesNotPlayGivesTheMusicBackAndEnds)
{
    for (bool just : {true, false})
    {
        SCOPED_TRACE(just);
        VariableSet set = parameters("NoSuchJingle", just);
        JingleController jingle(set, *manager);
        float total = 0.0f;
        while (!jingle.IsFinished() && total < 5.0f)
        {
            jingle.Update(0.1f);
            total += 0.1f;
        }
        EXPECT_TRUE(jingle.IsFinished()) << "the music is not left low for good";
        EXPECT_NEAR(music(), 1.0f, 0.002f);
        EXPECT_LT(total, 2.5f);
    }
    EXPECT_GT(log.count("does not play"), 0u);
}

TEST_F(Jingle, AMissingOrMistypedKeyMakesNoControllerAndBadNumbersAreClamped)
{
    for (const char* key : {"jingleName", "fadeTime", "factor", "just"})
    {
        VariableSet set = parameters("jingle", true);
        set.eraseName(key);
        EXPECT_THROW(JingleController(set, *manager), std::exception) << key;
    }
    VariableSet mistyped = parameters("jingle", true);
    mistyped.setString("fadeTime", "slow");
    EXPECT_THROW(JingleController(mistyped, *manager), std::exception);

    VariableSet wild = parameters("jingle", false);
    wild.setFloat("factor", 7.0f);
    wild.setFloat("fadeTime", -3.0f);
    JingleController clamped(wild, *manager);
    clamped.Update(0.01f);
    EXPECT_EQ(JingleController::phase(), JingleController::Playing) << "a fade time of 0";
    EXPECT_NEAR(music(), 0.8f, 0.002f) << "factor 1 keeps the whole music";
    EXPECT_GT(log.count("out of range"), 0u);
}
