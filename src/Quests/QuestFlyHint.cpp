/*
 * Moves a particle effect along a three-key spline and lets the destructor do the arrival: the
 * burst and, for a chained hint, the next flight.
 */
#include "Quests/QuestFlyHint.h"

#include <memory>

#include "Effects/ParticleEffect.h"
#include "Quests/QuestManager.h"

namespace Quest {

FlyHint::FlyHint(Manager& quest, const FPoint& start, const FPoint& target)
    : start(start), target(target), nextTarget(target), quest(quest)
{
    path.addKey(start);
    // From (745, 20) to (345, 220) the middle key is (545, 170), 50 above the midpoint of the
    // straight line.
    path.addKey(FPoint((start.x + target.x) / 2.0f, (start.y + target.y + 100.0f) / 2.0f));
    path.addKey(target);
    path.CalculateGradient(false);
    effect = quest.AddEffect("QuestHintEffect", start.x, start.y);
}

FlyHint::FlyHint(Manager& quest, const FPoint& start, const FPoint& target, const FPoint& nextTarget)
    : FlyHint(quest, start, target)
{
    this->nextTarget = nextTarget;
    chained = true;
}

FlyHint::~FlyHint()
{
    // The quest's effects may already have dropped the particle effect, so the pointer is used
    // only while they report it alive.
    if (effect && quest.effects.IsAlive(effect))
        effect->Finish();
    if (quest.ended)
        return;
    const FPoint end = Position();
    quest.AddEffect("QuestHintEndEffect", end.x, end.y);
    // This appends to the quest's list from a destructor, so a hint must be taken out of the list
    // before it is destroyed, as updateFlyHints() does.
    if (chained)
        quest.flyHints.push_back(std::make_shared<FlyHint>(quest, target, nextTarget));
}

bool FlyHint::Advance(float dt)
{
    progress += dt;
    if (effect && quest.effects.IsAlive(effect))
        effect->SetPosition(Position());
    return progress >= 1.0f;
}

} // namespace Quest
