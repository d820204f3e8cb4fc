#pragma once
// Scene positions are floats; hover boxes and rectangles use them truncated to whole units.
#include <algorithm>
#include <cmath>

// Truncated toward zero (-0.5 gives 0); a position beyond the int range (a scene file may say
// "1e30" or "inf") stops at its ends, NaN at 0.
inline int truncatedCoordinate(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}
