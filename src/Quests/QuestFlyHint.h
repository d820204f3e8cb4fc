#pragma once
// A hint sparkle: flies in one second along a raised arc from where it starts to its target, bursts
// there, and when chained sends a second sparkle on to the next target.
#include "math/FPoint.h"
#include "math/SplinePath.h"

class ParticleEffect;

namespace Quest {

class Manager;

class FlyHint
{
public:
    FlyHint(Manager& quest, const FPoint& start, const FPoint& target);
    FlyHint(Manager& quest, const FPoint& start, const FPoint& target, const FPoint& nextTarget);
    // The burst at the target and the chained flight; neither while the quest ends.
    ~FlyHint();
    FlyHint(const FlyHint&) = delete;
    FlyHint& operator=(const FlyHint&) = delete;

    // One unit of progress per second; true once the flight has arrived.
    bool Advance(float dt);
    FPoint Position() const { return path.getGlobalFrame(progress); }

    SplinePath<FPoint> path;
    FPoint start, target, nextTarget;
    bool chained = false;
    ParticleEffect* effect = nullptr;
    float progress = 0.0f;

private:
    Manager& quest;
};

} // namespace Quest
