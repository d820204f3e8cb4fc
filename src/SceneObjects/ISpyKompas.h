#pragma once
// A compass (type "Kompas"): its needle ("strelka", centred at "x", "y" of the picture) hunts for
// the mouse, wobbling the more the farther the mouse is (motion::CompassNeedle; "loc_time_scale":
// the wobble's speed). A compass without its needle is logged and shows its picture only.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"

class ISpyKompas : public ISpyPurchase
{
public:
    ISpyKompas(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;

    const motion::CompassNeedle& getNeedle() const { return needle; }
    bool hasNeedle() const { return needleTexture != nullptr; }

private:
    Render::Texture* needleTexture = nullptr;
    motion::CompassNeedle needle;
    float locTimeScale = 1.0f;
    FPoint needleCentre;
    IPoint mouse {0, 0};
};
