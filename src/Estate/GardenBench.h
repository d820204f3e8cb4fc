#pragma once
// A bench ("Bench"): grows up from the ground at speed 0.75 after its pause.
#include "Estate/GardenStaticTexture.h"

class GardenBench : public GardenStaticTexture
{
public:
    using GardenStaticTexture::GardenStaticTexture;

    void DrawAppearing() override { DrawGrowingUp(); }
    void UpdateAppearing(float dt) override { StepAppearance(dt, 0.75f); }
    void Reset(bool appear, float pause) override { ResetTakingPause(appear, pause); }
    void WriteXml(TiXmlElement* element) override;
};
