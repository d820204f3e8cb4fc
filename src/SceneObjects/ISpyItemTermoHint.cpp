/*
 * Sends the thermometer pickup along a path with one fixed target and queues its message on
 * arrival. The click and the flight itself are left to HintPickup.
 */
#include "SceneObjects/ISpyItemTermoHint.h"

#include "Levels/LevelGlobals.h"
#include "Levels/LevelSounds.h"
#include "Quests/TaskTutorial.h"

namespace {
const HintPickup::Kind kTermo {"ShleifPredmet", "ISpyTermoHint_hit", "FindTermo", 1200.0f, 1.5f};
}

ISpyItemTermoHint::ISpyItemTermoHint(rapidxml::xml_node<char>* node, ISpyField* owner) : HintPickup(node, owner, kTermo)
{
    readShadeTexture(node);
    const float f = flightScale;
    setScaleKeys({1.0f, 1.2f, 0.9f, 1.1f, (f + 4.0f) / 5.0f, (f + 3.0f) / 4.0f, (f + 3.0f) / 5.0f, 1.5f * f});
}

void ISpyItemTermoHint::tellTutorial()
{
    if (levelTutorial && isTutorialStep("TrainISpyTermo1"))
        levelTutorial->HideTutorial(false);
}

std::vector<math::Vector3> ISpyItemTermoHint::flightKeys(const math::Vector3&)
{
    // The start point is ignored, since the target is the same from anywhere in the scene.
    return {math::Vector3(-70.0f, 200.0f, -200.0f)};
}

void ISpyItemTermoHint::arrive()
{
    landAtEnd();
    levelSounds().PlaySample("EndTermoHint", false);
    queueForLayer("TermoHint");
    // Reads flyPosition after landAtEnd, so the order matters; a position of (-70, 200) puts the
    // effect at (-60, 210).
    runFieldEffect("TermoEffect", FPoint(flyPosition.x + 10.0f, flyPosition.y + 10.0f).Rounded());
}
