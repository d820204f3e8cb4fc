/*
 * Restarts a particle effect at random intervals: Update counts down and starts a copy in
 * objectEffects, which DrawPicture draws over the object's picture and AcceptMessage clears when
 * the object is found.
 */
#include "SceneObjects/ISpyTimeEffect.h"

#include "SceneObjects/ObjectAttributes.h"
#include "math/Random.h"

ISpyTimeEffect::ISpyTimeEffect(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    rapidxml::xml_node<char>* attributes = attributesOf(node);
    effectPosition = attributePoint(attributes);
    effectName = attributeText(attributes, "eff_name");
    time = attributeFloat(attributes, "time", 1.0f);
    deltaTime = attributeFloat(attributes, "deltaTime", 0.0f);
    countdown = nextPause();
}

float ISpyTimeEffect::nextPause() const
{
    // With time 5 and deltaTime 2 the pause lies between 3 and 7 seconds.
    return time + math::RandomFloatRange(-deltaTime, deltaTime);
}

void ISpyTimeEffect::Update(float dt)
{
    // At most one start per update. The new pause replaces the countdown, so any overshoot is
    // dropped, not carried over.
    if (countdown < 0.0f && !effectName.empty())
    {
        current = startEffect(objectEffects, effectName, effectPosition);
        countdown = nextPause();
    }
    countdown -= dt;
    ISpyPurchase::Update(dt);
}

void ISpyTimeEffect::DrawPicture()
{
    ISpyItem::DrawPicture();
    objectEffects.Draw();
}

void ISpyTimeEffect::AcceptMessage(const Message& message)
{
    if (message.is("OnFindISpyItem", objectId))
        objectEffects.KillAll();
    ISpyPurchase::AcceptMessage(message);
}
