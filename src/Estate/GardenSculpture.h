#pragma once
// A sculpture ("Sculpture") carved out of a stone block: the block ("#SculptureMonolit") falls from
// 400 units above and bounces with a puff of dust ("MonolitFall", once per appearance), then shrinks
// from its top while the statue shows from its top down, a carving effect ("BuildFontanStatue")
// following the carving line. Always clickable.
#include "Estate/GardenStaticTexture.h"

class GardenSculpture : public GardenStaticTexture
{
public:
    GardenSculpture(const rapidxml::xml_node<char>& node, std::string name);

    void DrawAppearing() override;
    // Speed 0.3; the carving effect dies out when the appearance ends.
    void UpdateAppearing(float dt) override;
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    ParticleEffect* carvingEffect = nullptr;   // "BuildFontanStatue", held by `effects`
    ParticleEffect* fallEffect = nullptr;      // "MonolitFall", held by `effects`
    Render::Texture* monolith = nullptr;       // the resource manager's
    bool fallEffectStarted = false;

private:
    void drawFallingBlock(float h);
    void drawBouncingBlock(float h);
    void drawCarving(float h);
    IRect blockSize() const;
};
