/*
 * Reads a fountain from its XML element, draws it, runs its effects and writes it back. Update
 * drives the effects: while appearing is set it keeps the build effect going and hands over to
 * UpdateAppearing, which advances appearProgress towards 1; afterwards it keeps the idle effect
 * going. Draw chooses between the growing and the settled picture by the same flag. The two
 * running pointers double as "already started" marks, so a start is attempted only while the
 * matching pointer is null.
 */
#include "Hall/HallFountain.h"

#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Estate/GardenStaticTexture.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

namespace {

// The basin's reveal: the soft edge of its rising top, in units.
constexpr float kBasinRevealEdge = 30.0f;
// How far from the pointer the four water probes lie.
constexpr int kWaterProbe = 5;

IPoint fountainOffset(const rapidxml::xml_node<char>& node, const char* elementName)
{
    return IPoint(node.first_node(elementName));
}

// Leaves a matrix pushed on the world stack, so each caller has to end with PopMatrix. Everything
// drawn in between uses offsets relative to the fountain.
void pushFountainPlace(float x, float y)
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

} // namespace

HallFountain::HallFountain(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(node, std::move(objectName))
{
    activeObject = Xml::getStringAttribute(&node, "activeObject") == "true";
    if (Xml::hasAttribute(&node, "texAuraID")) {
        texAuraID = Xml::getStringAttribute(&node, "texAuraID");
        // The "#" is added for the lookup only; the member keeps the bare name so that WriteXml
        // returns what was read.
        auraTexture = getSceneTexture("#" + texAuraID);
        posAura = fountainOffset(node, "posAura");
    }
    if (Xml::hasAttribute(&node, "effect")) {
        effect = Xml::getStringAttribute(&node, "effect");
        posEffect = fountainOffset(node, "posEffect");
    }
    if (Xml::hasAttribute(&node, "buildEffect")) {
        buildEffect = Xml::getStringAttribute(&node, "buildEffect");
        posBEffect = fountainOffset(node, "posBEffect");
    }
    // When the basin is not given the constructor stops here with back and water still null, which
    // is why drawing, clicking and GetRect test them first.
    const rapidxml::xml_node<char>* pictures = node.first_node("AddParameters");
    if (!pictures || !Xml::hasAttribute(pictures, "texBack")) {
        logError("Fountain \"" + name + "\" has no \"AddParameters\" with \"texBack\": it shows nothing");
        return;
    }
    texBack = Xml::getStringAttribute(pictures, "texBack");
    back = getSceneTexture("#" + texBack);
    if (Xml::hasAttribute(pictures, "texWater")) {
        texWater = Xml::getStringAttribute(pictures, "texWater");
        water = getSceneTexture("#" + texWater);
    }
    posWater = fountainOffset(*pictures, "posWater");
    posBack = fountainOffset(*pictures, "posBack");
}

HallFountain::~HallFountain() = default;

// --- Effects and time ----------------------------------------------------------------------------------

ParticleEffect* HallFountain::startFountainEffect(const std::string& effectName, const IPoint& offset)
{
    // Effects are drawn after the fountain's matrix is popped, so their position must already
    // include x and y: at (400, 300) an offset of (10, -20) starts the effect at (410, 280).
    return StartDecorationEffect(effects, unknownEffects, effectName,
                                 FPoint(x + static_cast<float>(offset.x), y + static_cast<float>(offset.y)));
}

// Can be called on every update, since a running effect makes it return at once. With effect
// "Spray" it starts "Spray" while the trigger is pending and "Spray_light" in any other trigger
// state.
void HallFountain::StartIdleEffect()
{
    if (idleEffectRunning || effect.empty())
        return;
    idleEffectRunning = startFountainEffect(triggerState == kTriggerPending ? effect : effect + "_light", posEffect);
}

void HallFountain::Update(float dt)
{
    time += dt;
    if (appearing) {
        if (!buildEffectRunning && !buildEffect.empty())
            buildEffectRunning = startFountainEffect(buildEffect, posBEffect);
        UpdateAppearing(dt);
        return;
    }
    StartIdleEffect();
    // The build effect plays out by itself.
    buildEffectRunning = nullptr;
}

// The delay is used up first and progress stands still meanwhile. Then progress grows by
// buyTimeScale per second, so a scale of 0.5 makes the appearance last two seconds. The idle
// effect is held back for the first half and started in the second; StartIdleEffect later finds it
// running and leaves it alone.
void HallFountain::UpdateAppearing(float dt)
{
    if (appearDelay > 0.0f) {
        KillDecorationEffect(effects, idleEffectRunning);
        appearDelay -= dt;
        return;
    }
    appearProgress += dt * buyTimeScale;
    if (appearProgress <= 0.5f)
        KillDecorationEffect(effects, idleEffectRunning);
    else if (!idleEffectRunning && !effect.empty())
        idleEffectRunning = startFountainEffect(effect, posEffect);
    if (appearProgress > 1.0f) {
        // Progress goes back to 0 together with the flag, so that a later appearance starts from
        // the floor again.
        appearProgress = 0.0f;
        appearing = false;
        appearDelay = 0.0f;
    } else if (appearProgress < 0.75f) {
        // The clock is held at 0 until three quarters, the moment the water begins to show in
        // DrawAppearing.
        time = 0.0f;
    }
}

void HallFountain::AcceptMessage(const Message& message)
{
    if (!message.is("trigger2")) {
        GardenObject::AcceptMessage(message);
        return;
    }
    // The release happens once: it needs a pending trigger whose history has been shown, and the
    // state set below shuts out any repeat.
    if (triggerState != kTriggerPending || gameInfo.HistoryWasNotShow(trigger))
        return;
    // The order matters. The state must change first for StartIdleEffect to pick the "_light"
    // variant, and the pointer must be cleared after KillAll, or StartIdleEffect would take the
    // killed effect for a running one.
    triggerState = kTriggerSatisfied;
    effects.KillAll();
    idleEffectRunning = nullptr;
    StartIdleEffect();
}

// --- Drawing -------------------------------------------------------------------------------------------

void HallFountain::drawPictures(float waterLift)
{
    if (back)
        back->DrawAtPoint(posBack);
    if (water) {
        // The water gets its own matrix pair so that the lift does not move the basin or anything
        // drawn later.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(0.0f, waterLift, 0.0f));
        water->DrawAtPoint(posWater);
        Render::device->PopMatrix();
    }
}

void HallFountain::Draw()
{
    if (appearing) {
        DrawAppearing();
    } else {
        pushFountainPlace(x, y);
        drawPictures(0.0f);
        Render::device->PopMatrix();
    }
    effects.Draw();
}

void HallFountain::DrawAppearing()
{
    pushFountainPlace(x, y);
    // q counts quarters of the appearance: 0 to 3 reveals the basin, 3 to 4 brings in the water.
    // At progress 0.375 q is 1.5 and half the basin is revealed; at 0.875 q is 3.5, so the water
    // has alpha 0.5 and is 1.5 units off its resting place.
    const float q = 4.0f * appearProgress;
    if (back) {
        if (q < 3.0f)
            Render::DrawTextureRevealBottomToTop(back, FPoint(static_cast<float>(posBack.x), static_cast<float>(posBack.y)),
                                                 q / 3.0f, kBasinRevealEdge);
        else
            back->DrawAtPoint(posBack);
    }
    if (q > 3.0f && water) {
        const float a = lerp(0.0f, 1.0f, q - 3.0f);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(0.0f, (1.0f - a) * kWaterDrop, 0.0f));
        Render::BeginAlpha(a);
        water->DrawAtPoint(posWater);
        Render::EndAlpha();
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}

void HallFountain::DrawHighlighted(float sceneTime)
{
    pushFountainPlace(x, y);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    // The pictures pulse between alpha 0 and 0.1, the aura below between 0 and 0.8. The cosines
    // have opposite signs, so the aura is brightest when the pictures' glow is gone.
    Render::BeginAlpha(lerp(0.0f, 1.0f, 0.05f + 0.05f * std::cos(7.0f * sceneTime)));
    drawPictures(0.0f);
    Render::EndAlpha();
    if (!texAuraID.empty() && auraTexture) {
        Render::BeginAlpha(lerp(0.0f, 1.0f, 0.4f - 0.4f * std::cos(7.0f * sceneTime)));
        auraTexture->DrawAtPoint(posAura);
        Render::EndAlpha();
    }
    // The blend mode is not part of the matrix stack, so it has to be put back by hand before
    // normal drawing goes on.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void HallFountain::DrawBlinking()
{
    pushFountainPlace(x, y);
    // Blinking runs on the fountain's own clock, unlike the highlight, which takes the scene's
    // time.
    Render::BeginColor(blinkingColour(time));
    drawPictures(0.0f);
    Render::EndColor();
    Render::device->PopMatrix();
}

// --- The pointer ---------------------------------------------------------------------------------------

void HallFountain::MouseMove(const IPoint& pos) { HoverByAura(*this, pos); }

// Relies on underMouse from an earlier pointer move. The pointer is turned into water picture
// coordinates: with posWater (20, 10) and the fountain at (100, 50), a click at (150, 80) becomes
// (30, 20) and the probes are (25, 20), (35, 20), (30, 15) and (30, 25). One miss leaves the click
// unhandled, which keeps clicks near the water's edge from splashing.
bool HallFountain::MouseDown(const IPoint& pos)
{
    if (!underMouse || appearing || !water)
        return false;
    const int wx = truncatedCoordinate(static_cast<float>(posWater.x) + x);
    const int wy = truncatedCoordinate(static_cast<float>(posWater.y) + y);
    const int px = pos.x - wx;
    const int py = pos.y - wy;
    const IPoint probes[] = {{px - kWaterProbe, py}, {px + kWaterProbe, py}, {px, py - kWaterProbe}, {px, py + kWaterProbe}};
    for (const IPoint& probe : probes)
        if (!water->hitTest(probe))
            return false;
    sceneSounds().PlaySample("ClickOnWater", false);
    return true;
}

IRect HallFountain::GetRect()
{
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), back ? back->width : 0, back ? back->height : 0);
}

// Optional parts are written only when their name is set, matching the tests in the constructor.
void HallFountain::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "Fountain");
    if (!effect.empty()) {
        element->SetAttribute("effect", effect);
        WriteOffsetXml(*element, "posEffect", posEffect);
    }
    if (!buildEffect.empty()) {
        element->SetAttribute("buildEffect", buildEffect);
        WriteOffsetXml(*element, "posBEffect", posBEffect);
    }
    if (!texAuraID.empty()) {
        element->SetAttribute("texAuraID", texAuraID);
        WriteOffsetXml(*element, "posAura", posAura);
    }
    TiXmlElement pictures("AddParameters");
    pictures.SetAttribute("texBack", texBack);
    if (!texWater.empty())
        pictures.SetAttribute("texWater", texWater);
    WriteOffsetXml(pictures, "posWater", posWater);
    WriteOffsetXml(pictures, "posBack", posBack);
    // TinyXML inserts a copy, so the local element must be complete before this call.
    element->InsertEndChild(pictures);
}
