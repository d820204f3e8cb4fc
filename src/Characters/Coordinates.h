#pragma once
// A character's float position as whole units. Positions come from scene files ("1e30", "nan" are
// read as given), so the truncation stops at the ends of the int range and NaN gives 0.
#include <algorithm>
#include <cmath>

inline int truncatedCoordinate(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}
