/*
 * Draws a wall's fade-in in two passes, plain and additive, and tests the mouse against its
 * picture.
 */
#include "Hall/HallWall2.h"

#include <algorithm>
#include <cmath>

#include "Estate/SceneCoordinates.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

void HallWall2::DrawAppearing()
{
    if (appearDelay > 0.0f || !texture)
        return;
    const IPoint at(truncatedCoordinate(x), truncatedCoordinate(y));
    // Progress 0.4 gives an alpha of 0.6; from two thirds on the min holds it at 1.
    Render::BeginAlpha(std::min(1.0f, 1.5f * appearProgress));
    texture->DrawAtPoint(at);
    Render::EndAlpha();
    Render::device->SetBlendMode(Render::BLEND_ADD);
    // Half a sine wave: no glow at progress 0 and 1, 0.3 at 0.5.
    Render::BeginAlpha(0.3f * std::sin(3.1415927f * appearProgress));
    texture->DrawAtPoint(at);
    Render::EndAlpha();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void HallWall2::MouseMove(const IPoint& pos)
{
    if (!texture)
        return;
    // Wide sums: a wall far out must not overflow.
    const long long ox = truncatedCoordinate(x);
    const long long oy = truncatedCoordinate(y);
    const IRect size = texture->getBitmapRect();
    // The box is tested first, so hitTest gets a point inside the picture and the casts to int
    // cannot overflow.
    underMouse = ox < pos.x && pos.x < ox + size.width && oy < pos.y && pos.y < oy + size.height &&
                 texture->hitTest(static_cast<int>(pos.x - ox), static_cast<int>(pos.y - oy));
    activeUnderMouse = activeObject && underMouse;
}
