#pragma once
// A particle effect of the credits screen. Its countdown starts at "pause" and runs at the object's
// own time scale; when it drops below 0 the effect "nameEffect" starts at the object's place, once.
// With "needFinish" the effect is kept, so that "Finish" can let it die out; "Finish" also removes
// every effect it started, and "Start" arms the countdown again after doing the same.
#include "Estate/GardenStaticTexture.h"

class CreditsParticle : public GardenStaticTexture
{
public:
    CreditsParticle(const rapidxml::xml_node<char>& node, std::string name, float timeScale);
    ~CreditsParticle() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    std::string nameEffect;
    float pause = 0.0f;
    bool needFinish = false;
    float timeScale = 0.0f;
    float countdown = 0.0f;
    ParticleEffect* keptEffect = nullptr;   // held by particleEffects
    EffectsContainer particleEffects;

private:
    void finish();
};
