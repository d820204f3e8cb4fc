#pragma once
// The strength of a rain comes from scripts: the garden and the hall check it the same way before
// it scales the drops, the loudness and the lightning.
#include <cmath>
#include <string>

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"

// Strengths run from 0 (no rain) to about 1 (a storm); ten times that is more than any scene shows.
constexpr float kStrongestRain = 10.0f;

// False (with a log line) for a strength that is not a number; otherwise keeps it within
// [0, kStrongestRain], logging a strength it had to change.
inline bool acceptRainStrength(const std::string& scene, float& strength)
{
    if (std::isnan(strength)) {
        logError(scene + ": a rain of strength " + FloatToString(strength) + " is no rain; ignored");
        return false;
    }
    if (strength < 0.0f || strength > kStrongestRain) {
        const float kept = strength < 0.0f ? 0.0f : kStrongestRain;
        logError(scene + ": a rain of strength " + FloatToString(strength) + " is out of range (0.." +
                 FloatToString(kStrongestRain) + "); it rains at " + FloatToString(kept));
        strength = kept;
    }
    return true;
}
