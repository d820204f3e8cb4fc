/*
 * Steps the motion of rolling tracks, balls in water and balloons as plain numbers, without
 * drawing. Each step takes the pointer or rolling input and the frame time and updates the
 * struct's own fields, which callers then read. The track and the balloon limit their time step
 * through rollStep, while the water sway uses the frame time as given.
 */
#include "SceneObjects/RollingLaws.h"

#include "SceneObjects/MotionLaws.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

// Friction: a speed below 1 in size stops; a faster one loses amount, but never more than it has
// (a hard brake at the track's end would otherwise throw it back past the end, where it would
// jitter from end to end).
void brakeRoll(float& speed, float amount)
{
    if (std::fabs(speed) < 1.0f)
        speed = 0.0f;
    else
        speed -= signOf(speed) * std::min(amount, std::fabs(speed));
}

float rollStep(float dt)
{
    return std::clamp(dt, 0.0f, kRollStepLimit);
}

} // namespace

// --- Track --------------------------------------------------------------------------------------

void RollTrack::step(bool hover, float mouseStepX, const Settings& settings, float dt)
{
    const float c = rollStep(dt);
    // The sign of the phase keeps a push in the same drawn direction on both sides of 0. At phase
    // -0.5 a step to the right makes the phase more negative, so its size still grows and the
    // object still heads for pos1.
    if (hover)
        speed += signOf(phase) * settings.addV * mouseStepX;
    brakeRoll(speed, 100.0f * c);
    // The time step counts twice: at speed 100, a step of 0.01 and a reaction of 1 the phase moves
    // by 0.01.
    phase += speed * c * c * settings.reaction;
    if (std::fabs(phase) > 1.0f)
    {
        // Both ends, 1 and -1, are drawn at pos1, so the jump is not seen. The speed keeps its
        // sign, which now shrinks the size of the phase and rolls the object back. The hard brake
        // takes up to 20 in a full step, so 99 becomes 79.
        phase = phase > 1.0f ? -1.0f : 1.0f;
        brakeRoll(speed, 2000.0f * c);
    }
    if (std::fabs(speed) > kMaxSpeed)
        speed = signOf(speed) * kMaxSpeed;
    if (!std::isfinite(phase) || !std::isfinite(speed))
    {
        // Only a settings value beyond reason gets here; the object rests mid-track.
        phase = 0.5f;
        speed = 0.0f;
    }
}

FPoint RollTrack::offset(const FPoint& pos0, const FPoint& pos1) const
{
    return math::lerp(pos0, pos1, std::fabs(phase));
}

bool RollTrack::isResting() const
{
    return std::fabs(speed) <= 0.001f;
}

void RollTrack::driftToMiddle(float dt)
{
    // Comparing with exactly 0 works because brakeRoll sets any speed below 1 to exactly that.
    if (speed != 0.0f)
        return;
    // The two signs steer towards the middle of whichever side the phase is on: from -0.8 it rises
    // towards -0.5. Snapping to +0.5 from there changes nothing on screen, since only the size of
    // the phase is drawn.
    phase -= signOf(std::fabs(phase) - 0.5f) * signOf(phase) * 0.1f * rollStep(dt);
    if (std::fabs(std::fabs(phase) - 0.5f) < 0.001f)
        phase = 0.5f;
}

float rolledDegrees(float distance, float radius)
{
    return radius != 0.0f ? distance * 180.0f / (radius * math::PI) : 0.0f;
}

// --- Ball in water ------------------------------------------------------------------------------

void WaterSway::step(float rollSpeed, float speedScale, float pathScale, float dt)
{
    if (std::fabs(rollSpeed) > 0.001f)
    {
        const float target = std::clamp(rollSpeed / RollTrack::kMaxSpeed, -1.0f, 1.0f);
        // The absolute value keeps the clamp's lower bound below its upper one, which also needs a
        // dt that is not negative. With a speedScale of 1 and a dt of 0.1, sway goes from 0 to 0.1
        // on its way to 0.5.
        const float most = std::fabs(speedScale) * dt;
        sway += std::clamp(target - sway, -most, most);
    }
    else
    {
        sway -= signOf(sway) * std::min(std::fabs(sway), dt);
        if (std::fabs(sway) < 0.001f)
            sway = 0.0f;
    }
    swayAngle = sway * dt * pathScale;
}

// --- Balloon ------------------------------------------------------------------------------------

void BalloonDrop::step(bool cordHover, const FPoint& mouseStep, float maxDrop, float dt)
{
    const float b = rollStep(dt);
    if (cordHover)
    {
        float e = mouseStep.y;
        // Near the rest point sideways movement also pulls the balloon down: a step of (10, 0)
        // gives e = -2 and adds 20 to the speed.
        if (drop < 1.0f)
            e -= 0.2f * std::fabs(mouseStep.x);
        dropSpeed -= kPull * e;
    }
    if (dropSpeed > -1200.0f)
        dropSpeed -= 1000.0f * b;
    if (std::fabs(dropSpeed) > 1500.0f)
        dropSpeed = signOf(dropSpeed) * 1500.0f;
    drop += b * b * dropSpeed;
    // Has to run before drop is set back to 0 below, or the bounce would never be noticed. A speed
    // of -300 comes back as 210.
    if (drop < 0.0f && dropSpeed < 0.0f)
        dropSpeed = -0.7f * dropSpeed; // it bounces at its rest point
    else if (drop > kHardLimit)
        dropSpeed -= 10000.0f * b;
    if (drop < 0.0f)
        drop = 0.0f;
    // Only the speed is cleared. The drop keeps its value until the upward pull of later steps
    // brings it back.
    if (drop > maxDrop)
        dropSpeed = 0.0f;
}

void BalloonSwing::step(bool cordHover, float rotateTimeScale, float rotateAngle, float dt)
{
    const float b = rollStep(dt);
    swingClock += b * rotateTimeScale;
    const float s = std::sin(swingClock + rotateTimeScale) * rotateAngle;
    // The fading below also runs while the pointer is over the balloon, so the net gain is 3.85 a
    // second, and a full step at the cap ends at 0.9985.
    if (cordHover)
        swingAmplitude = std::min(swingAmplitude + 4.0f * b, 1.0f);
    if (swingAmplitude > 0.0f)
        swingAmplitude = std::max(swingAmplitude - 0.15f * b, 0.0f);
    angle = s * swingAmplitude;
}

} // namespace motion
