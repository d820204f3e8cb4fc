/*
 * Counts down on scaled time and starts a single decoration effect in the update where the count
 * crosses below zero. The negative count then marks the work as done until "Start" arms it again.
 * "Start", "Finish" and the destructor share one clean-up.
 */
#include "Bonus/CreditsParticle.h"

#include <rapidxml.hpp>

#include "Core/Util/Parse.h"
#include "Estate/DecorationEffects.h"
#include "Xml/Attributes.h"

CreditsParticle::CreditsParticle(const rapidxml::xml_node<char>& node, std::string objectName, float scale)
    : GardenStaticTexture(node, std::move(objectName)), timeScale(scale)
{
    const rapidxml::xml_node<char>* settings = node.first_node("AddParameters");
    nameEffect = Xml::getStringAttribute(settings, "nameEffect");
    pause = Xml::getFloatAttribute(settings, "pause", 0.0f);
    needFinish = ParseBool(Xml::getStringAttribute(settings, "needFinish").c_str());
    countdown = pause;
}

CreditsParticle::~CreditsParticle() { finish(); }

void CreditsParticle::finish()
{
    FinishDecorationEffect(particleEffects, keptEffect);
    particleEffects.KillAll();
}

void CreditsParticle::Update(float dt)
{
    // Below zero the effect has already been started, so later updates do nothing. With a pause of
    // 0 the first update that takes any time off starts it.
    if (countdown < 0.0f)
        return;
    countdown -= timeScale * dt;
    if (countdown >= 0.0f)
        return;
    ParticleEffect* started = StartDecorationEffect(particleEffects, unknownEffects, nameEffect, FPoint(x, y));
    // Without needFinish no pointer is kept, and the container alone knows the effect.
    if (needFinish)
        keptEffect = started;
}

void CreditsParticle::Draw() { particleEffects.Draw(); }

void CreditsParticle::AcceptMessage(const Message& message)
{
    if (message.is("Start")) {
        countdown = pause;
        finish();
    } else if (message.is("Finish")) {
        finish();
    }
}
