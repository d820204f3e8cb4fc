#pragma once
// Scene positions are floats; hover boxes and rectangles use them truncated to whole units. And the
// editor's blinking of a selected object, which every picture kind shares.
#include <algorithm>
#include <cmath>

#include "math/Color.h"

// Truncated toward zero (-0.5 gives 0); a position beyond the int range (a scene file may say
// "1e30" or "inf") stops at its ends, NaN at 0.
inline int truncatedCoordinate(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

// White at the alpha of the selection's blinking: 0.5 + 0.5·sin(5·time), truncated to a byte. A time
// that is no number (a phase a scene file's speed ran to infinity) blinks at 0 rather than
// converting NaN to a byte.
inline Color blinkingColour(float time)
{
    const float a = 0.5f + 0.5f * std::sin(5.0f * time);
    const unsigned char alphaByte = !(a > 0.0f) ? 0 : a >= 1.0f ? 255 : static_cast<unsigned char>(a * 255.0f);
    return Color(255, 255, 255, alphaByte);
}
