#pragma once
// The scissor rectangle for a rectangle of the logical screen: logical units with y from the
// bottom become device pixels with y from the top, through the logical screen's place on the back
// buffer (its side or top bars on a display of another aspect, its scale in a stretched window).
// Edges are rounded separately, so rectangles that touch on the logical screen touch on the device.
#include "math/FRect.h"
#include "math/IRect.h"

namespace Render {

// screenWidth × screenHeight: the logical screen; onDevice: where it lies on the back buffer (pixels).
IRect scissorForLogicalRect(const IRect& logical, int screenWidth, int screenHeight, const FRect& onDevice);
// The same on the current device.
IRect ScissorForLogicalRect(const IRect& logical);

} // namespace Render
