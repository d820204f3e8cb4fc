/*
 * Builds up a picture in two halves, first an under-construction version and then the finished one
 * over it, and later switches it between plain and lit on messages. UpdateAppearing moves the
 * progress and starts the first effect, while DrawAppearing derives the reveals from that
 * progress, lifts the effects along with them and starts the second one. Effects are drawn in
 * scene coordinates, outside the object's own matrix.
 */
#include "Estate/GardenFront.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Estate/SceneTextures.h"
#include "Render/Draw2D.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

namespace {

// At 0.2 per second the build takes five seconds, 2.5 for each half.
constexpr float kFrontBuildSpeed = 0.2f;
// The building effect starts this long before the pause ends.
constexpr float kFrontEffectLead = 0.3f;

} // namespace

GardenFront::GardenFront(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)), picture(texture)
{
    // The presence of effName decides whether a build picture is looked up at all.
    if (Xml::hasAttribute(&node, "effName")) {
        buildTexture = getSceneTexture("#" + texID + "Build");
        effName = Xml::getStringAttribute(&node, "effName");
        effPos = IPoint(node.first_node("effPos"));
    }
    lightTexture = getSceneTexture("#" + texID + "Light");
    activeObject = false;
}

void GardenFront::Draw()
{
    if (appearing) {
        DrawAppearing();
    } else {
        pushPlace();
        picture.Draw(IPoint());
        popPlace();
    }
    // Drawn even while DrawAppearing returns early for the pause, so an effect started shortly
    // before the pause ends is already visible.
    effects.Draw();
}

void GardenFront::raiseEffect(ParticleEffect* effect, float t)
{
    // The effect may have ended by itself, so it is checked before its x is read.
    if (!effect || !effects.IsAlive(effect))
        return;
    const float height = texture ? static_cast<float>(texture->getBitmapRect().height) : 0.0f;
    // With effPos.y 10 and a height of 200, t = 0.5 gives y + 130; at t = 1 the effect is 50 units
    // above the picture.
    MoveDecorationEffect(effects, effect, FPoint(effect->x, y + lerp(static_cast<float>(effPos.y), height + 50.0f, t)));
}

void GardenFront::DrawAppearing()
{
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    const float f = 2.0f * appearProgress;
    if (f < 1.0f) {
        if (buildTexture)
            Render::DrawTextureRevealBottomToTop(buildTexture, FPoint(0.0f, 0.0f), f, 10.0f);
        raiseEffect(buildEffectRunning, f);
    } else {
        FinishDecorationEffect(effects, buildEffectRunning);
    }
    if (f > 1.0f && f < 2.0f) {
        if (!whiteEffectRunning)
            whiteEffectRunning = startEffect("FrontBuildWhite", effPos);
        else
            raiseEffect(whiteEffectRunning, f - 1.0f);
        if (buildTexture)
            drawPicture(buildTexture, IPoint());
        if (texture)
            Render::DrawTextureRevealBottomToTop(texture, FPoint(0.0f, 0.0f), f - 1.0f, 10.0f);
    }
    popPlace();
}

void GardenFront::Update(float dt)
{
    if (lightTimer > 0.0f) {
        lightTimer -= dt;
        // lightOn is checked again when the timer runs out, so a "SetOff" within the second after
        // "SetOn" cancels the change.
        if (lightTimer <= 0.0f && lightOn)
            picture.SetTexture(lightTexture);
    }
    time += dt;
    if (appearing)
        UpdateAppearing(dt);
    picture.Update(dt);
}

void GardenFront::UpdateAppearing(float dt)
{
    // This stands before the pause check because the effect has to start during the last 0.3 s of
    // the pause. The progress test keeps it out of the second half, where DrawAppearing finishes
    // it.
    if (2.0f * appearProgress < 1.0f && appearDelay < kFrontEffectLead && !buildEffectRunning && !effName.empty())
        buildEffectRunning = startEffect(effName, effPos);
    if (appearDelay > 0.0f) {
        // The frame that uses up the pause adds no progress; the build starts on the next one.
        appearDelay -= dt;
        return;
    }
    appearProgress += kFrontBuildSpeed * dt;
    if (appearProgress > 1.0f) {
        appearProgress = 0.0f;
        appearDelay = 0.0f;
        appearing = false;
        FinishDecorationEffect(effects, buildEffectRunning);
        FinishDecorationEffect(effects, whiteEffectRunning);
    }
}

void GardenFront::AcceptMessage(const Message& message)
{
    if (message.is("SetOn")) {
        lightOn = true;
        lightTimer = 1.0f;
    } else if (message.is("SetOff")) {
        lightOn = false;
        // Turning off takes effect at once, unlike turning on, which waits for the timer in
        // Update.
        picture.SetTexture(texture);
        lightTimer = 0.5f;
    }
}

void GardenFront::Reset(bool appear, float pause)
{
    // A front without a build effect ignores resets and keeps its state.
    if (effName.empty())
        return;
    ResetTakingPause(appear, pause);
}

void GardenFront::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "Front");
    element->SetAttribute("texID", texID);
    // An empty effName is left out, since the constructor would take the attribute's mere presence
    // as a request for the build picture.
    if (!effName.empty()) {
        element->SetAttribute("effName", effName);
        TiXmlElement position("effPos");
        position.SetAttribute("x", effPos.x);
        position.SetAttribute("y", effPos.y);
        element->InsertEndChild(position);
    }
    WriteAuraXml(*this, element);
}
