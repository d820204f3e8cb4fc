#pragma once
// A scene position as whole units, truncated toward zero (-0.5 gives 0). A position beyond the int
// range (a scene file may say "1e30" or "inf") stops at its ends, NaN at 0.
#include <algorithm>
#include <cmath>

inline int TruncatedScenePosition(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}
