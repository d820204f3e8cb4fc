/*
 * Runs a particle effect from messages and a countdown: a message arms, skips or ends it, and
 * Update starts the effect when the countdown runs out.
 */
#include "Hall/HallRain.h"

#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"

HallRain::HallRain(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
}

void HallRain::Draw() { rainEffects.Draw(); }

void HallRain::startRainEffect()
{
    rainEffect = rainEffects.AddEffect("HallRain");
    if (!rainEffect)
        return;
    rainEffect->SetPosition(FPoint(x, y));
    rainEffect->Reset();
}

void HallRain::finishRainEffect() { FinishDecorationEffect(rainEffects, rainEffect); }

void HallRain::Update(float dt)
{
    // A delay of zero or less means nothing is waiting, so the effect starts once, on the update
    // that crosses zero.
    if (startDelay <= 0.0f)
        return;
    startDelay -= dt;
    if (startDelay <= 0.0f)
        startRainEffect();
}

void HallRain::AcceptMessage(const Message& message)
{
    if (message.is("Start")) {
        // The running effect is ended before startRainEffect overwrites the pointer to it.
        finishRainEffect();
        startDelay = kStartDelay;
    } else if (message.is("FastStart")) {
        finishRainEffect();
        startDelay = 0.0f;
        startRainEffect();
    } else if (message.is("Finish")) {
        finishRainEffect();
    } else {
        GardenStaticTexture::AcceptMessage(message);
    }
}
