#pragma once
// The lawn ("Gazone"): when bought, small leaves ("#Listik") fly in from up to 60 units away onto
// the lawn's opaque pixels, overshoot and settle, while the grass fades in as they land. Leaf spots
// are probed in the lawn picture's alpha mask: W × H × 0.013 tries, keeping the opaque ones, so a
// picture without opaque pixels gets no leaves (and its appearance ends after its pause).
#include "Estate/GardenStaticTexture.h"
#include "math/Color.h"
#include "math/SplinePath.h"

#include <vector>

// One flying leaf.
struct GazoneLeaf
{
    Render::Texture* texture = nullptr;   // the resource manager's "#Listik"
    SplinePath<float> pathX;              // x over the progress, three keys
    SplinePath<float> pathY;              // y over the progress, three keys
    SplinePath<float> alphaCurve;         // opacity 0..255, five keys
    SplinePath<float> angleCurve;         // degrees, two keys
    float progress = 0.0f;
    float delay = 0.0f;
    float speed = 0.0f;
    Color colour;
    float scale = 1.0f;
};

class GardenGazone : public GardenStaticTexture
{
public:
    GardenGazone(const rapidxml::xml_node<char>& node, std::string name);

    // The grass at `coverage` and every leaf on its way (turned, scaled and moved as a transform
    // would), relative to the lawn.
    void DrawAppearing() override;
    // The base's glow, with the aura's peak fixed at 0.7 whatever "alphaAura" says; also while a
    // trigger is pending.
    void DrawHighlighted(float time) override;
    // The pause, then every leaf; the appearance ends when the last one has landed.
    void UpdateAppearing(float dt) override;
    // Pause-taking; coverage 0 and new leaves, whether appearing or not.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;
    virtual void GenerateLeaves();

    std::vector<GazoneLeaf> leaves;
    float coverage = 1.0f;
    int leafCount = 50;

private:
    GazoneLeaf makeLeaf(Render::Texture* leafTexture, int px, int py) const;
    void drawLeaf(const GazoneLeaf& leaf) const;
};
