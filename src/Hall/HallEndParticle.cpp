/*
 * Runs a rocket as a countdown: a message arms it, Update() lets the time run down and calls
 * fire(), and fire() either sets the next random wait or leaves the countdown negative. Sound
 * takes a second path, in which playLaunch() keeps its tone's handle in launchSound and Update()
 * answers the end of that tone with playExplosion(). Arming begins with stop(), so a restart
 * leaves no old effect or count behind.
 */
#include "Hall/HallEndParticle.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/App/Message.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/SceneSounds.h"
#include "Render/ColorStack.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

const char* const kRocketSettings = "AddParameters";

} // namespace

HallEndParticle::HallEndParticle(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
    const rapidxml::xml_node<char>* settings = node.first_node(kRocketSettings);
    if (!settings || !Xml::hasAttribute(settings, "pause") || !Xml::hasAttribute(settings, "needFinish")) {
        inert = true;
        logError("Hall: the rocket \"" + name + "\" has no \"AddParameters\" with \"pause\" and \"needFinish\"; "
                 "it stays still");
        return;
    }
    nameEffect = Xml::getStringAttribute(settings, "nameEffect");
    pause = Xml::getFloatAttribute(settings, "pause");
    needFinish = Xml::getBoolAttribute(settings, "needFinish");
    repCount = Xml::getIntAttribute(settings, "rep_count", 1);
    repUp = Xml::getFloatAttribute(settings, "rep_up", 2.0f);
    repDown = Xml::getFloatAttribute(settings, "rep_down", 1.0f);
    start0 = Xml::getBoolAttribute(settings, "start0", true);
    // The count alone fires nothing: the countdown is still negative until a message arms the
    // rocket.
    shotsLeft = repCount;
}

void HallEndParticle::Draw()
{
    if (inert)
        return;
    Render::BeginAlpha(alpha);
    rocketEffects.Draw();
    Render::EndAlpha();
}

void HallEndParticle::AcceptMessage(const Message& message)
{
    if (inert)
        return;
    if (message.is("Start")) {
        if (!start0)
            arm(repCount);
    } else if (message.is("Start0")) {
        // Zero still gives one shot, because fire() launches before it looks at the count. The
        // count then drops to -1, so no further wait is set, and the shot has no launch tone.
        if (start0)
            arm(0);
    } else if (message.is("Finish")) {
        stop();
    }
}

void HallEndParticle::arm(int shots)
{
    // stop() must come first, since it resets the countdown and the count that are set below.
    stop();
    launchSound = -1;
    countdown = pause;
    shotsLeft = shots;
}

void HallEndParticle::stop()
{
    // The container holds the effect and may already have ended it, so it is asked before the
    // pointer is used.
    if (keptEffect && rocketEffects.IsAlive(keptEffect))
        keptEffect->Finish();
    keptEffect = nullptr;
    rocketEffects.KillAll();
    countdown = -1.0f;
    shotsLeft = 0;
}

void HallEndParticle::Update(float dt)
{
    if (inert)
        return;
    if (countdown >= 0.0f) {
        countdown -= dt;
        // The countdown stays below zero after the last shot, which keeps this from firing again
        // on later updates.
        if (countdown < 0.0f)
            fire();
    }
    // A handle the sound manager no longer holds counts as ended: no rocket waits for ever.
    if (launchSound != -1 && !sceneSounds().IsSamplePlaying(launchSound))
        playExplosion();
}

void HallEndParticle::fire()
{
    ParticleEffect* shot = StartDecorationEffect(rocketEffects, unknownEffects, nameEffect, FPoint(x, y));
    if (needFinish)
        keptEffect = shot;
    else if (shotsLeft > 1)
        playLaunch();
    // With a count of 3, the shots start at 3, 2 and 1: the first two play a launch tone, the
    // third does not, and at 0 no new wait is set.
    --shotsLeft;
    if (shotsLeft > 0)
        countdown = math::RandomFloatRange(repDown, repUp);
}

void HallEndParticle::playLaunch()
{
    const float volume = math::RandomFloatRange(0.7f, 1.0f);
    const int variant = math::RandomIntRange(1, 4);
    SceneSoundSource& sounds = sceneSounds();
    launchSound = sounds.Play("GameFireworkShot" + IntToString(variant), false, volume, false, 1.0f);
    if (launchSound != -1)
        sounds.SetSamplePan(launchSound, Pan());
}

void HallEndParticle::playExplosion()
{
    launchSound = -1;
    // Scales a random value below 32768 to a variant from 1 to 3: 0 gives 1, 16384 gives 1.5 and
    // so 2, 32767 gives 3.
    const int variant = static_cast<int>(static_cast<float>(math::rand()) / 32768.0f * 3.0f) + 1;
    const float volume = 0.7f + static_cast<float>(math::rand()) / 32768.0f * 0.3f;
    SceneSoundSource& sounds = sceneSounds();
    const int explosion = sounds.Play("GameFireworkExplode" + IntToString(variant), false, volume, false, 1.0f);
    if (explosion != -1)
        sounds.SetSamplePan(explosion, Pan());
}

void HallEndParticle::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    TiXmlElement settings(kRocketSettings);
    settings.SetAttribute("nameEffect", nameEffect);
    settings.SetAttribute("pause", FloatToString(pause));
    settings.SetAttribute("needFinish", needFinish ? "1" : "0");
    // The configured count is written, not shotsLeft, so saving in the middle of a show loses no
    // shots.
    settings.SetAttribute("rep_count", repCount);
    settings.SetAttribute("rep_up", FloatToString(repUp));
    settings.SetAttribute("rep_down", FloatToString(repDown));
    settings.SetAttribute("start0", start0 ? "1" : "0");
    element->InsertEndChild(settings);
}
