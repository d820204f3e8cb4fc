#pragma once
// A bright band sweeping across a picture: the picture drawn a second time, additively, as
// vertical strips whose alpha follows a sine bump that moves from the left edge to the right as
// progress grows from 0. With sharpness 10 the band is a fifth of the picture wide and has left
// the right edge at progress 0.6.
namespace Render {
class Texture;
}

void DrawShineSweep(Render::Texture* texture, int strips, float sharpness, float progress, int maxAlpha);

// The alpha of a strip edge at f (0 left, 1 right): 0 where the band has not arrived or has passed.
int ShineSweepEdgeAlpha(float sharpness, float progress, float f, int maxAlpha);
