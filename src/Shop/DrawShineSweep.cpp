/*
 * Draws a band of light that crosses a texture from left to right as progress grows. The picture
 * is cut into vertical strips, ShineSweepEdgeAlpha gives the light at each strip edge, and the
 * vertex colours blend between the edges, so more strips follow the curve more closely.
 */
#include "Shop/DrawShineSweep.h"

#include <cmath>

#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/Color.h"
#include "math/FRect.h"
#include "math/MathUtils.h"

namespace {

// Texture × vertex colour in both colour and alpha (colour and alpha preset 2, "modulate").
constexpr int kShineBindMode = 514;
constexpr int kAdditiveBlend = 2;
constexpr int kAlphaBlend = 0;

} // namespace

int ShineSweepEdgeAlpha(float sharpness, float progress, float f, int maxAlpha)
{
    // An edge at f lights up from progress f / 2 and stays lit for 1 / sharpness. With sharpness 4
    // the left edge is lit from 0 to 0.25 and the right edge from 0.5 to 0.75.
    const float band = math::clamp(0.0f, 1.0f, sharpness * progress - sharpness * 0.5f * f);
    // At band 0 and 1 the sine is 0 (or a hair's breadth off it, as sin of the float pi is): no light.
    if (band <= 0.0f || band >= 1.0f)
        return 0;
    const float s = std::sin(3.1415927f * band);
    if (s <= 0.0f)
        return 0;
    if (s >= 1.0f)
        return maxAlpha;
    // For maxAlpha 200 and band 0.25 the sine is about 0.707, which gives 141.
    return static_cast<int>(static_cast<float>(maxAlpha) * s);
}

void DrawShineSweep(Render::Texture* texture, int strips, float sharpness, float progress, int maxAlpha)
{
    // Rejecting a strip count of 0 also protects the divisions below.
    if (!texture || strips <= 0)
        return;
    texture->Bind(0, kShineBindMode);
    Render::device->SetBlendMode(kAdditiveBlend);
    FRect rect = FRect::fromIRect(texture->getBitmapRect());
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    // The call gets a copy, so the vertices keep using the full bitmap rectangle.
    FRect scaledRect = rect;
    texture->scaleUVRect(scaledRect, uv);
    for (int i = 0; i < strips; ++i) {
        const float f0 = static_cast<float>(i) / static_cast<float>(strips);
        // This equals the next strip's f0, so neighbours share position, texture coordinate and
        // alpha, and no seam shows.
        const float f1 = static_cast<float>(i + 1) / static_cast<float>(strips);
        const float x0 = rect.xStart + (rect.xEnd - rect.xStart) * f0;
        const float x1 = rect.xStart + (rect.xEnd - rect.xStart) * f1;
        const float u0 = uv.xStart + (uv.xEnd - uv.xStart) * f0;
        const float u1 = uv.xStart + (uv.xEnd - uv.xStart) * f1;
        const Color left(255, 255, 255, ShineSweepEdgeAlpha(sharpness, progress, f0, maxAlpha));
        const Color right(255, 255, 255, ShineSweepEdgeAlpha(sharpness, progress, f1, maxAlpha));
        Render::DrawQuadColored(math::Vector3(x0, rect.yStart, 0.0f), math::Vector3(x1, rect.yStart, 0.0f),
                                math::Vector3(x0, rect.yEnd, 0.0f), math::Vector3(x1, rect.yEnd, 0.0f), left, right,
                                left, right, u0, u1, uv.yStart, uv.yEnd);
    }
    Render::device->SetBlendMode(kAlphaBlend);
}
