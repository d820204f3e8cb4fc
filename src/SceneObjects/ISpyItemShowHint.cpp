/*
 * Gives the show pickup its shrinking flight, its tutorial handling and a final fade. HintPickup's
 * flight uses the keys set here; advances can hold it during a tutorial step. arrive then switches
 * to FadingInPlace, where updateFading reuses progress as a clock until the object is Gone.
 */
#include "SceneObjects/ISpyItemShowHint.h"

#include "Effects/ParticleEffect.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelScreenLink.h"
#include "Quests/TaskTutorial.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

#include <algorithm>

namespace {
const HintPickup::Kind kShow {"ShowHintTrain", "ISpyShowHint_hit", "FindShowHint", 1000.0f, 1.5f};
constexpr float kTutorialHold = 0.05f; // the share of the flight it makes during "TrainISpyHint1"
constexpr float kFadeSpeed = 4.0f;
} // namespace

ISpyItemShowHint::ISpyItemShowHint(rapidxml::xml_node<char>* node, ISpyField* owner) : HintPickup(node, owner, kShow)
{
    flightTilt = math::RandomFloatRange(-10.0f, 10.0f);
    flightScale = iconScale(pictureWidth, pictureHeight);
    // flightScale is the last key, so it has to be computed before this call.
    setScaleKeys({1.0f, 1.2f, 0.9f, 1.1f, flightScale});
}

float ISpyItemShowHint::iconScale(int w, int h)
{
    const int longer = std::max(w, h);
    // An 80 x 40 picture gets 0.25 and a 10 x 5 one grows to 2; an empty picture gets 1, which
    // avoids dividing by zero.
    return longer > 0 ? 20.0f / static_cast<float>(longer) : 1.0f;
}

bool ISpyItemShowHint::RunGlitter(const std::string& effectName)
{
    if (gameInfo.HintWasShowed("TrainISpyHint1"))
        return false;
    return glitterNoControl(effectName);
}

void ISpyItemShowHint::tellTutorial()
{
    // With no step active, the first hint opens at this object and the second is marked as shown;
    // if the second is already the active step, both are marked and the tutorial is hidden.
    if (isTutorialStep("") && !gameInfo.HintWasShowed("TrainISpyHint1"))
    {
        Message show("ShowTutorial", "TrainISpyHint1");
        show.getVariables().setPoint("pos", GetCenter());
        sendToLevelScreen(show);
        gameInfo.ShowHint("TrainISpyHint2");
    }
    else if (isTutorialStep("TrainISpyHint2"))
    {
        gameInfo.ShowHint("TrainISpyHint1");
        gameInfo.ShowHint("TrainISpyHint2");
        if (levelTutorial)
            levelTutorial->HideTutorial(false);
    }
}

std::vector<math::Vector3> ISpyItemShowHint::flightKeys(const math::Vector3&)
{
    const float o = static_cast<float>(ISpyField::getScreenOffsetX());
    // Half the size is taken off so that the picture's centre, not its corner, lands at (776 - o,
    // 18).
    return {math::Vector3(776.0f - o - pictureWidth * 0.5f, 18.0f - pictureHeight * 0.5f, -200.0f)};
}

bool ISpyItemShowHint::advances() const
{
    // Outside that step the flight is free; within it, progress stops growing once it reaches 0.05
    // and resumes when the step changes.
    return !isTutorialStep("TrainISpyHint1") || progress < kTutorialHold;
}

void ISpyItemShowHint::arrive()
{
    flyScale = scaleKeys.getGlobalFrame(1.0f);
    flyPosition = path.getGlobalFrame(1.0f);
    // The trail may have died already, so it is finished only while alive, and the pointer is
    // dropped either way.
    if (trail && trailEffects.IsAlive(trail))
        trail->Finish();
    trail = nullptr;
    // From here progress counts fading seconds, so it must restart from zero.
    progress = 0.0f;
    flyAngle = flightTilt;
    findState = FadingInPlace;
    queueForLayer("ShowHint");
}

void ISpyItemShowHint::updateFading(float dt)
{
    progress += dt;
    // From full alpha this reaches 0 after 0.25 s, though the state lasts until progress reaches
    // 1.
    flyAlpha = std::max(flyAlpha - kFadeSpeed * dt, 0.0f);
    if (progress >= 1.0f)
    {
        findState = Gone;
        progress = 0.0f;
    }
}
