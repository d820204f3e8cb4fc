/*
 * Supplies the photo pickup's own steps to the flight that HintPickup runs. The constructor sets
 * the scale keys, flightKeys and flightAngle shape the path, and beforeArrival and arrive act at
 * its end. afterEffectSent links a click to a single flash.
 */
#include "SceneObjects/ISpyItemPhotoHint.h"

#include "Levels/ISpyField.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelSounds.h"
#include "Quests/TaskTutorial.h"
#include "math/MathUtils.h"

#include <cmath>

namespace {
const HintPickup::Kind kPhoto {"ShleifPredmet", "ISpyPhotoHint_hit", "FindPhotoHint", 1000.0f, 1.2f};
constexpr float kAfterEffectLead = 0.6f; // seconds before arrival
}

ISpyItemPhotoHint::ISpyItemPhotoHint(rapidxml::xml_node<char>* node, ISpyField* owner) : HintPickup(node, owner, kPhoto)
{
    readShadeTexture(node);
    // The later keys blend towards the final scale: f = 0.5 gives 0.9, 0.875, 0.875 and finally
    // 0.75.
    const float f = flightScale;
    setScaleKeys({1.0f, 1.2f, 0.9f, 1.1f, (f + 4.0f) / 5.0f, (f + 3.0f) / 4.0f, (f + 3.0f) / 4.0f, 1.5f * f});
}

bool ISpyItemPhotoHint::OnClick(const IPoint& point)
{
    if (!HintPickup::OnClick(point))
        return false;
    // Cleared only for an accepted click, so a refused one cannot make the flash repeat.
    afterEffectSent = false;
    return true;
}

void ISpyItemPhotoHint::tellTutorial()
{
    if (levelTutorial && isTutorialStep("TrainISpyPhoto1"))
        levelTutorial->HideTutorial(false);
}

std::vector<math::Vector3> ISpyItemPhotoHint::flightKeys(const math::Vector3& p0)
{
    const math::Vector3 t((800.0f - ISpyField::getScreenOffsetX()) * 0.5f, 300.0f, -200.0f);
    // Three quarters of the way to the target: from x 0 to 400 this key is at 300.
    const math::Vector3 nearEnd(t.x - (t.x - p0.x) * 0.25f, t.y - (t.y - p0.y) * 0.25f, -200.0f);
    return {nearEnd, t};
}

float ISpyItemPhotoHint::flightAngle() const
{
    // The sine is zero at both ends, so the flight starts and ends at flightTilt, with 60 degrees
    // added halfway.
    return 60.0f * std::sin(math::PI * progress) + flightTilt;
}

void ISpyItemPhotoHint::beforeArrival()
{
    // Converts seconds to a share of the flight: at speed 0.5 the flash goes once progress passes
    // 0.7.
    if (afterEffectSent || !(progress > 1.0f - kAfterEffectLead * speed))
        return;
    afterEffectSent = true;
    const math::Vector3 end = path.getGlobalFrame(1.0f);
    runFieldEffect("PhotoHintAfter", FPoint(end.x, end.y).Rounded() + pictureHalf());
}

void ISpyItemPhotoHint::arrive()
{
    landAtEnd();
    levelSounds().PlaySample("ISpyPhotoHint", false);
    if (levelTutorial && isTutorialStep("TrainISpyPhoto1"))
        levelTutorial->SetHoldAfterHide(false);
    queueForLayer("PhotoHint");
}
