#pragma once
// The second kind of hall wall ("HallWall2"): fades in over the first two thirds of its appearance
// with an additive glow that peaks half-way. Hovered on its picture's opaque pixels.
#include "Estate/GardenStaticTexture.h"

class HallWall2 : public GardenStaticTexture
{
public:
    using GardenStaticTexture::GardenStaticTexture;

    void DrawAppearing() override;
    // Over the picture itself (not an aura); children are not asked.
    void MouseMove(const IPoint& pos) override;
};
