#pragma once
// A findable object whose effect starts again and again (type "TimeEffect"): after "time" seconds,
// give or take up to "deltaTime", a fresh copy of "eff_name" starts at ("x", "y") of the object's
// frame. Finding the object finishes its effects.
#include "SceneObjects/ISpyPurchase.h"

class ISpyTimeEffect : public ISpyPurchase
{
public:
    ISpyTimeEffect(rapidxml::xml_node<char>* node, ISpyField* field);

    void Update(float dt) override;
    void DrawPicture() override;
    void AcceptMessage(const Message& message) override;

    float getCountdown() const { return countdown; }
    ParticleEffect* getCurrentEffect() const { return current; }
    bool isAlive(const ParticleEffect* effect) const { return objectEffects.IsAlive(effect); }

private:
    float nextPause() const;

    EffectsContainer objectEffects;
    ParticleEffect* current = nullptr;
    FPoint effectPosition;
    std::string effectName;
    float countdown = 0.0f;
    float deltaTime = 0.0f;
    float time = 1.0f;
};
