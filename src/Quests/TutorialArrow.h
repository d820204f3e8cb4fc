#pragma once
// One arrow of a tutorial step: it points at pos, turned by angle degrees, scaled by size, and shows
// delay seconds after its step became current.
#include "math/IPoint.h"

class TutorialArrow
{
public:
    static constexpr float kDefaultSize = 0.85f;

    TutorialArrow() = default;
    TutorialArrow(float angle, float size, float delay, const IPoint& pos)
        : delay(delay), angle(angle), size(size), pos(pos)
    {
    }

    // The arrow (and its shadow) t seconds after its step became current; nothing before delay.
    void Draw(float t) const;

    float delay = 0.0f;
    float angle = 0.0f;
    float size = kDefaultSize;
    IPoint pos;
};
