#include "Shell/Drawing/ThreePartTexture.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Draw2D.h"
#include "Render/Texture.h"

ThreePartTexture::ThreePartTexture(const std::string& textureId, float cap)
    : texture(Core::ResourceManagerImpl::instance().getTexture(textureId, true)), capWidth(cap)
{
    if (!texture)
        return;
    // The picture's own part of its (possibly padded) device texture.
    texture->scaleUVRect(uv, uv);
    SetWidth(static_cast<float>(texture->width) - 2.0f * capWidth);
}

ThreePartTexture::Layout ThreePartTexture::layOut(float bw, float bh, const FRect& uv, float cap, float middle)
{
    Layout parts;
    const float du = uv.xEnd - uv.xStart;
    // Fractions of the picture's own width over its texture range: a padded texture keeps its
    // right cap at the picture's edge, not at the padding's.
    const float capShare = bw > 0.0f ? cap / bw : 0.0f;
    parts.u = {uv.xStart, uv.xStart + capShare * du, uv.xStart + (1.0f - capShare) * du, uv.xEnd};
    parts.v = {uv.yStart, uv.yEnd};
    parts.x = {0.0f, cap, cap + middle, 2.0f * cap + middle};
    parts.y = {0.0f, bh};
    return parts;
}

void ThreePartTexture::SetWidth(float middle)
{
    middleWidth = middle;
    if (texture)
        layout = layOut(static_cast<float>(texture->width), static_cast<float>(texture->height), uv, capWidth, middle);
}

void ThreePartTexture::Draw()
{
    if (!texture)
        return;
    texture->Bind(0);
    for (int part = 0; part < 3; ++part) {
        const float x0 = layout.x[part], x1 = layout.x[part + 1];
        const float y0 = layout.y[0], y1 = layout.y[1];
        Render::DrawQuad(math::Vector3(x0, y0, 0.0f), math::Vector3(x1, y0, 0.0f), math::Vector3(x0, y1, 0.0f),
                         math::Vector3(x1, y1, 0.0f), layout.u[part], layout.u[part + 1], layout.v[0], layout.v[1]);
    }
}
