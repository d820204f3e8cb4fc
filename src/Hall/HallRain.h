#pragma once
// The rain behind the hall's windows ("HallRain"): one particle effect "HallRain" in a container of
// its own, started two seconds after "Start" or at once on "FastStart", and left to die out on
// "Finish". Its picture is never drawn. The hall's rain (HallRainAndThunder.cpp) sends the messages.
#include "Estate/GardenStaticTexture.h"

class HallRain : public GardenStaticTexture
{
public:
    HallRain(const rapidxml::xml_node<char>& node, std::string name);

    // Only the rain.
    void Draw() override;
    // Only the start delay; children are not updated.
    void Update(float dt) override;
    // "Start", "FastStart" and "Finish"; anything else goes to the base.
    void AcceptMessage(const Message& message) override;

    EffectsContainer rainEffects;
    ParticleEffect* rainEffect = nullptr;   // held by `rainEffects`
    float startDelay = 0.0f;

    static constexpr float kStartDelay = 2.0f;

private:
    void startRainEffect();
    void finishRainEffect();
};
