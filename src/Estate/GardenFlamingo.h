#pragma once
// A flamingo ("Flamingo"): drops 600 units from the sky in one second, accelerating, and splashes
// ("Flamingo") where it lands when the appearance ends.
#include "Estate/GardenStaticTexture.h"

class GardenFlamingo : public GardenStaticTexture
{
public:
    GardenFlamingo(const rapidxml::xml_node<char>& node, std::string name);

    void DrawAppearing() override;
    void UpdateAppearing(float dt) override;
    // Pause-taking; a splash still playing is left to play out.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    ParticleEffect* appearEffect = nullptr;   // held by `effects`
};
