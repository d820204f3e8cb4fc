#pragma once
// The motion laws of the rolling scene objects, apart from their pictures so that each can be
// stepped and checked on its own: the track a cart or a ball rolls along when the mouse sweeps
// across it, the tilt of a ball in water, and the balloon that hangs on its cord, can be pulled
// down and springs back. Angles are degrees, time seconds, points field coordinates (y up).
#include "math/FPoint.h"

namespace motion {

// One step of a rolling object never uses more than 10 ms, whatever the frame took.
constexpr float kRollStepLimit = 0.01f;

// The phase of a track in [−1, 1] and its velocity. The drawn offset is lerp(pos0, pos1, |phase|);
// the sign of the phase only tells on which side of 0 it lies, so that running past either end
// turns the object back.
struct RollTrack
{
    struct Settings
    {
        float addV = 0.1f;
        float reaction = 1.0f;
    };
    static constexpr float kMaxSpeed = 100.0f;

    float phase = 0.5f;
    float speed = 0.0f;

    // mouseStepX: mouseNow.x − mousePrev.x, pushing on every step while hover holds.
    void step(bool hover, float mouseStepX, const Settings& settings, float dt);
    FPoint offset(const FPoint& pos0, const FPoint& pos1) const;
    bool isResting() const;
    // A balloon's track: while the speed is exactly 0 the phase drifts back to the middle (0.5) at
    // 0.1 a second.
    void driftToMiddle(float dt);
};

// The turn, in degrees, of a wheel or ball of that radius that rolled that distance; 0 for a
// radius of 0 (nothing turns by an endless angle).
float rolledDegrees(float distance, float radius);

// The extra tilt of a ball in water. While it rolls, sway heads for the rolling speed's share of
// the largest speed (−1..1), moving at most speedScale a second; at rest it returns to 0 by 1 a
// second and snaps to 0 below 0.001. The tilt is sway × dt × pathScale degrees.
struct WaterSway
{
    float sway = 0.0f;
    float swayAngle = 0.0f;

    void step(float rollSpeed, float speedScale, float pathScale, float dt);
};

// How far a balloon hangs below its rest point (drop, in units of 20) and how fast that changes.
struct BalloonDrop
{
    static constexpr float kPull = 10.0f;
    static constexpr float kHardLimit = 15.0f;

    float drop = 15.0f;
    float dropSpeed = 0.0f;

    // cordHover: the pointer is over the balloon; step: cordMouseNow − cordMousePrev.
    void step(bool cordHover, const FPoint& step, float maxDrop, float dt);
};

// The balloon's swing on its cord: a slow sine whose amplitude grows while the pointer is over it
// and fades otherwise.
struct BalloonSwing
{
    float swingClock = 0.0f;
    float swingAmplitude = 0.5f;
    float angle = 0.0f;

    void step(bool cordHover, float rotateTimeScale, float rotateAngle, float dt);
};

} // namespace motion
