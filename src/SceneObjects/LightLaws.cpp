/*
 * Computes where light rays and dust motes sit, how they move and what colour they take, as plain
 * values with no drawing. layFan and placeMote set the elements up; the pose and colour functions
 * derive their results from an element, the time t and the index s and store nothing. s enters the
 * sines as a phase, so neighbours sway and shimmer out of step.
 */
#include "SceneObjects/LightLaws.h"

#include "math/MathUtils.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>

namespace scenelight {

namespace {

float lightUnit()
{
    return math::RandomFloat(1.0f);
}

std::uint8_t channel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

int wholeAlpha(float value)
{
    // Casting a float that is NaN or beyond int's range is undefined, so such values are caught
    // before the cast.
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, -255.0f, 255.0f)) : 0;
}

} // namespace

int ramp(float x, int a, int b)
{
    return math::lerp<int>(a, b, x);
}

// --- Rays ---------------------------------------------------------------------------------------

std::vector<Ray> layFan(const FanSettings& settings)
{
    std::vector<Ray> rays;
    const int count = std::clamp(settings.count, 0, 10000);
    rays.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        Ray ray;
        ray.y = settings.downY + (settings.upY - settings.downY) * std::min(static_cast<float>(i) / 40.0f, 1.0f);
        // With the default settings ray 10 starts at y = 260 + 190 × 0.25 = 307.5 and x = -80, ray
        // 20 at 355 and 0, ray 30 at 402.5 and 80.
        ray.x = ray.y > 400.0f ? 80.0f - settings.downX : ray.y < 340.0f ? -80.0f - settings.downX : -settings.downX;
        ray.angle = settings.addAngle;
        rays.push_back(ray);
    }
    return rays;
}

RayPose rayPose(const Ray& ray, float t, float s, float rayScale, bool mirrored)
{
    RayPose pose;
    pose.dx = ray.x + 5.0f * std::sin(0.3f * t + s);
    pose.dy = ray.y + 4.0f * std::cos(0.4f * t + s);
    const float g = std::cos(3.0f * s + 0.35f * t);
    // The blend factor stays between 0.01 and 0.99, so the length keeps inside its two ends; a
    // larger rayScale lowers both.
    pose.length = lerp(0.5f - rayScale, 1.2f - rayScale, 0.49f * std::cos(0.7f * t + 5.0f * s) + 0.5f);
    pose.width = 0.4f * std::cos(5.0f * s + 0.5f * t) + 0.95f;
    pose.turn = mirrored ? -ray.angle - g : ray.angle + g;
    if (mirrored)
        pose.length = -pose.length;
    return pose;
}

AlphaRange fanAlphaRange(float alphaMin, float alphaMax, bool mirrored)
{
    AlphaRange range {wholeAlpha(alphaMin), wholeAlpha(alphaMax)};
    if (mirrored)
    {
        // The 4 comes off the whole number, after the cast: 3.9 becomes 3, then 0.
        range.low = std::max(range.low - 4, 0);
        range.high = std::max(range.high - 4, 0);
    }
    return range;
}

Color rayColour(float t, float s, const AlphaRange& alpha)
{
    // ramp holds its low end for x below 0, so each of these first three channels rests at its
    // minimum for half its cycle.
    return Color(channel(ramp(std::sin(1.2f * t - 3.0f * s + 3.0f), 232, 255)),
                 channel(ramp(std::sin(0.9f * t - 4.0f * s + 5.0f), 232, 255)),
                 channel(ramp(std::sin(1.1f * t - 5.0f * s + 9.0f), 224, 255)),
                 channel(ramp(0.49f * std::sin(t + s) + 0.5f, alpha.low, alpha.high)));
}

// --- Motes --------------------------------------------------------------------------------------

bool placeMote(Mote& mote, const MaskTest& lit, float scaleMin, float scaleMax)
{
    for (int attempt = 0; attempt < kMoteTries; ++attempt)
    {
        const float x = lightUnit() * 820.0f;
        const float y = lightUnit() * 800.0f;
        // The mote is written only after this test passes; a failed search relies on that to leave
        // it as it was.
        if (!lit(static_cast<int>(x), static_cast<int>(y)))
            continue;
        mote.x = x;
        mote.y = y;
        mote.phase = 0.0f;
        mote.speed = lightUnit() * (0.87f + 0.05f * lightUnit());
        // Both limits must exceed 0.01, or both are dropped for a scale between 0.3 and 0.5.
        mote.scale = scaleMin > 0.01f && scaleMax > 0.01f ? scaleMin + lightUnit() * (scaleMax - scaleMin)
                                                         : 0.3f + lightUnit() * 0.2f;
        mote.peakAlpha = 70 + static_cast<int>(lightUnit() * 30.0f);
        mote.startAngle = lightUnit() * 360.0f;
        mote.endAngle = mote.startAngle + lightUnit() * 60.0f - 30.0f;
        return true;
    }
    return false;
}

float moteDx(const Mote& mote, float t, float s)
{
    return mote.x + 3.0f * std::sin(0.4f * t + s + mote.phase);
}

float moteDy(const Mote& mote, float t, float s)
{
    return mote.y + 3.0f * std::cos(0.7f * t + s + mote.phase);
}

float moteTurn(const Mote& mote)
{
    return lerp(mote.startAngle, mote.endAngle, mote.phase);
}

Color moteColour(const Mote& mote, float t, float s)
{
    // life is 0 at phase 0, 0.5 at 0.25, 1 at 0.5 and 0 again at 1, so a mote appears and vanishes
    // without a jump.
    const float life = 0.5f - 0.5f * std::cos(2.0f * math::PI * mote.phase);
    const float f = (0.049f * std::sin(s + t + 1000.0f * mote.phase) + 0.95f) * life;
    return Color(channel(ramp(std::sin(t - 3.0f * s + 3.0f), 232, 255)),
                 channel(ramp(std::sin(1.1f * t - 4.0f * s + 5.0f), 232, 255)),
                 channel(ramp(std::sin(1.2f * t - 5.0f * s + 9.0f), 128, 255)), channel(ramp(f, 0, mote.peakAlpha)));
}

} // namespace scenelight
