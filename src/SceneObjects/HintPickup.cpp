/*
 * Carries a pickup from the click to the end of its flight. OnClick builds the path, works out the
 * speed and starts the trail, then UpdateFlight picks the work of each frame by findState. Derived
 * classes supply the path's keys and the action on arrival through virtual methods, with landAtEnd
 * and queueForLayer as helpers.
 */
#include "SceneObjects/HintPickup.h"

#include "Core/App/MessageManagerImpl.h"
#include "Effects/ParticleEffect.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "Render/Texture.h"
#include "SceneObjects/ObjectAttributes.h"

#include <algorithm>

HintPickup::HintPickup(rapidxml::xml_node<char>* node, ISpyField* owner, const Kind& kind)
    : ScenePickup(node, owner), kind(kind)
{
}

void HintPickup::readShadeTexture(rapidxml::xml_node<char>* node)
{
    const std::string id = attributeText(attributesOf(node), "textureShade");
    if (!id.empty() && field)
        shadeTexture = field->getTexture(id);
}

bool HintPickup::OnClick(const IPoint& point)
{
    if (!canTake(point))
        return false;
    tellTutorial();
    findState = PickedUp;
    path.Clear();
    const math::Vector3 p0(static_cast<float>(position.x), static_cast<float>(position.y), -200.0f);
    path.addKey(p0);
    // The target is overwritten on each pass, so it ends up as the last key.
    for (const math::Vector3& key : flightKeys(p0))
    {
        path.addKey(key);
        target = key;
    }
    path.CalculateGradient(false);
    const float length = pathLength();
    // With a reach of 600, a path 1200 long gives speed 0.5, a flight of 2 seconds. A path of no
    // length takes the cap, which avoids a division by zero.
    speed = length > 0.0f ? std::min(kind.reach / length, kind.cap) : kind.cap;
    const IPoint centre = GetPosition() + pictureHalf();
    trail = trailEffects.AddEffect(kind.trailEffect);
    if (trail)
    {
        trail->SetPosition(FPoint(centre));
        trail->Reset();
    }
    levelSounds().PlaySample(kind.hitSound, false);
    runFieldEffect(kind.findEffect, centre);
    KillGlitter();
    return true;
}

void HintPickup::UpdateFlight(float dt)
{
    if (findState == PickedUp)
        updatePickUp(dt);
    else if (findState == Flying)
    {
        if (advances())
            progress += speed * dt;
        // Runs after the advance and before the test, so it is also called on the frame in which
        // progress reaches 1.
        beforeArrival();
        if (progress < 1.0f)
        {
            placeInFlight();
            flyAngle = flightAngle();
            if (switchesTrailOff() && trailEnding())
                trailVisible = false;
        }
        else
            arrive();
    }
    else if (findState == FadingInPlace)
        updateFading(dt);
    // Runs in every state, so the trail is still updated when the pickup is not flying.
    updateTrail(dt);
}

void HintPickup::landAtEnd()
{
    // Progress may have overshot 1, so the end is read at exactly 1.
    flyPosition = path.getGlobalFrame(1.0f);
    progress = 0.0f;
    flyAngle = 0.0f;
    findState = Gone;
}

void HintPickup::queueForLayer(const char* publisher)
{
    Message message(publisher);
    message.setTargetLayer("ISpyField");
    Core::MessageManagerImpl::putMessage(message);
}

void HintPickup::DrawPicture()
{
    ISpyItem::DrawPicture();
    if (!shadeTexture)
        return;
    // A quarter of the way through the flight the overlay is drawn at alpha 0.75.
    Render::BeginAlpha(findState == Flying ? 1.0f - progress : 1.0f);
    shadeTexture->DrawAtPoint(IPoint(0, 0));
    Render::EndAlpha();
}
