#pragma once
// A bridge ("Bridge"): grows up at speed 0.5; otherwise it shows only through its highlight, the
// scene picture under it being the bridge itself.
#include "Estate/GardenStaticTexture.h"

class GardenBridge : public GardenStaticTexture
{
public:
    using GardenStaticTexture::GardenStaticTexture;

    void Draw() override {}
    void DrawAppearing() override { DrawGrowingUp(); }
    void UpdateAppearing(float dt) override { StepAppearance(dt, 0.5f); }
    void Reset(bool appear, float pause) override { ResetTakingPause(appear, pause); }
    void WriteXml(TiXmlElement* element) override;
};
