#pragma once
// A road ("Road"): spreads from its bottom-left corner to full size in the first half of its
// appearance, fading out away from the corner, and fills in its fade in the second half, while a
// building effect ("RoadBuild") runs along the diagonal. Speed 0.4.
#include "Estate/GardenStaticTexture.h"

class GardenRoad : public GardenStaticTexture
{
public:
    GardenRoad(const rapidxml::xml_node<char>& node, std::string name);
    // A building effect still running dies out.
    ~GardenRoad() override;

    // Drawn also while waiting: at progress 0 the quad is empty.
    void DrawAppearing() override;
    void UpdateAppearing(float dt) override;
    void Reset(bool appear, float pause) override { ResetTakingPause(appear, pause); }
    void WriteXml(TiXmlElement* element) override;

    ParticleEffect* appearEffect = nullptr;   // held by `effects`
};
