/*
 * Steps a transition's progress and turns its drawn position into a scale or a shift. Each curve
 * reaches scale 1 and each shift reaches zero at p = 1, so incoming layers end in place.
 */
#include "Core/Screens/ScreenFade.h"

namespace Core {

void ScreenFade::advance(float dt, float transitionTime)
{
    // Only the last branch uses transitionTime: dt 0.1 with a time of 0.5 adds 0.2.
    if (flags == 0)
        progress += 1.0f;
    else if (flags & kSeconds)
        progress += dt;
    else
        progress += dt / transitionTime;
}

float fadeZoomFactor(int flags, float p)
{
    switch (flags & 3)
    {
    case 0: return 2.0f - p;
    case 1: return 0.5f * p + 0.5f;
    case 2: return 3.0f - 2.0f * p;
    default: return 0.7f * p + 0.3f;
    }
}

FPoint fadeSlideOffset(int flags, float p, float width, float height)
{
    // At width 800 and p 0.25, fromRight is 600 and fromLeft -600.
    const float fromRight = width * (1.0f - p);
    const float fromLeft = width * (p - 1.0f);
    const float fromTop = height * (1.0f - p);
    const float fromBottom = height * (p - 1.0f);
    switch (flags & 7)
    {
    case 0: return FPoint(0.0f, fromTop);
    case 1: return FPoint(fromRight, fromTop);
    case 2: return FPoint(fromRight, 0.0f);
    case 3: return FPoint(fromRight, fromBottom);
    case 4: return FPoint(0.0f, fromBottom);
    case 5: return FPoint(fromLeft, fromBottom);
    case 6: return FPoint(fromLeft, 0.0f);
    default: return FPoint(fromLeft, fromTop);
    }
}

} // namespace Core
