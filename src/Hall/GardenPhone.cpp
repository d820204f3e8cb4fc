/*
 * Draws the phone's body with a separate handset picture over it that can ring, fade out and fade
 * back in. Messages set the flags ringing and disappearing, and Update acts on them. One delay
 * serves the ring and the fades alike: while it runs down, neither moves, though the appear clock
 * does. The handset also gives the area that answers the mouse.
 */
#include "Hall/GardenPhone.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Effects/ParticleEffect.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"

namespace {

// The handset's box for the mouse, relative to the phone.
constexpr int kHandsetLeft = 10;
constexpr int kHandsetRight = 37;
constexpr int kHandsetBottom = 40;
constexpr int kHandsetTop = 70;
// Where the ring's effect starts, relative to the handset.
constexpr float kRingEffectX = 9.0f;
constexpr float kRingEffectY = 15.0f;

} // namespace

GardenPhone::GardenPhone(const rapidxml::xml_node<char>& node, std::string objectName)
    : TarnelAppearObject(node, &ownEffects, std::move(objectName))
{
    texID = Xml::getStringAttribute(&node, "texID", name);
    texture = texID.empty() ? nullptr : getSceneTexture(texID);
    overlay = getSceneTexture("Phone");
    activeObject = true;
}

void GardenPhone::drawOverlayPicture()
{
    if (!overlay)
        return;
    if (!ringing) {
        overlay->DrawAtPoint(overlayOffset);
        return;
    }
    // The halves come from the body's picture, not the handset's. They are added in the move and
    // taken off again in the draw, so the handset turns about that point and at rest sits at
    // overlayOffset.
    const IRect body = texture ? texture->getBitmapRect() : IRect(0, 0, 0, 0);
    const int halfW = body.width / 2;
    const int halfH = body.height / 2;
    const float t = ringTime;
    // Shakes by up to 1 unit sideways, 3 units in height and 10 degrees. All three sines are 0 at
    // time 0, so a ring starts from the resting place. The matrix is not restored here but by
    // Draw's popPlace.
    Render::device->Translate(math::Vector3(static_cast<float>(overlayOffset.x + halfW) + std::sin(34.0f * t),
                                            static_cast<float>(overlayOffset.y + halfH) + 3.0f * std::sin(2.0f * t),
                                            0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 10.0f * std::sin(40.0f * t));
    overlay->DrawAtPoint(IPoint(-halfW, -halfH));
}

void GardenPhone::Draw()
{
    if (triggerState == kTriggerPending)
        return;
    pushPlace();
    if (appearing) {
        DrawAppearing();
    } else {
        if (texture)
            texture->DrawAtPoint(IPoint());
        // The fade covers the handset alone; the body keeps its full opacity.
        Render::BeginAlpha(overlayAlpha);
        drawOverlayPicture();
        Render::EndAlpha();
    }
    // While ringing the effects shake with the handset.
    ownEffects.Draw();
    popPlace();
}

void GardenPhone::DrawAppearing() { DrawAppearingAfterPause(); }

void GardenPhone::DrawOverlay() { ringEffects.Draw(); }

void GardenPhone::ring(float dt)
{
    // Once per ring: the flag is cleared when the ring ends, so the next one sounds again and gets
    // a new effect.
    if (!ringSounded) {
        sceneSounds().PlaySample("PhoneDzin", false);
        ringSounded = true;
        ringEffect = ringEffects.AddEffect("PhoneDialog");
        if (ringEffect) {
            // DrawOverlay draws ringEffects without pushPlace, so the phone's own position is
            // added here.
            ringEffect->SetPosition(FPoint(x + static_cast<float>(overlayOffset.x) + kRingEffectX,
                                           y + static_cast<float>(overlayOffset.y) + kRingEffectY));
            ringEffect->Reset();
        }
    }
    ringTime += dt;
    if (ringTime > kRingLength) {
        // A silence as long as the ring follows, with ringTime at 0 so that the handset hangs
        // still.
        delay = kRingLength;
        ringSounded = false;
        ringTime = 0.0f;
    }
}

void GardenPhone::fadeOverlay(float dt)
{
    if (disappearing && overlayAlpha > 0.0f)
        overlayAlpha = std::max(0.0f, overlayAlpha - kOverlayFadeSpeed * dt);
    else if (!disappearing && overlayAlpha < 1.0f)
        overlayAlpha = std::min(1.0f, overlayAlpha + kOverlayFadeSpeed * dt);
}

void GardenPhone::Update(float dt)
{
    time += dt;
    // The step that uses up the delay does nothing more; ring and fade go on from the next one.
    if (delay > 0.0f) {
        delay -= dt;
    } else {
        if (ringing)
            ring(dt);
        fadeOverlay(dt);
    }
    if (appearing)
        UpdateAppearing(dt);
}

void GardenPhone::UpdateAppearing(float dt) { StepAppearClock(dt); }

bool GardenPhone::MouseDown(const IPoint& pos)
{
    GardenObject::MouseDown(pos);
    // The click counts as taken only over the handset.
    return underMouse;
}

void GardenPhone::MouseMove(const IPoint& pos)
{
    const long long px = truncatedCoordinate(x);
    const long long py = truncatedCoordinate(y);
    // The borders are excluded: for a phone at (100, 200) the box covers x 111 to 136 and y 241 to
    // 269.
    underMouse = px + kHandsetLeft < pos.x && pos.x < px + kHandsetRight && py + kHandsetBottom < pos.y &&
                 pos.y < py + kHandsetTop;
    activeUnderMouse = underMouse;
}

void GardenPhone::stopRinging()
{
    ringTime = 0.0f;
    ringing = false;
}

void GardenPhone::AcceptMessage(const Message& message)
{
    // Kept so that the purchase sound plays only if the base's handling of "trigger2" really
    // changed the state.
    const int stateBefore = triggerState;
    TarnelAppearObject::AcceptMessage(message);
    if (message.is("trigger2")) {
        if (triggerState != stateBefore)
            sceneSounds().PlaySample("BuyPhone", false);
    } else if (message.is("SetTexture")) {
        // texID stays as it was, so WriteXml still saves the first picture's name.
        texture = getSceneTexture(message.getData());
    } else if (message.is("StartDisappear")) {
        gameInfo.SetShowHistory("Collector1After");
        gameInfo.SetShowHistory("Collector1Before");
        // Draw shows nothing while the trigger is pending, so without this the handset could not
        // be seen fading.
        triggerState = kTriggerSatisfied;
        // The handset stays fully visible for this long before fadeOverlay starts to lower it.
        delay = MessageFloat(message, "pause");
        disappearing = true;
        overlayAlpha = 1.0f;
        stopRinging();
    } else if (message.is("StartAppear")) {
        // A ringing phone just falls silent; the fade back in is for a handset that was sent away.
        if (ringing) {
            ringing = false;
        } else if (disappearing) {
            delay = MessageFloat(message, "pause");
            overlayAlpha = 0.0f;
            disappearing = false;
            stopRinging();
        }
    } else if (message.is("StartDzin")) {
        ringing = true;
        ringTime = 0.0f;
        ringSounded = false;
        // The first ring waits this long; ringTime is 0 meanwhile, so nothing shakes yet.
        delay = kRingDelay;
    } else if (message.is("EndDzin")) {
        ringing = false;
    }
}

void GardenPhone::WriteXml(TiXmlElement* element)
{
    TarnelAppearObject::WriteXml(element);
    element->SetAttribute("texID", texID);
}
