/*
 * Steps the motion of swinging, spinning and glowing objects one frame at a time. Laws with a
 * memory are small structs that keep their state between calls; a step takes the mouse input, the
 * settings and dt, and leaves an angle, height, scale or brightness to draw. Several turn the
 * input into velocity, add a pull and friction, and apply their limits last. WashCycle splits its
 * step in two: react picks the state, advance then moves it on.
 */
#include "SceneObjects/MotionLaws.h"

#include "math/MathUtils.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {
constexpr float kDegreesToRadians = math::PI / 180.0f;

float randomUnit()
{
    return math::RandomFloat(1.0f);
}
} // namespace

float signOf(float value)
{
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

// --- Push and spring ----------------------------------------------------------------------------

void PushSpring::step(const IPoint& current, bool pushable, float addV, float dt)
{
    if (pushable)
    {
        const float dx = static_cast<float>(current.x - previous.x);
        // A previous coordinate of 0 counts as no earlier position, so the first jump of the mouse
        // pushes nothing.
        const float k = (previous.x == 0 || previous.y == 0) ? 0.0f : addV * dx * dx;
        // The floor of 8 holds until a step is longer than 256, where sqrt(256 × 0.25) reaches 8.
        const float s = std::max(8.0f, std::sqrt(std::fabs(dx) * 0.25f));
        if (std::fabs(velocity) < 2.0f)
        {
            // A negative AddV gives no root: the comparison below fails and nothing is pushed.
            const float f = std::sqrt(k) / 30.0f * s * 0.5f / 25.0f * addV;
            // A stroke of 10 to the right with addV 1 gives f = 10 / 30 × 8 × 0.5 / 25 = 0.053 and
            // adds 0.044 to the velocity. An f of 2 or more is dropped, not capped.
            if (f < 2.0f)
                velocity += (previous.x > current.x ? -f : f) / 1.2f;
        }
    }
    // Stored even when the sign can't be pushed, so entering the area counts one frame's step and
    // not the whole way travelled outside.
    previous = current;
    const float h = std::min(dt, 0.1f);
    angle += 10.0f * velocity * h;
    if (velocity > 0.1f)
        velocity -= 1.5f * h;
    else if (velocity < -0.1f)
        velocity += 1.5f * h;
    // The spring uses the angle just moved, not the one from the start of the step.
    velocity -= 1.3f * angle * h;
    // Both must be small: a sign swinging through the middle has a small angle but keeps its
    // speed. From rest, a push that leaves the velocity under 0.1 is cleared here at once, so weak
    // strokes don't add up.
    if (std::fabs(angle) < 0.1f && std::fabs(velocity) < 0.1f)
    {
        angle = 0.0f;
        velocity = 0.0f;
    }
}

// --- Pendulum -----------------------------------------------------------------------------------

float Pendulum::step(bool over, int mouseStep, const Settings& settings, float dt)
{
    // A frame longer than 0.01 s advances the pendulum by 0.01 s only, so at low frame rates it
    // swings slower instead of overshooting.
    const float h = std::min(dt, 0.01f);
    if (over)
        velocity += static_cast<float>(mouseStep) * settings.addV * h * 1000.0f;
    d += h * velocity * 0.05f * settings.reaction;
    // c comes from the angle of the last step; the 0.01 added to it below keeps some pull where
    // the sine is almost 0.
    const float c = std::sin(std::fabs(angle) * kDegreesToRadians);
    velocity += signOf(-d) * settings.ves * h * 500.0f * (c + 0.01f);
    velocity += signOf(-velocity) * settings.trenie * h * 5.0f;
    if (settings.damped)
        velocity *= 0.997f;
    // At either end the displacement is held and the speed dropped, so the pendulum falls back
    // without a bounce and the angle stays within angleMax.
    if (std::fabs(d) > 1.0f)
    {
        d = signOf(d);
        velocity = 0.0f;
    }
    angle = settings.angleMax * d;
    return h;
}

// --- Trembling ----------------------------------------------------------------------------------

void Tremble::step(bool over, float ampMax, float freq, float dt)
{
    time += dt;
    // The test precedes the growth, so the amplitude can pass ampMax by up to one step of 10 × dt.
    if (over && amplitude < ampMax)
        amplitude += 10.0f * dt;
    else if (!over && amplitude > 0.0f)
        amplitude *= 0.98f; // a frame's decay, not a second's
    angle = std::sin(time * freq) * amplitude;
}

// --- Washing machine ----------------------------------------------------------------------------

namespace {
// The share of a start-up or stop still to run; a duration of 0 or less runs at once (no division
// by it).
float remainingShare(float countdown, float duration)
{
    return duration > 0.0f ? countdown / duration : 0.0f;
}
} // namespace

void WashCycle::react(bool over, const Settings& settings)
{
    // Only a still machine starts: a mouse that returns during a stop has to wait until the stop
    // has ended.
    if (over && state == Still)
    {
        state = Starting;
        startCountdown = settings.timeBegin;
    }
    if (!over && state == Running)
    {
        state = Stopping;
        stopCountdown = settings.timeEnd;
    }
    if (!settings.clock && !over && state == Starting)
    {
        state = Stopping;
        // The stop gets the share of timeEnd that matches the level reached. With timeBegin 2, 1.5
        // s left and timeEnd 4 the level is 0.25 and the stop lasts 1 s; advance then begins from
        // 1 / 4 = 0.25, so the shake doesn't jump.
        stopCountdown = (1.0f - remainingShare(startCountdown, settings.timeBegin)) * settings.timeEnd;
    }
}

void WashCycle::advance(const Settings& settings, float dt)
{
    if (state == Starting && startCountdown >= 0.0f)
    {
        startCountdown -= dt;
        // The last step usually takes the countdown below 0; the max keeps k from passing 1.
        // Amplitude follows its square: halfway through, the shake has half its frequency but a
        // quarter of its size.
        const float k = 1.0f - std::max(0.0f, remainingShare(startCountdown, settings.timeBegin));
        amplitude = settings.ampMax * k * k;
        frequency = settings.freqMax * k;
        if (startCountdown <= 0.0f)
            state = Running;
    }
    if (state == Stopping && stopCountdown >= 0.0f)
    {
        stopCountdown -= dt;
        const float q = std::max(0.0f, remainingShare(stopCountdown, settings.timeEnd));
        amplitude = settings.ampMax * q * q;
        frequency = settings.freqMax * q;
        if (stopCountdown <= 0.0f)
            state = Still;
    }
    // A start-up or stop that ended above falls into these branches in the same call and gets its
    // exact end values.
    if (state == Running)
    {
        amplitude = settings.ampMax;
        frequency = settings.freqMax;
    }
    else if (state == Still)
    {
        amplitude = 0.0f;
        frequency = 0.0f;
    }
    // The phase adds up frequency over time. A sine of time × frequency would jump whenever the
    // frequency changed.
    phase += dt * frequency;
    angle = std::sin(phase) * amplitude;
}

// --- Pump ---------------------------------------------------------------------------------------

void PumpLift::step(bool over, int dy, float addV, float maxHeight, float dt)
{
    const float k = std::min(dt, 0.01f);
    if (over)
        v += static_cast<float>(dy) * addV * k * 200.0f;
    // Gravity is off at the rest height of 0.1, so a piston lying there stays still.
    if (h > 0.1f)
        v -= 80.0f * k;
    h += v * k;
    // The stop sits 0.1 under the limit, clear of this test, and gravity takes over from there.
    if (h >= maxHeight)
    {
        v = 0.0f;
        h = maxHeight - 0.1f;
    }
    if (h <= 0.0f)
    {
        v = 0.0f;
        h = 0.1f;
    }
}

// --- Squash -------------------------------------------------------------------------------------

void Squash::step(bool over, int dy, const Settings& settings, float dt)
{
    const float k = std::min(dt, 0.01f);
    // At a speed of 1 or more, mouse steps count only while addV and v have opposite signs; the
    // direction of dy plays no part in the choice.
    if (over && (std::fabs(v) < 1.0f || settings.addV * v < 0.0f))
        v -= settings.addV * static_cast<float>(dy) * k;
    if (s < 1.0f)
        v += 10.0f * k;
    else if (s > 1.0f)
        v -= 10.0f * k;
    v *= 1.0f - settings.trenie;
    // The distance is taken before the move, so the test below can tell whether the scale is
    // approaching 1.
    const float d0 = std::fabs(s - 1.0f);
    s += v * k;
    // Within 0.05 of the rest scale the speed is cut at least twentyfold, which lets the spring
    // settle instead of shooting past: at a distance of 0.04 a speed of 0.5 becomes 0.02.
    if (std::fabs(s - 1.0f) < d0 && d0 < 0.05f)
        v *= d0;
    if (s >= settings.maxScale)
    {
        v = 0.0f;
        s = settings.maxScale * 0.99f;
    }
    if (s <= settings.minScale)
    {
        v = 0.0f;
        s = settings.minScale * 1.01f;
    }
}

// --- Lamp ---------------------------------------------------------------------------------------

void LampGlow::aimAt(float d2)
{
    lit = d2 < 10000.0f;
    // At a distance of 49.5 the target is 50.5 / 101 = 0.5; right at the lamp it is 100 / 101,
    // just short of 1.
    target = lit ? (100.0f - std::sqrt(d2)) / 101.0f : 0.0f;
}

void LampGlow::stepOnClick(float dt)
{
    if (lit && brightness < 1.0f)
        brightness = std::min(1.0f, brightness + 2.0f * dt);
    else if (!lit && brightness > 0.0f)
        brightness = std::max(0.0f, brightness - dt);
}

void LampGlow::stepOnMove(float dt)
{
    // The step isn't cut at the target, so the brightness settles to within one step of it.
    const float s = 0.5f * dt;
    if (brightness < 1.0f && brightness < target)
        brightness = std::min(1.0f, brightness + s);
    else if (brightness > 0.0f && brightness > target)
        brightness = std::max(0.0f, brightness - s);
}

// --- Globe --------------------------------------------------------------------------------------

void GlobeSpin::step(const IPoint& current, bool over, float dt)
{
    if (over)
    {
        const float dx = static_cast<float>(previous.x - current.x);
        const float dy = static_cast<float>(previous.y - current.y);
        // The length of the whole stroke counts, vertical part included, while its horizontal
        // direction alone picks the sign. A stroke of (3, 4) gives 10; the cap is reached at a
        // length of 10.
        const float m = std::min(20.0f, 2.0f * std::sqrt(dx * dx + dy * dy));
        velocity += previous.x < current.x ? dt * m : -dt * m;
        velocity = std::min(velocity, 1.0f); // no cap to the left
    }
    if (velocity >= 0.0f)
        velocity -= 0.3f * dt;
    else
        velocity += 0.3f * dt;
    previous = current;
    angle += velocity; // degrees a frame
}

// --- Compass ------------------------------------------------------------------------------------

float CompassNeedle::aim(float vx, float vy)
{
    // Straight above or below there is no slope to divide by; a mouse exactly on the centre gives
    // -90.
    if (vx == 0.0f)
        return vy > 0.0f ? 90.0f : -90.0f;
    const float degrees = std::atan(vy / vx) / kDegreesToRadians;
    // atan covers the right half only, so the left half is turned by 180: (-1, 1) gives -45 + 180
    // = 135.
    return vx < 0.0f ? degrees + 180.0f : degrees;
}

void CompassNeedle::step(float vx, float vy, float locTimeScale, float dt)
{
    const float k = std::min(1.0f, std::sqrt(vx * vx + vy * vy) / 100.0f);
    target = aim(vx, vy);
    localTime += dt * locTimeScale;
    const float t = localTime;
    // The wobble grows with the square of the distance up to 100: at 50 it has a quarter of its
    // full size.
    target += k * k * (40.0f * std::sin(10.4f * t + 0.34f * t) + 180.0f * std::sin(0.33f * t) * std::sin(t));
    // Shifting the target by one turn sends the needle the short way round: from 350 to 10 it aims
    // at 370 and turns 20 degrees, not 340 back.
    if (needle - target > 180.0f)
        target += 360.0f;
    if (needle - target < -180.0f)
        target -= 360.0f;
    if (target > needle)
        needle += 360.0f * dt;
    // This test sees the needle already moved, so a step up that passes the target is taken back.
    // With dt 0.01 a needle at 8 and a target of 9 go to 11.6 and back to 8.
    if (target < needle)
        needle -= 360.0f * dt;
}

// --- Propeller ----------------------------------------------------------------------------------

float PropellerSpin::speed(float speed0, float speed1) const
{
    if (level <= 0.0f)
        return speed0;
    if (level >= 1.0f)
        return speed1;
    return speed0 + level * (speed1 - speed0);
}

void PropellerSpin::step(bool over, float speed0, float speed1, float dt)
{
    // Turns at the level of the last step; this step's hovering shows from the next one on.
    angle += dt * speed(speed0, speed1);
    angle = std::fmod(angle, 360.0f); // the turn stays exact however long the level runs
    if (over)
        level = std::min(1.0f, level + dt);
    else
        level = std::max(0.0f, level - 0.25f * dt);
}

// --- Cloud --------------------------------------------------------------------------------------

void CloudOrbit::start(const Settings& settings, float r1, float r2, float r3)
{
    // The first pass may begin anywhere on the orbit, so clouds don't all enter together.
    angle = settings.angleBegin + r1 * (settings.angleEnd - settings.angleBegin);
    height = settings.heightBegin + r2 * (settings.heightEnd - settings.heightBegin);
    speed = (r3 * 1.2f + 0.3f) * settings.scale;
}

bool CloudOrbit::step(const Settings& settings, float dt)
{
    angle += dt * speed;
    if (!(angle > settings.angleEnd))
        return false;
    // Later passes begin up to 30 degrees before angleBegin, so the cloud has to travel that
    // stretch first.
    angle = settings.angleBegin - 30.0f + randomUnit() * 30.0f;
    height = settings.heightBegin + randomUnit() * (settings.heightEnd - settings.heightBegin);
    speed = randomUnit() * 0.7f + 0.6f;
    if (settings.heightDown > 2000.0f)
        speed /= 10.0f;
    return true;
}

// --- Tree ---------------------------------------------------------------------------------------

float treeRowWeight(int row)
{
    const float f = static_cast<float>(row + 1) / 5.0f;
    const float k = f < 0.4f ? 0.4f : (f - 0.4f) / 0.6f;
    // The cosine makes the upper rows take up the turn ever faster: row 3 has k = 2/3 and weight
    // 0.5, row 4 has k = 1 and weight 1.
    return 1.0f - std::cos(math::PI * k / 2.0f);
}

} // namespace motion
