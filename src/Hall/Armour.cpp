/*
 * Shows one of two pictures of the armour and runs the timed build between them. triggerState
 * picks the picture, and a buildCountdown other than 0 means that a build is running and hides
 * both. A build starts from the end of the appear clock or from "trigger2", whichever finds the
 * story ready; Update counts it down and finishBuild switches to the second picture.
 */
#include "Hall/Armour.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Effects/ParticleEffect.h"
#include "Estate/SceneTextures.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"

Armour::Armour(const rapidxml::xml_node<char>& node, std::string objectName)
    : TarnelAppearObject(node, &ownEffects, std::move(objectName))
{
    beforeTexID = texID = Xml::getStringAttribute(&node, "texID");
    texture = texID.empty() ? nullptr : getSceneTexture(texID);
    if (Xml::hasAttribute(&node, "texID2")) {
        afterTexID = Xml::getStringAttribute(&node, "texID2");
        afterTexture = getSceneTexture(afterTexID);
    } else {
        logOnce("Armour \"" + name + "\" has no \"texID2\"; it keeps its \"before\" look");
    }
    if (Xml::hasAttribute(&node, "buildEffect")) {
        buildEffect = Xml::getStringAttribute(&node, "buildEffect");
        posBEffect = IPoint(node.first_node("posBEffect"));
    }
}

Render::Texture* Armour::currentLook() const
{
    // Without an "after" name the first picture stays even once the trigger is satisfied. The
    // result can be null, so callers check it.
    if (triggerState == kTriggerPending || afterTexID.empty())
        return texture;
    return afterTexture;
}

void Armour::Draw()
{
    pushPlace();
    if (appearing) {
        DrawAppearing();
    } else if (buildCountdown == 0.0f) {
        if (Render::Texture* look = currentLook())
            look->DrawAtPoint(IPoint());
    }
    ownEffects.Draw();
    popPlace();
}

void Armour::DrawAppearing() { DrawAppearingAfterPause(); }

void Armour::DrawHighlighted(float sceneTime)
{
    if (buildCountdown != 0.0f)
        return;
    drawAura(sceneTime, 1.0f);
    if (Render::Texture* look = currentLook()) {
        pushPlace();
        look->DrawAtPoint(IPoint());
        popPlace();
    }
}

void Armour::StartBuild()
{
    // Zero cannot serve as a running countdown, since it stands for "no build", so the build is
    // finished on the spot.
    if (tPause <= 0.0f) {
        finishBuild();
        return;
    }
    buildCountdown = tPause;
    // With no effect and nothing else in ownEffects, the empty container makes Update end the
    // build at its next check.
    if (buildEffect.empty())
        return;
    if (ParticleEffect* effect = ownEffects.AddEffect(buildEffect)) {
        effect->SetPosition(FPoint(static_cast<float>(posBEffect.x), static_cast<float>(posBEffect.y)));
        effect->Reset();
    }
}

void Armour::finishBuild()
{
    // Set to exactly 0, which the comparisons in Draw, DrawHighlighted and Update rely on; a
    // countdown that has run out is usually a little below it.
    buildCountdown = 0.0f;
    triggerState = kTriggerSatisfied;
    ownEffects.KillAll();
}

void Armour::UpdateAppearing(float dt)
{
    if (!StepAppearClock(dt))
        return;
    if (storyPending())
        buildCountdown = 0.0f;
    else
        StartBuild();
}

void Armour::Update(float dt)
{
    time += dt;
    // This comes before the countdown, so a build started here already loses this step's dt.
    if (appearing)
        UpdateAppearing(dt);
    if (buildCountdown == 0.0f)
        return;
    buildCountdown -= dt;
    // Whichever comes first ends the build: the time running out or the last effect leaving the
    // container.
    if (buildCountdown <= 0.0f || ownEffects.size() == 0)
        finishBuild();
}

void Armour::AcceptMessage(const Message& message)
{
    if (message.is("trigger2")) {
        if (triggerState == kTriggerPending && !storyPending())
            StartBuild();
    } else if (message.is("triggerSet")) {
        reevaluateTrigger();
        // Drops a build under way, so the look that fits the story shows at once.
        buildCountdown = 0.0f;
    } else if (message.is("KeyPress")) {
        nudgeAppearCentre(message);
    }
}

void Armour::Reset(bool appear, float)
{
    appearDelay = buyPause;
    appearProgress = 0.0f;
    if (appear) {
        // Pending again, so the "before" picture returns until the next build has finished.
        restartLayers();
        triggerState = kTriggerPending;
    }
    appearing = appear;
    jinglePlayed = false;
}

void Armour::WriteXml(TiXmlElement* element)
{
    TarnelAppearObject::WriteXml(element);
    element->SetAttribute("texID", beforeTexID);
    element->SetAttribute("texID2", afterTexID);
    if (buildEffect.empty())
        return;
    element->SetAttribute("buildEffect", buildEffect);
    TiXmlElement position("posBEffect");
    position.SetAttribute("x", posBEffect.x);
    position.SetAttribute("y", posBEffect.y);
    element->InsertEndChild(position);
}
