#pragma once
// What a scene object that birds perch on (tree leaves, the bird cage) does for them: it is pushed
// when a bird lands on it or leaves it, and it tells where it turns now and by how much, so that a
// bird sitting on it sways with it. The leaves and the cage implement it; any other object named
// by a perch point hosts a bird without reacting.
#include "math/FPoint.h"

class PerchHost
{
public:
    virtual ~PerchHost() = default;
    // A bird of that size (its strength) landed on or left the host at `at`.
    virtual void PushByBird(const FPoint& at, float strength) = 0;
    // The point the host turns about now, in scene units, and its angle in degrees (about z).
    virtual FPoint GetSwayPivot() = 0;
    virtual float GetSwayAngle() = 0;
};
