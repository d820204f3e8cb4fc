/*
 * Draws one screen rectangle with a texture or an animation frame on each stage, where an entry's
 * index in the list is its stage. Adding an entry or changing the rectangle rewrites the quad and
 * uploads it at once, so Draw has only to bind and draw. Drawing goes through the global device
 * pointer, which must be set by then.
 */
#include "Render/QuadBatch.h"

#include "Render/Animations/Animation.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

namespace Render {

QuadBatch::QuadBatch() = default;

QuadBatch::~QuadBatch() { Clear(); }

void QuadBatch::Clear()
{
    // Texture entries hold a null animation, so the delete does nothing for them.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        delete entry->second;
    entries.clear();
    uvRects.clear();
    // With no device buffer the device is not touched, so clearing a batch that never made one
    // needs no device.
    if (quad.deviceBuffer)
        device->ReleaseVertexBuffer(&quad);
}

void QuadBatch::ClearEntries()
{
    // The quad and its device buffer stay, ready for the next Add.
    entries.clear();
    uvRects.clear();
}

void QuadBatch::Add(Texture* texture, FRect uv)
{
    if (!texture)
        return;
    entries.emplace_back(texture, nullptr);
    if (texture->hasUVScale())
    {
        // The screen rectangle is not used by the mapping.
        FRect unused(0.0f, 10.0f, 0.0f, 10.0f);
        // uv is this call's own copy, rewritten in place before it is stored.
        texture->scaleUVRect(unused, uv);
    }
    uvRects.push_back(uv);
    rebuild();
}

void QuadBatch::Add(Animation* animation, FRect uv)
{
    if (!animation)
        return;
    entries.emplace_back(nullptr, animation);
    uvRects.push_back(uv);
    rebuild();
}

void QuadBatch::setRect(float xStart, float xEnd, float yStart, float yEnd)
{
    rect = FRect(xStart, xEnd, yStart, yEnd);
    rebuild();
}

void QuadBatch::rebuild()
{
    // Without an entry there is no texture rectangle yet: the quad is made with the first entry.
    if (uvRects.empty())
        return;
    const FRect& uv = uvRects.front();
    quad.reserveQuads(1);
    quad.setQuadCorners(0, math::Vector3(rect.xStart, rect.yStart, 0.0f), math::Vector3(rect.xEnd, rect.yStart, 0.0f),
                        math::Vector3(rect.xStart, rect.yEnd, 0.0f), math::Vector3(rect.xEnd, rect.yEnd, 0.0f),
                        Color(255, 255, 255, 255), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    quad.upload(-1);
}

void QuadBatch::Draw()
{
    if (entries.empty())
        return;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].first)
            entries[i].first->Bind(int(i), 0);
        else
            entries[i].second->Bind(int(i), 0);
    }
    device->DrawVertexBuffer(&quad, 0);
}

} // namespace Render
