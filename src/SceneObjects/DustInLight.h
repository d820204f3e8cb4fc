#pragma once
// Motes of dust drifting and twinkling in a lit area of the scene (type "DustInLight"). The lit area
// is the mask picture "Mask" (default "LightMask1") laid over the field from its origin; "N" motes
// (default 50) of the picture "Dot" (default "DustLight") each fade in and out over their life and
// are placed anew on the mask. "scaleMin" and "scaleMax", when both are given, set their sizes.
// The object's own picture only takes the mouse; it is never drawn. Its update never advances a
// find, so customers never order it. A mask with no lit pixel places no mote (logged).
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/LightLaws.h"

#include <vector>

class DustInLight : public ISpyPurchase
{
public:
    DustInLight(rapidxml::xml_node<char>* node, ISpyField* field);
    ~DustInLight() override;

    void DrawPicture() override;
    void Update(float dt) override;
    bool CanBeOrdered() const override { return false; }

    const std::vector<scenelight::Mote>& getMotes() const { return motes; }
    // True where the mask lets a mote be (field point, y up).
    bool isLit(int x, int y) const;

private:
    void placeMotes(int count);

    Render::Texture* dotTexture = nullptr;
    Render::Texture* maskTexture = nullptr;
    std::vector<scenelight::Mote> motes;
    float time = 0.0f;
    float scaleMin = 0.0f;
    float scaleMax = 0.0f;
};
