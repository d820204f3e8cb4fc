#pragma once
// The tutorial window's frame and its shadow share one cut: the frame picture's borders and sizes.
#include "math/IRect.h"

// Draws the picture bound at stage 0 over rect in nine cells cut as the window frame picture
// "#HintWindow" (left 83, right 35, bottom 74, top 35, its drawn and allocated sizes), so the shadow
// bound in its place lines up with the frame. Nothing without the frame picture.
void DrawNineSlice(const IRect& rect);
