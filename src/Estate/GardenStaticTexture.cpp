/*
 * Draws, animates, hit-tests and saves a scene object built around one picture. The constructor
 * reads the picture, the aura and the two effects from XML, and WriteXml puts them back. The flag
 * `appearing` steers both halves of a frame: Update runs either the build effect with the
 * appearance step or the idle effect, and Draw shows either DrawAppearing or the plain picture,
 * then the children and the effects. The glow and blinking helpers draw in the current transform,
 * so the caller must have set the object's place with pushPlace and must undo it with popPlace.
 */
#include "Estate/GardenStaticTexture.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

namespace {

// The "x", "y" of the named child element; (0, 0) without it.
IPoint offsetElement(const rapidxml::xml_node<char>& node, const char* elementName)
{
    return IPoint(node.first_node(elementName));
}

} // namespace

GardenStaticTexture::GardenStaticTexture(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(node, std::move(objectName))
{
    // Without a "texID" the object's own name serves as the id. An empty id skips the lookup and
    // leaves the picture as the base set it.
    texID = Xml::getStringAttribute(&node, "texID", name);
    if (Xml::hasAttribute(&node, "effect")) {
        effect = Xml::getStringAttribute(&node, "effect");
        posEffect = offsetElement(node, "posEffect");
    }
    if (Xml::hasAttribute(&node, "buildEffect")) {
        buildEffect = Xml::getStringAttribute(&node, "buildEffect");
        posBEffect = offsetElement(node, "posBEffect");
    }
    activeObject = Xml::getStringAttribute(&node, "activeObject") == "true";
    if (!texID.empty()) {
        texture = getSceneTexture("#" + texID);
        if (texture)
            texture->setAddressMode(1);
    }
    if (Xml::hasAttribute(&node, "texAuraID")) {
        texAuraID = Xml::getStringAttribute(&node, "texAuraID");
        auraTexture = getSceneTexture("#" + texAuraID);
        posAura = offsetElement(node, "posAura");
    }
    alphaAura = Xml::getFloatAttribute(&node, "alphaAura", 1.0f);
    useAlpha = Xml::getBoolAttribute(&node, "use_alpha", false);
}

// The two running-effect pointers are left at their null defaults: copied ones would point into
// the other object's container. The next Update starts effects for the copy as needed.
GardenStaticTexture::GardenStaticTexture(const GardenStaticTexture& other)
    : GardenObject(other), useAlpha(other.useAlpha), alphaAura(other.alphaAura), time(other.time),
      effect(other.effect), buildEffect(other.buildEffect), posEffect(other.posEffect), posBEffect(other.posBEffect)
{
}

GardenStaticTexture::~GardenStaticTexture() = default;

void GardenStaticTexture::pushPlace()
{
    // The mode is selected before the push because popPlace pops whichever stack is current. Code
    // between the two calls must not leave another matrix mode selected.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

void GardenStaticTexture::popPlace() { Render::device->PopMatrix(); }

void GardenStaticTexture::drawPicture(Render::Texture* picture, const IPoint& at)
{
    picture->DrawAtPoint(at);   // binds it
}

void GardenStaticTexture::Draw()
{
    // This bracket stays open over the children and the effects too, so `alpha` applies to the
    // whole object and not just to its picture.
    if (useAlpha)
        Render::BeginAlpha(alpha);
    if (appearing) {
        DrawAppearing();
    } else if (texture) {
        pushPlace();
        drawPicture(texture, IPoint());
        popPlace();
    }
    for (const auto& child : children)
        child->Draw();
    effects.Draw();
    if (useAlpha)
        Render::EndAlpha();
}

void GardenStaticTexture::DrawAppearing()
{
    pushPlace();
    if (texture) {
        Render::BeginAlpha(alpha);
        drawPicture(texture, IPoint());
        Render::EndAlpha();
    }
    popPlace();
}

void GardenStaticTexture::DrawHighlighted(float sceneTime)
{
    if (triggerState == kTriggerPending)
        return;
    pushPlace();
    DrawStandardGlow(sceneTime);
    popPlace();
}

void GardenStaticTexture::DrawStandardGlow(float sceneTime)
{
    // The two alphas swing in opposite phase. When the cosine is 1 the picture glows at 0.1 and
    // the aura is at 0; when it is -1 the picture's glow is 0 and the aura reaches 0.8 of
    // `alphaAura`.
    DrawGlowAndAura(lerp(0.0f, 1.0f, 0.05f + 0.05f * std::cos(7.0f * sceneTime)),
                    lerp(0.0f, alphaAura, 0.4f - 0.4f * std::cos(7.0f * sceneTime)));
}

void GardenStaticTexture::DrawGlowAndAura(float glowAlpha, float auraAlpha)
{
    Render::device->SetBlendMode(Render::BLEND_ADD);
    if (texture) {
        Render::BeginAlpha(glowAlpha);
        drawPicture(texture, IPoint());
        Render::EndAlpha();
    }
    if (auraTexture) {
        Render::BeginAlpha(auraAlpha);
        drawPicture(auraTexture, posAura);
        Render::EndAlpha();
    }
    // Sets plain alpha blending rather than restoring the earlier mode, so a caller that was using
    // another one has to set it again.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void GardenStaticTexture::DrawBlinking()
{
    pushPlace();
    DrawBlinkingPicture();
    popPlace();
}

void GardenStaticTexture::DrawBlinkingPicture()
{
    // Blinks by the object's own clock, which Update advances; without updates the colour stands
    // still.
    Render::BeginColor(blinkingColour(time));
    if (texture)
        drawPicture(texture, IPoint());
    Render::EndColor();
}

ParticleEffect* GardenStaticTexture::startEffect(const std::string& effectName, const IPoint& offset)
{
    return startEffectAt(effectName, FPoint(x + static_cast<float>(offset.x), y + static_cast<float>(offset.y)));
}

ParticleEffect* GardenStaticTexture::startEffectAt(const std::string& effectName, const FPoint& position)
{
    return StartDecorationEffect(effects, unknownEffects, effectName, position);
}

void GardenStaticTexture::Update(float dt)
{
    GardenObject::Update(dt);
    time += dt;
    // The references stay until the period ends, so that each effect starts once per period; one
    // whose effect has already died is only compared, never touched.
    if (appearing) {
        if (idleEffectRunning) {
            if (effects.IsAlive(idleEffectRunning))
                idleEffectRunning->finished = true;
            // Forgetting the idle effect lets the other branch start a new one after the
            // appearance.
            idleEffectRunning = nullptr;
        }
        // A refused effect name leaves the pointer null, so this is tried again on each update;
        // `unknownEffects` is what keeps those tries from reaching the effect library.
        if (!buildEffectRunning && !buildEffect.empty())
            buildEffectRunning = startEffect(buildEffect, posBEffect);
        UpdateAppearing(dt);
    } else {
        // The build effect plays out on its own.
        buildEffectRunning = nullptr;
        // The update that ends an appearance has already taken the branch above, so the idle
        // effect starts one update later.
        if (!idleEffectRunning && !effect.empty())
            idleEffectRunning = startEffect(effect, posEffect);
    }
}

void GardenStaticTexture::UpdateAppearing(float dt) { StepAppearance(dt, buyTimeScale); }

void GardenStaticTexture::MouseMove(const IPoint& pos) { HoverByAura(*this, pos); }

void HoverByAura(GardenObject& object, const IPoint& pos)
{
    // The qualified call bypasses virtual dispatch. A plain MouseMove would come back here through
    // GardenStaticTexture::MouseMove and recurse without end.
    object.GardenObject::MouseMove(pos);
    Render::Texture* aura = object.auraTexture;
    // The hover state set by the base call stands when there is no aura.
    if (!aura)
        return;
    // Wide sums: an aura far out must not overflow.
    const long long ox = truncatedCoordinate(static_cast<float>(object.posAura.x) + object.x);
    const long long oy = truncatedCoordinate(static_cast<float>(object.posAura.y) + object.y);
    const IRect size = aura->getBitmapRect();
    // The rectangle is tested first, so hitTest gets coordinates inside the picture and the
    // narrowing casts can't overflow. With an aura at x = 100, a mouse at 130 tests column 30.
    object.underMouse = ox < pos.x && pos.x < ox + size.width && oy < pos.y && pos.y < oy + size.height &&
                        aura->hitTest(static_cast<int>(pos.x - ox), static_cast<int>(pos.y - oy));
    // An active object answers for itself: its children's hover doesn't count towards
    // `activeUnderMouse`.
    if (object.activeObject) {
        object.activeUnderMouse = object.underMouse;
        return;
    }
    object.activeUnderMouse = false;
    for (const auto& child : object.children)
        if (child->IsActiveUnderMouse())
            object.activeUnderMouse = true;
}

IRect GardenStaticTexture::GetRect()
{
    const IRect size = texture ? texture->getBitmapRect() : IRect(0, 0, 150, 150);
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), size.width, size.height);
}

void GardenStaticTexture::AcceptMessage(const Message& message)
{
    // texID stays: a later save still writes the id the object was read with.
    if (message.is("SetTexture"))
        texture = getSceneTexture(message.getData());
    GardenObject::AcceptMessage(message);
}

void GardenStaticTexture::Reset(bool appear, float pause)
{
    effects.KillAll();
    // Both pointers go with the effects they pointed to; left set, they would keep Update from
    // starting new ones.
    idleEffectRunning = nullptr;
    buildEffectRunning = nullptr;
    GardenObject::Reset(appear, pause);
    // Set after the base reset, so that 0 is the value that stays. The default DrawAppearing then
    // shows nothing until something raises `alpha`.
    alpha = 0.0f;
}

void GardenStaticTexture::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("texID", texID);
    if (auraTexture) {
        element->SetAttribute("texAuraID", texAuraID);
        WriteOffsetXml(element, "posAura", posAura);
    }
    if (!effect.empty()) {
        element->SetAttribute("effect", effect);
        WriteOffsetXml(element, "posEffect", posEffect);
    }
    if (!buildEffect.empty()) {
        element->SetAttribute("buildEffect", buildEffect);
        WriteOffsetXml(element, "posBEffect", posBEffect);
    }
    // Written only when set, since a missing attribute reads back as false.
    if (useAlpha)
        element->SetAttribute("use_alpha", "true");
    // Written whenever it is not the default, so that a reload keeps it.
    if (alphaAura != 1.0f)
        element->SetAttribute("alphaAura", FloatToString(alphaAura));
}

void GardenStaticTexture::DrawGrowingUp()
{
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    if (texture)
        Render::DrawTextureRevealBottomToTop(texture, FPoint(0.0f, 0.0f), appearProgress, 10.0f);
    popPlace();
}
