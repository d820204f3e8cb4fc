/*
 * Carries a bought object from its purchase to its ordinary look. The constructor turns the
 * object's settings entry into layers; Reset sets the clock, the trigger state and the jingle
 * flag, and StepAppearClock counts the pause down and drives the layers until the progress passes
 * 1. An object whose story entry is still unshown is held back until the message "trigger2" starts
 * it. The layers are drawn around the centre from the settings, while aura, blinking picture and
 * hover test use the object's own place.
 */
#include "Hall/TarnelAppearObject.h"

#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/App/InputState.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "GUI/EffectsContainer.h"
#include "Platform/KeyCodes.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shell/Transitions/JingleController.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/MathUtils.h"

namespace {

// The jingle of an appearance: music lowered to half over 0.7 s, the jingle at once.
constexpr float kAppearJingleFade = 0.7f;
constexpr float kAppearJingleFactor = 0.5f;
constexpr int kAppearRectSize = 200;

// Arrow key codes as "KeyPress" carries them (negative: keys without a typed character).
constexpr int kNudgeDown = -Platform::VirtualKey::Down;
constexpr int kNudgeUp = -Platform::VirtualKey::Up;
constexpr int kNudgeRight = -Platform::VirtualKey::Right;
constexpr int kNudgeLeft = -Platform::VirtualKey::Left;

} // namespace

TarnelAppearObject::TarnelAppearObject(const rapidxml::xml_node<char>& node, EffectsContainer* outer,
                                       std::string objectName)
    : GardenObject(node, std::move(objectName)), outerEffects(outer)
{
    LoadAppearSettings();
    if (Xml::hasAttribute(&node, "texAuraID")) {
        texAuraID = Xml::getStringAttribute(&node, "texAuraID");
        auraTexture = getSceneTexture("#" + texAuraID);
        posAura = IPoint(node.first_node("posAura"));
    }
    activeObject = Xml::getStringAttribute(&node, "activeObject") == "true";
    alphaAura = Xml::getFloatAttribute(&node, "alphaAura", 1.0f);
    buySound = Xml::getStringAttribute(&node, "buy_sound");
}

void TarnelAppearObject::LoadAppearSettings()
{
    Xml::ReadOnlyDocument document;
    if (!document.load(kSettingsFile) || !document.root()) {
        logOnce(std::string("\"") + kSettingsFile + "\" could not be read; bought objects appear without their staging");
        layers.clear();
        return;
    }
    LoadAppearSettings(*document.root());
}

void TarnelAppearObject::LoadAppearSettings(const rapidxml::xml_node<char>& root)
{
    for (const rapidxml::xml_node<char>* entry = root.first_node("Object"); entry; entry = entry->next_sibling("Object")) {
        if (Xml::getStringAttribute(entry, "name") != name)
            continue;
        // The first entry with this name wins, as the return below ends the search. Clearing the
        // layers makes a second load replace them instead of adding to them.
        layers.clear();
        hasAppearEntry = true;
        const IPoint centre(entry->first_node("CenterPos"));
        appearCentre = math::Vector3(static_cast<float>(centre.x), static_cast<float>(centre.y), 0.0f);
        for (const rapidxml::xml_node<char>* layer = entry->first_node("Layer"); layer; layer = layer->next_sibling("Layer")) {
            layers.emplace_back();
            layers.back().Load(*layer, outerEffects, centre, name);
        }
        return;
    }
    logOnce(std::string("\"") + kSettingsFile + "\" has no \"Object\" named \"" + name +
            "\"; it shows its picture when bought");
}

void TarnelAppearObject::restartLayers()
{
    for (AppearLayer& layer : layers)
        layer.Restart();
}

bool TarnelAppearObject::storyPending() const { return !trigger.empty() && gameInfo.HistoryWasNotShow(trigger); }

void TarnelAppearObject::reevaluateTrigger()
{
    if (triggerState != kNoTrigger)
        triggerState = storyPending() ? kTriggerPending : kTriggerSatisfied;
}

void TarnelAppearObject::pushPlace()
{
    // The mode is set first so that the push lands on the world stack. popPlace does not select it
    // again, so drawing in between has to leave the mode at world.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

void TarnelAppearObject::popPlace() { Render::device->PopMatrix(); }

void TarnelAppearObject::Draw() {}

void TarnelAppearObject::DrawAppearing()
{
    // The test is for an entry, not for layers: an entry that lists no Layer draws nothing.
    if (!hasAppearEntry) {
        if (texture)
            texture->DrawAtPoint(IPoint());
        return;
    }
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(appearCentre);
    for (AppearLayer& layer : layers)
        layer.Draw();
    Render::device->PopMatrix();
}

void TarnelAppearObject::drawAura(float sceneTime, float factor)
{
    pushPlace();
    Render::device->SetBlendMode(Render::BLEND_ADD);
    if (auraTexture) {
        // The weight 0.4 - 0.4 * cos swings between 0 and 0.8. With factor 1 the alpha is 0 at
        // time 0, reaches 0.8 after about 0.45 s and is back at 0 after about 0.9 s.
        Render::BeginAlpha(lerp(0.0f, factor, 0.4f - 0.4f * std::cos(7.0f * sceneTime)));
        auraTexture->DrawAtPoint(posAura);
        Render::EndAlpha();
    }
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    popPlace();
}

void TarnelAppearObject::DrawHighlighted(float sceneTime)
{
    if (triggerState == kTriggerPending)
        return;
    drawAura(sceneTime, alphaAura);
}

void TarnelAppearObject::DrawBlinking()
{
    pushPlace();
    Render::BeginColor(blinkingColour(time));
    if (texture)
        texture->DrawAtPoint(IPoint());
    Render::EndColor();
    popPlace();
}

void TarnelAppearObject::Update(float dt)
{
    GardenObject::Update(dt);
    time += dt;
}

void TarnelAppearObject::UpdateAppearing(float dt)
{
    // jinglePlayed starts out true and Reset clears it, so nothing sounds before the first Reset.
    if (!jinglePlayed) {
        jinglePlayed = true;
        if (!buySound.empty())
            StartJingle(buySound, kAppearJingleFade, kAppearJingleFactor, true);
    }
    for (AppearLayer& layer : layers)
        layer.Update(dt);
}

// Advances the appearance by one frame. With a delay of 0.5 and dt 0.2 three calls use up the
// delay (0.3, 0.1, -0.1) and the fourth starts the progress from 0; the overshoot is not carried
// over. A buyTimeScale of 0.5 then needs a little over two seconds to pass 1.
bool TarnelAppearObject::StepAppearClock(float dt)
{
    if (appearDelay > 0.0f) {
        appearDelay -= dt;
        return false;
    }
    appearProgress += dt * buyTimeScale;
    // The qualified name bypasses virtual dispatch, so a kind that calls this clock from its own
    // UpdateAppearing does not recurse into itself.
    TarnelAppearObject::UpdateAppearing(dt);
    if (appearProgress <= 1.0f)
        return false;
    appearing = false;
    appearProgress = 0.0f;
    appearDelay = 0.0f;
    return true;
}

void TarnelAppearObject::DrawAppearingAfterPause()
{
    if (appearDelay <= 0.0f)
        TarnelAppearObject::DrawAppearing();
}

// The picture must not be null. The rectangle is tested first, so hitTest gets offsets from 1 to
// the side less 1 and the narrowing to int loses nothing: with ox 100 and width 50, x from 101 to
// 149 can hit.
bool TarnelAppearObject::pictureUnderMouse(Render::Texture* picture, const IPoint& offset, const IPoint& pos)
{
    // Wide sums: a picture far out must not overflow.
    const long long ox = truncatedCoordinate(static_cast<float>(offset.x) + x);
    const long long oy = truncatedCoordinate(static_cast<float>(offset.y) + y);
    const IRect size = picture->getBitmapRect();
    return ox < pos.x && pos.x < ox + size.width && oy < pos.y && pos.y < oy + size.height &&
           picture->hitTest(static_cast<int>(pos.x - ox), static_cast<int>(pos.y - oy));
}

void TarnelAppearObject::MouseMove(const IPoint& pos)
{
    GardenObject::MouseMove(pos);
    if (!auraTexture)
        return;
    // The aura's pixels decide the hover and overwrite what the base class found.
    underMouse = pictureUnderMouse(auraTexture, posAura, pos);
    if (activeObject)
        activeUnderMouse = underMouse;
}

IRect TarnelAppearObject::GetRect()
{
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), kAppearRectSize, kAppearRectSize);
}

// Load gave the layers the centre from the file and they are not told of a nudge, so what shifts
// is the transform in DrawAppearing. WriteXml does not store the moved centre.
void TarnelAppearObject::nudgeAppearCentre(const Message& message)
{
    if (!gameInfo.getBool("DevMode") || !Core::InputState::isKeyDown(Platform::VirtualKey::Shift))
        return;
    switch (StringToInt(message.getData())) {
    case kNudgeDown:
        appearCentre.y += 1.0f;
        break;
    case kNudgeUp:
        appearCentre.y -= 1.0f;
        break;
    case kNudgeRight:
        appearCentre.x -= 1.0f;
        break;
    case kNudgeLeft:
        appearCentre.x += 1.0f;
        break;
    default:
        break;
    }
}

void TarnelAppearObject::AcceptMessage(const Message& message)
{
    if (message.is("trigger2")) {
        // A held-back appearance starts once the story entry has been shown, with buyPause alone
        // as its delay. The jingle flag is left as it is: the Reset that held the object back
        // cleared it, so the jingle still plays.
        if (triggerState == kTriggerPending && !storyPending()) {
            appearDelay = buyPause;
            appearing = true;
            triggerState = kTriggerSatisfied;
            appearProgress = 0.0f;
            restartLayers();
        } else if (triggerState == kTriggerSatisfied && storyPending()) {
            triggerState = kTriggerPending;
        }
    } else if (message.is("triggerSet")) {
        // Changes the state without starting an appearance; once it has become satisfied,
        // "trigger2" no longer finds a pending object to start.
        reevaluateTrigger();
    } else if (message.is("KeyPress")) {
        nudgeAppearCentre(message);
    }
}

void TarnelAppearObject::Reset(bool appear, float)
{
    appearDelay = tPause + buyPause;
    appearProgress = 0.0f;
    // Without a trigger, or when no appearance is wanted, the trigger state stays as it is. A
    // pending story turns the appearance off and leaves the layers alone, as "trigger2" restarts
    // them when it begins.
    if (triggerState == kNoTrigger || !appear) {
        restartLayers();
    } else if (storyPending()) {
        triggerState = kTriggerPending;
        appear = false;
    } else {
        triggerState = kTriggerSatisfied;
        restartLayers();
    }
    appearing = appear;
    jinglePlayed = false;
}

void TarnelAppearObject::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    if (!buySound.empty())
        element->SetAttribute("buy_sound", buySound);
    if (!auraTexture)
        return;
    element->SetAttribute("alphaAura", FloatToString(alphaAura));
    element->SetAttribute("texAuraID", texAuraID);
    TiXmlElement aura("posAura");
    aura.SetAttribute("x", posAura.x);
    aura.SetAttribute("y", posAura.y);
    element->InsertEndChild(aura);
}
