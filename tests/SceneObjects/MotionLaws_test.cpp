// The motion laws of the swinging, turning and mechanical scene objects, stepped on their own.
#include "SceneObjects/MotionLaws.h"

#include "math/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace motion;

namespace {

// Runs the step a fixed number of times with unchanged input, so the simulated time is frames ×
// dt: 50 frames of 0.01 are half a second.
template <class Step>
void repeat(int frames, Step step)
{
    for (int i = 0; i < frames; ++i)
        step();
}

} // namespace

// --- Push and spring ----------------------------------------------------------------------------

TEST(PushSpringLaw, PushesOnlyWithAUsablePreviousPointAndASmallEnoughImpulse)
{
    struct Row
    {
        // Printed with a failing check, because the rows share one loop body.
        const char* what;
        IPoint previous;
        IPoint current;
        float addV;
        float startVelocity;
        float expectedVelocityChange; // before friction and spring
    };
    // A step of 40 with AddV 1: f = 40 / 30 × 8 × 0.5 / 25 = 0.2133, pushed by f / 1.2.
    const float f40 = 40.0f / 30.0f * 8.0f * 0.5f / 25.0f;
    // The rows start from different velocities, so they state the change the push makes, not the
    // velocity after it. A previous point with y 0 counts as unset even when its x is set.
    const Row rows[] = {
        {"first move: previous (0, 0)", {0, 0}, {40, 100}, 1.0f, 0.0f, 0.0f},
        {"previous y 0", {100, 0}, {140, 100}, 1.0f, 0.0f, 0.0f},
        {"step right", {100, 100}, {140, 100}, 1.0f, 0.0f, f40 / 1.2f},
        {"step left", {140, 100}, {100, 100}, 1.0f, 0.0f, -f40 / 1.2f},
        // AddV 20: f = √(20 × 1600) / 30 × 8 × 0.02 × 20 = 19.08 ≥ 2: dropped, not clamped.
        {"impulse of 2 or more", {100, 100}, {140, 100}, 20.0f, 0.0f, 0.0f},
        {"already at velocity 2", {100, 100}, {140, 100}, 1.0f, 2.0f, 0.0f},
        {"already at velocity -2", {100, 100}, {140, 100}, 1.0f, -2.0f, 0.0f},
        {"negative AddV", {100, 100}, {140, 100}, -1.0f, 0.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        PushSpring pushed;
        pushed.previous = row.previous;
        pushed.velocity = row.startVelocity;
        // With 0.2133 / 1.2 the step to the right should add about 0.178, and nothing else may
        // touch the velocity in this frame.
        pushed.step(row.current, true, row.addV, 0.0f); // dt 0: no friction, no spring
        EXPECT_NEAR(pushed.velocity - row.startVelocity, row.expectedVelocityChange, 1e-5f) << row.what;
        // The previous point moves on even when the push was refused. Otherwise the next step
        // would be measured from a stale point and come out too long.
        EXPECT_EQ(pushed.previous, row.current) << row.what;
    }
}

TEST(PushSpringLaw, OutsideThePushAreaNothingPushesAndTheSignComesToRestAtExactlyZero)
{
    PushSpring sign;
    sign.previous = IPoint(100, 100);
    // The same step of 40 adds about 0.178 when pushing is allowed. Here the flag is false, so the
    // velocity must stay exactly 0.
    sign.step(IPoint(140, 100), false, 1.0f, 0.0f);
    EXPECT_EQ(sign.velocity, 0.0f);

    sign.velocity = 1.0f;
    int frames = 0;
    // The frame limit, 200 seconds at 0.02, ends the loop if the swing does not settle, and the
    // check after it then reports that.
    while (sign.isSwinging() && frames < 10000)
    {
        sign.step(IPoint(0, 0), false, 1.0f, 0.02f);
        ++frames;
    }
    EXPECT_LT(frames, 10000);
    // Compared exactly: the law has to land on 0 and not just come close to it.
    EXPECT_EQ(sign.angle, 0.0f);
    EXPECT_EQ(sign.velocity, 0.0f);
}

TEST(PushSpringLaw, AFrameLongerThanATenthOfASecondCountsAsATenth)
{
    PushSpring slow, capped;
    // Equal starting velocities leave the frame time as the single difference between the two.
    slow.velocity = capped.velocity = 1.0f;
    slow.step(IPoint(0, 0), false, 1.0f, 0.5f);
    capped.step(IPoint(0, 0), false, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(slow.angle, 1.0f); // 10 × 1 × 0.1
    EXPECT_FLOAT_EQ(slow.angle, capped.angle);
    EXPECT_FLOAT_EQ(slow.velocity, capped.velocity);
}

// --- Pendulum -----------------------------------------------------------------------------------

TEST(PendulumLaw, StepsAtMostOneHundredthAndNeverPassesFullDeflection)
{
    Pendulum::Settings settings;
    settings.angleMax = 30.0f;
    Pendulum slow, capped;
    // The step returns the time it really used, so a frame of 0.5 reports 0.01.
    EXPECT_FLOAT_EQ(slow.step(true, 5, settings, 0.5f), 0.01f);
    capped.step(true, 5, settings, 0.01f);
    EXPECT_FLOAT_EQ(slow.d, capped.d);
    EXPECT_FLOAT_EQ(slow.velocity, capped.velocity);

    // A huge step: d is stopped at 1 with the velocity 0, so the angle is angle_max.
    Pendulum hard;
    // One push of 2000 is far more than the deflection can take, so this frame alone reaches the
    // stop.
    hard.step(true, 2000, settings, 0.01f);
    EXPECT_FLOAT_EQ(hard.d, 1.0f);
    EXPECT_EQ(hard.velocity, 0.0f);
    EXPECT_FLOAT_EQ(hard.angle, 30.0f);
    for (int i = 0; i < 2000; ++i)
    {
        // Pushed and free frames alternate, and a push goes left when i is a multiple of 6 and
        // right on the other even frames. Both stops are thus tried from many different states.
        hard.step(i % 2 == 0, i % 3 == 0 ? -300 : 300, settings, 0.01f);
        ASSERT_LE(std::fabs(hard.d), 1.0f);
        ASSERT_LE(std::fabs(hard.angle), 30.0f);
    }
}

TEST(PendulumLaw, WithoutAngleMaxItNeverTurnsAndAtRestItGetsNoForce)
{
    Pendulum::Settings flat;
    Pendulum p;
    // Half a second of pushing with the default settings. The angle is what has to stay 0; d is
    // left unchecked.
    repeat(50, [&] { p.step(true, 20, flat, 0.01f); });
    EXPECT_EQ(p.angle, 0.0f);

    Pendulum::Settings settings;
    settings.angleMax = 20.0f;
    Pendulum still;
    // No push and no deflection: d and the velocity must stay exactly 0, so the law may not add a
    // drift of its own.
    repeat(50, [&] { still.step(false, 0, settings, 0.01f); });
    EXPECT_EQ(still.d, 0.0f);
    EXPECT_EQ(still.velocity, 0.0f);
}

TEST(PendulumLaw, AStepThatKeepsPushingHoldsItDeflected)
{
    // The lamp's case: its previous point is not consumed, so a resting mouse repeats the last step.
    Pendulum::Settings settings;
    settings.angleMax = 25.0f;
    settings.damped = false;
    Pendulum lamp;
    // Three seconds of the same step of 3, with damping switched off.
    repeat(300, [&] { lamp.step(true, 3, settings, 0.01f); });
    EXPECT_GT(lamp.angle, 5.0f);
    // Left alone it swings back through the rest position.
    float least = lamp.angle;
    // The step of 3 is still passed in, but the false flag must make it count for nothing. The
    // smallest angle is kept because an undamped swing can be on either side when the loop ends.
    repeat(300, [&] {
        lamp.step(false, 3, settings, 0.01f);
        least = std::min(least, lamp.angle);
    });
    EXPECT_LT(least, 0.0f);
}

// --- Trembling ----------------------------------------------------------------------------------

TEST(TrembleLaw, GrowsByTenASecondWhileHoveredAndLosesTwoPercentAFrameAfter)
{
    Tremble car;
    // One second of hovering: 10 × 100 × 0.01 = 10.
    repeat(100, [&] { car.step(true, 30.0f, 20.0f, 0.01f); });
    EXPECT_NEAR(car.amplitude, 10.0f, 1e-3f);
    // Ten more seconds would add another 100, so an amplitude near 30 shows that the growth
    // stopped at the limit.
    repeat(1000, [&] { car.step(true, 30.0f, 20.0f, 0.01f); });
    EXPECT_GE(car.amplitude, 30.0f);
    // One frame adds 10 × 0.01 = 0.1, so the last growing frame may end just above 30. The rest of
    // the margin is for float rounding.
    EXPECT_LT(car.amplitude, 30.0f + 0.1f + 1e-4f); // one step over at most
    const float held = car.amplitude;
    car.step(false, 30.0f, 20.0f, 0.5f); // the decay is a frame's, whatever its length
    EXPECT_FLOAT_EQ(car.amplitude, held * 0.98f);
    EXPECT_LE(std::fabs(car.angle), car.amplitude);
}

// --- Washing machine ----------------------------------------------------------------------------

TEST(WashCycleLaw, StartsRunsAndStops)
{
    WashCycle::Settings settings;
    settings.ampMax = 4.0f;
    settings.freqMax = 8.0f;
    settings.timeBegin = 2.0f;
    settings.timeEnd = 3.0f;
    WashCycle machine;
    // The hover state is applied before the time advances, so a change of state already shapes the
    // same frame's amplitude and frequency.
    auto frame = [&](bool over, float dt) {
        machine.react(over, settings);
        machine.advance(settings, dt);
    };
    frame(true, 1.0f); // k = 0.5: a quarter of ampMax at half of freqMax
    EXPECT_EQ(machine.state, WashCycle::Starting);
    // The amplitude grows with the square of k: 4 × 0.5 × 0.5 = 1.
    EXPECT_FLOAT_EQ(machine.amplitude, 1.0f);
    // The frequency grows in line with k: 8 × 0.5 = 4.
    EXPECT_FLOAT_EQ(machine.frequency, 4.0f);
    // The second second completes timeBegin, and the state changes within that frame. The full
    // levels are read one frame later.
    frame(true, 1.0f);
    EXPECT_EQ(machine.state, WashCycle::Running);
    frame(true, 0.1f);
    EXPECT_FLOAT_EQ(machine.amplitude, 4.0f);
    EXPECT_FLOAT_EQ(machine.frequency, 8.0f);
    frame(false, 1.5f); // half of timeEnd
    EXPECT_EQ(machine.state, WashCycle::Stopping);
    // Stopping runs the same curve backwards: 1.5 of 3 seconds are left, so k is 0.5 and the
    // levels match those half way up.
    EXPECT_FLOAT_EQ(machine.amplitude, 1.0f);
    EXPECT_FLOAT_EQ(machine.frequency, 4.0f);
    frame(false, 1.5f);
    EXPECT_EQ(machine.state, WashCycle::Still);
    // The zero levels are read after one more frame, which the machine spends in Still.
    frame(false, 0.1f);
    EXPECT_EQ(machine.amplitude, 0.0f);
    EXPECT_EQ(machine.frequency, 0.0f);
}

TEST(WashCycleLaw, AStartCutShortStopsFromItsLevelUnlessTheClockRuns)
{
    WashCycle::Settings settings;
    settings.timeBegin = 2.0f;
    settings.timeEnd = 4.0f;
    WashCycle cut;
    cut.react(true, settings);
    cut.advance(settings, 1.0f); // half way up
    cut.react(false, settings);
    EXPECT_EQ(cut.state, WashCycle::Stopping);
    // The start had reached 1 of 2 seconds, so the stop takes the same share of 4 seconds. With
    // the full 4 it would first jump up to the running level.
    EXPECT_FLOAT_EQ(cut.stopCountdown, 2.0f); // half of timeEnd

    // With the clock set, leaving during the start changes nothing. The start runs to its end, and
    // a later react begins the stop.
    settings.clock = true;
    WashCycle clocked;
    clocked.react(true, settings);
    clocked.advance(settings, 1.0f);
    clocked.react(false, settings);
    EXPECT_EQ(clocked.state, WashCycle::Starting);
    clocked.advance(settings, 1.0f);
    EXPECT_EQ(clocked.state, WashCycle::Running);
    clocked.react(false, settings);
    EXPECT_EQ(clocked.state, WashCycle::Stopping);
    // This start was completed, so the stop takes the whole of timeEnd.
    EXPECT_FLOAT_EQ(clocked.stopCountdown, 4.0f);
}

TEST(WashCycleLaw, DurationsOfZeroRunAtOnceInsteadOfDividingByThem)
{
    WashCycle::Settings settings;
    settings.timeBegin = 0.0f;
    settings.timeEnd = 0.0f;
    WashCycle machine;
    // Two hovered frames and then two without hovering take the cycle through its start and its
    // stop.
    for (int i = 0; i < 4; ++i)
    {
        machine.react(i < 2, settings);
        machine.advance(settings, 0.02f);
        // A division by a zero duration would show up here as an infinite or undefined angle.
        ASSERT_TRUE(std::isfinite(machine.angle));
        ASSERT_LE(std::fabs(machine.amplitude), settings.ampMax);
    }
    EXPECT_EQ(machine.state, WashCycle::Still);
}

// --- Pump ---------------------------------------------------------------------------------------

TEST(PumpLiftLaw, KeepsThePistonBetweenATenthAndATenthBelowTheTop)
{
    PumpLift piston;
    piston.step(false, 0, 1.0f, 40.0f, 0.02f);
    EXPECT_FLOAT_EQ(piston.h, 0.1f); // the first update lifts it from 0 to 0.1

    piston.step(true, 5000, 1.0f, 40.0f, 0.01f); // a stroke that would pass the top
    // The top is 40 − 0.1 = 39.9. The velocity is cleared there too, so the stroke is not carried
    // on into the next frame.
    EXPECT_FLOAT_EQ(piston.h, 39.9f);
    EXPECT_EQ(piston.v, 0.0f);
    // Three seconds of falling, checked in each frame so that a short dip below the floor is
    // caught as well. The small margin allows for 0.1 not being exact in a float.
    for (int i = 0; i < 300; ++i)
    {
        piston.step(false, 0, 1.0f, 40.0f, 0.01f);
        ASSERT_LE(piston.h, 39.9f);
        ASSERT_GE(piston.h, 0.1f - 1e-6f);
    }
    EXPECT_FLOAT_EQ(piston.h, 0.1f); // fallen and stopped dead
}

// --- Squash -------------------------------------------------------------------------------------

TEST(SquashLaw, WithoutLimitsTheScaleIsHeldAtZero)
{
    Squash soft;
    // Both limits keep their defaults here, and the result is a scale of 0, not the natural size
    // of 1.
    Squash::Settings settings;
    soft.step(false, 0, settings, 0.01f);
    EXPECT_EQ(soft.s, 0.0f);
    repeat(20, [&] { soft.step(true, 10, settings, 0.01f); });
    EXPECT_EQ(soft.s, 0.0f);
}

TEST(SquashLaw, WithinItsLimitsItSpringsBackToOneAndRests)
{
    Squash soft;
    Squash::Settings settings;
    settings.minScale = 0.8f;
    settings.maxScale = 1.2f;
    // Negative steps stretch the object, so the scale ends above 1 but short of maxScale.
    repeat(30, [&] { soft.step(true, -40, settings, 0.01f); });
    EXPECT_GT(soft.s, 1.0f);
    EXPECT_LT(soft.s, 1.2f);
    // Thirty seconds of springing back. The strict comparisons mean that the limits themselves are
    // not reached on the way.
    for (int i = 0; i < 3000; ++i)
    {
        soft.step(false, 0, settings, 0.01f);
        ASSERT_GT(soft.s, 0.8f);
        ASSERT_LT(soft.s, 1.2f);
    }
    // The spring settles close to 1 without being set to it, so this check and the next need a
    // tolerance.
    EXPECT_NEAR(soft.s, 1.0f, 0.01f);
    EXPECT_NEAR(soft.v, 0.0f, 0.2f);
}

// --- Lamp ---------------------------------------------------------------------------------------

TEST(LampGlowLaw, ClickLightsInHalfASecondAndDarkensInOne)
{
    LampGlow glow;
    // A flip changes the direction and the steps move the brightness: 25 frames of 0.01 at 2 a
    // second give 0.5.
    glow.flip();
    repeat(25, [&] { glow.stepOnClick(0.01f); });
    EXPECT_NEAR(glow.brightness, 0.5f, 1e-4f);
    // The 51 frames together would give 1.02, so exactly 1 can come from the cap alone.
    repeat(26, [&] { glow.stepOnClick(0.01f); });
    EXPECT_EQ(glow.brightness, 1.0f); // capped
    glow.flip();
    repeat(50, [&] { glow.stepOnClick(0.01f); });
    EXPECT_NEAR(glow.brightness, 0.5f, 1e-4f);
    // In all 110 frames at 1 a second would end at −0.1, which the floor turns into 0.
    repeat(60, [&] { glow.stepOnClick(0.01f); });
    EXPECT_EQ(glow.brightness, 0.0f);
}

TEST(LampGlowLaw, TheMouseNearbyAimsTheBrightness)
{
    struct Row
    {
        float distance;
        bool lit;
        float target;
    };
    // Below 100 the target is (100 − distance) / 101. On the lamp itself that is about 0.99 and
    // not 1, and a distance of exactly 100 is already dark.
    const Row rows[] = {{0.0f, true, 100.0f / 101.0f}, {50.0f, true, 50.0f / 101.0f}, {99.0f, true, 1.0f / 101.0f},
                        {100.0f, false, 0.0f}, {300.0f, false, 0.0f}};
    for (const Row& row : rows)
    {
        LampGlow glow;
        // The law takes the squared distance, so the row's distance is squared here.
        glow.aimAt(row.distance * row.distance);
        EXPECT_EQ(glow.lit, row.lit) << row.distance;
        EXPECT_FLOAT_EQ(glow.target, row.target) << row.distance;
    }
    LampGlow glow;
    glow.brightness = 1.0f;
    glow.aimAt(200.0f * 200.0f);
    repeat(100, [&] { glow.stepOnMove(0.01f); });
    EXPECT_NEAR(glow.brightness, 0.5f, 1e-4f); // fading out at 0.5 a second
}

// --- Globe --------------------------------------------------------------------------------------

TEST(GlobeSpinLaw, ARightStrokeCapsTheSpinAtOneDegreeAFrameButALeftOneDoesNot)
{
    GlobeSpin right;
    right.previous = IPoint(100, 100);
    // Friction takes 0.3 × 0.5 = 0.15 from the capped 1. The angle then grows by the whole 0.85,
    // not by 0.85 × 0.5, as the velocity is counted per frame.
    right.step(IPoint(200, 100), true, 0.5f); // +10, capped at 1, then friction
    EXPECT_FLOAT_EQ(right.velocity, 1.0f - 0.15f);
    EXPECT_FLOAT_EQ(right.angle, 0.85f);

    GlobeSpin left;
    left.previous = IPoint(200, 100);
    left.step(IPoint(100, 100), true, 0.5f);
    // Friction works towards 0, so it is added to a negative velocity: −10 + 0.15 = −9.85.
    EXPECT_FLOAT_EQ(left.velocity, -10.0f + 0.15f);

    GlobeSpin still;
    for (int i = 0; i < 100; ++i)
    {
        still.step(IPoint(0, 0), false, 0.02f);
        // Without a push the velocity may stay within one friction step of 0, here 0.3 × 0.02 =
        // 0.006.
        ASSERT_LE(std::fabs(still.velocity), 0.3f * 0.02f + 1e-6f);
    }
}

// --- Compass ------------------------------------------------------------------------------------

TEST(CompassNeedleLaw, AimsAtTheMouse)
{
    struct Row
    {
        float vx, vy, target;
    };
    // The angles run on past 180 on the left: (−10, −10) gives 225 and not −135. With no direction
    // at all the aim is −90, the same as for (0, −10).
    const Row rows[] = {{0.0f, 0.0f, -90.0f}, {0.0f, 10.0f, 90.0f}, {0.0f, -10.0f, -90.0f}, {10.0f, 10.0f, 45.0f},
                        {-10.0f, 0.0f, 180.0f}, {-10.0f, -10.0f, 225.0f}};
    for (const Row& row : rows)
        EXPECT_NEAR(CompassNeedle::aim(row.vx, row.vy), row.target, 1e-4f) << row.vx << "," << row.vy;

    // On the centre there is no wobble: the needle walks to −90 and stays within a step of it.
    CompassNeedle needle;
    repeat(100, [&] { needle.step(0.0f, 0.0f, 1.0f, 0.01f); });
    EXPECT_FLOAT_EQ(needle.target, -90.0f);
    EXPECT_NEAR(needle.needle, -90.0f, 3.6f);
}

// --- Propeller ----------------------------------------------------------------------------------

TEST(PropellerSpinLaw, HoveringHalfASecondGivesHalfTheWayToFullSpeed)
{
    PropellerSpin blades;
    repeat(50, [&] { blades.step(true, 360.0f, 1800.0f, 0.01f); });
    // Half way up: 360 + 0.5 × (1800 − 360) = 1080.
    EXPECT_NEAR(blades.speed(360.0f, 1800.0f), 1080.0f, 0.5f);
    // One more second would pass full speed, so this also checks the cap.
    repeat(100, [&] { blades.step(true, 360.0f, 1800.0f, 0.01f); });
    EXPECT_FLOAT_EQ(blades.speed(360.0f, 1800.0f), 1800.0f);
    repeat(410, [&] { blades.step(false, 360.0f, 1800.0f, 0.01f); });
    EXPECT_EQ(blades.speed(360.0f, 1800.0f), 360.0f); // floored at idle
}

// --- Cloud --------------------------------------------------------------------------------------

TEST(CloudOrbitLaw, RespawnsUpToThirtyDegreesBeforeItsBeginning)
{
    // A fixed seed makes the random respawns the same in each run.
    math::srand(7);
    CloudOrbit::Settings settings;
    settings.angleBegin = 0.0f;
    settings.angleEnd = 60.0f;
    settings.heightBegin = 300.0f;
    settings.heightEnd = 400.0f;
    CloudOrbit cloud;
    // The fractions pick places within the ranges: 0.5 of 0 to 60 is 30, and 0.5 of 300 to 400 is
    // 350.
    cloud.start(settings, 0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(cloud.angle, 30.0f);
    EXPECT_FLOAT_EQ(cloud.height, 350.0f);
    EXPECT_FLOAT_EQ(cloud.speed, 0.9f);
    int respawns = 0;
    for (int i = 0; i < 20000 && respawns < 20; ++i)
        if (cloud.step(settings, 0.1f))
        {
            ++respawns;
            EXPECT_GE(cloud.angle, -30.0f);
            EXPECT_LT(cloud.angle, 0.0f);
            EXPECT_GE(cloud.speed, 0.6f);
            EXPECT_LT(cloud.speed, 1.3f);
        }
    // The loop also ends after 20000 steps, so the count shows whether the 20 respawns really took
    // place.
    EXPECT_EQ(respawns, 20);

    settings.heightDown = 2500.0f; // a far orbit drifts ten times slower after its first pass
    // 61 is past angleEnd, so a step of no time at all is enough to respawn.
    cloud.angle = 61.0f;
    ASSERT_TRUE(cloud.step(settings, 0.0f));
    // A tenth of the usual upper bound: 1.3 / 10 = 0.13.
    EXPECT_LT(cloud.speed, 0.13f);
}

// --- Tree ---------------------------------------------------------------------------------------

TEST(TreeRowWeights, TheLowestRowFollowsMoreThanTheSecondAndTheTopFollowsFully)
{
    // In numbers about 0.19, 0, 0.13, 0.5 and 1. The weight falls to 0 at the second row and rises
    // from there to the top.
    const float expected[] = {1.0f - std::cos(0.2f * 3.14159265f), 0.0f,
                              1.0f - std::cos(3.14159265f * (0.2f / 0.6f) / 2.0f),
                              1.0f - std::cos(3.14159265f * (0.4f / 0.6f) / 2.0f), 1.0f};
    for (int row = 0; row < 5; ++row)
        EXPECT_NEAR(treeRowWeight(row), expected[row], 1e-5f) << row;
    EXPECT_GT(treeRowWeight(0), treeRowWeight(1));
}
