#pragma once
// A pergola ("Pergola"): grows up at speed 0.5 while its effect ("Pergola") rises along its right
// side. The effect starts only while a pause counts down below 0.2 s: with no pause there is none.
#include "Estate/GardenStaticTexture.h"

class GardenPergola : public GardenStaticTexture
{
public:
    GardenPergola(const rapidxml::xml_node<char>& node, std::string name);

    void DrawAppearing() override { DrawGrowingUp(); }
    void UpdateAppearing(float dt) override;
    // Pause-taking; the effect dies out and is forgotten.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    ParticleEffect* appearEffect = nullptr;   // held by `effects`

protected:
    // The growth after the pause at speed 0.5, the effect rising with it and dying out at the end.
    void GrowWithRisingEffect(float dt);
    IRect pictureSize() const;
};
