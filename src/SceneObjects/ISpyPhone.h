#pragma once
// A telephone whose handset rattles while the mouse is over it (type "Phone"): the handset is the
// picture "<textureId>_part", lying at ("posX", "posY") and turning about ("TranslationPointX",
// "TranslationPointY") by the trembling angle (motion::Tremble with "ampMax" and "freq"). A phone
// without its handset or settings is logged and shows its body only, still.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"

class ISpyPhone : public ISpyPurchase
{
public:
    ISpyPhone(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override { over = HitTest(p); }

    const motion::Tremble& getTremble() const { return tremble; }
    bool hasHandset() const { return part != nullptr; }

private:
    Render::Texture* part = nullptr;
    FPoint partPosition;
    bool over = false;
    motion::Tremble tremble;
    float ampMax = 0.0f;
    float freq = 0.0f;
    FPoint pivot;
};
