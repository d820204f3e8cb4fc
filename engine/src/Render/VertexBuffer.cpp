/*
 * Builds textured quads as vertices in memory and hands them to the render device for upload and
 * drawing. The quad setters narrow down to setQuadColors, which forms four corners and passes them
 * to the virtual writeQuad, the one place that knows the buffer's layout. Size the buffer before
 * writing, as quads that do not fit are dropped. The setters do not raise dirty, so a caller that
 * changes quads after an upload must upload again.
 */
#include "Render/VertexBuffer.h"

#include "math/FRect.h"

#include <algorithm>
#include <cmath>

using Render::device;

namespace {

Vertex2D vertexAt(const math::Vector3& p, uint32_t colour, float u, float v)
{
    return Vertex2D(p.x, p.y, p.z, colour, u, v);
}

} // namespace

VertexBuffer::VertexBuffer() = default;

// The device buffer is deliberately not copied: the new object starts without one and makes its
// own, so the two destructors never release the same buffer.
VertexBuffer::VertexBuffer(const VertexBuffer& other)
    : dirty(other.dirty), vertexCount(other.vertexCount), vertices(other.vertices), quadLayout(other.quadLayout)
{
    if (other.deviceBuffer)
    {
        device->CreateVertexBuffer(this, vertexCount);
        device->UploadVertexBuffer(this, -1);
    }
}

VertexBuffer::~VertexBuffer()
{
    if (deviceBuffer)
        device->ReleaseVertexBuffer(this);
}

// A negative n counts as 0. Quads written after this take six vertices each, because the quad
// layout is switched off.
void VertexBuffer::resize(int n)
{
    vertexCount = std::max(n, 0);
    vertices.resize(size_t(vertexCount));
    quadLayout = false;
    device->CreateVertexBuffer(this, vertexCount);
}

void VertexBuffer::reserveQuads(int quads)
{
    resize(std::max(quads, 0) * 4);
    // Must follow resize, which clears the flag.
    quadLayout = true;
}

// The sign is tested before the cast, since a negative i would turn into a huge index. With 12
// vertices, quads 0 to 2 fit at four vertices each, but only 0 and 1 at six.
bool VertexBuffer::quadFits(int i, int verticesPerQuad) const
{
    // Quads outside the buffer are not written.
    return i >= 0 && (size_t(i) + 1) * size_t(verticesPerQuad) <= vertices.size();
}

void VertexBuffer::writeQuad(int i, const Vertex2D corners[4])
{
    if (quadLayout)
    {
        if (quadFits(i, 4))
            std::copy(corners, corners + 4, vertices.begin() + std::ptrdiff_t(i) * 4);
        return;
    }
    if (!quadFits(i, 6))
        return;
    // Without indices the two triangles must repeat their shared corners, c1 and c2.
    Vertex2D* target = &vertices[size_t(i) * 6];
    target[0] = corners[0];
    target[1] = corners[1];
    target[2] = corners[2];
    target[3] = corners[1];
    target[4] = corners[2];
    target[5] = corners[3];
}

// u1 and u2 belong to the left and right corners, v1 and v2 to the bottom and top ones.
void VertexBuffer::setQuadColors(int i, const math::Vector3& p0, const math::Vector3& p1,
                                 const math::Vector3& p2, const math::Vector3& p3, const Color& k0,
                                 const Color& k1, const Color& k2, const Color& k3, float u1, float u2,
                                 float v1, float v2)
{
    const Vertex2D corners[4] = {vertexAt(p0, k0.toARGB(), u1, v1), vertexAt(p1, k1.toARGB(), u2, v1),
                                 vertexAt(p2, k2.toARGB(), u1, v2), vertexAt(p3, k3.toARGB(), u2, v2)};
    writeQuad(i, corners);
}

void VertexBuffer::setQuadCorners(int i, const math::Vector3& p0, const math::Vector3& p1,
                                  const math::Vector3& p2, const math::Vector3& p3, const Color& k,
                                  float u1, float u2, float v1, float v2)
{
    setQuadColors(i, p0, p1, p2, p3, k, k, k, k, u1, u2, v1, v2);
}

// Offsets from the centre are scaled first and then turned, so the scale follows the rectangle's
// own axes. For a 4 × 2 rectangle at the origin and a quarter turn, corner (-2, -1) goes to (1,
// -2). With computeTurn false, angle is ignored.
void VertexBuffer::rotatedCorners(float cx, float cy, float w, float h, float sx, float sy, float angle,
                                  bool computeTurn, math::Vector3 out[4])
{
    const float c = computeTurn ? std::cos(angle) : 1.0f;
    const float s = computeTurn ? std::sin(angle) : 0.0f;
    const float xs[4] = {cx - w * 0.5f, cx + w * 0.5f, cx - w * 0.5f, cx + w * 0.5f};
    const float ys[4] = {cy - h * 0.5f, cy - h * 0.5f, cy + h * 0.5f, cy + h * 0.5f};
    for (int k = 0; k < 4; ++k)
    {
        const float dx = (xs[k] - cx) * sx, dy = (ys[k] - cy) * sy;
        out[k] = math::Vector3(cx + dx * c - dy * s, cy + dx * s + dy * c, 0.0f);
    }
}

void VertexBuffer::setQuadRotated(int i, float cx, float cy, float w, float h, float angle, Color k,
                                  float u1, float u2, float v1, float v2)
{
    FRect xy(cx - w * 0.5f, cx + w * 0.5f, cy - h * 0.5f, cy + h * 0.5f);
    FRect uv(u1, u2, v1, v2);
    // The mapping depends on the texture bound at this moment, so the caller binds it before
    // writing quads. Only uv is used afterwards; the corners come from the arguments.
    device->MapBoundTextureUVRect2(xy, uv);
    math::Vector3 p[4];
    rotatedCorners(cx, cy, w, h, 1.0f, 1.0f, angle, angle != 0.0f, p);
    setQuadCorners(i, p[0], p[1], p[2], p[3], k, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void VertexBuffer::setQuadRotatedFull(int i, float cx, float cy, float w, float h, float angle, Color k)
{
    setQuadRotated(i, cx, cy, w, h, angle, k, 0.0f, 1.0f, 0.0f, 1.0f);
}

void VertexBuffer::setQuad(int i, float x, float y, float w, float h, Color k)
{
    FRect xy(x, x + w, y, y + h);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    device->MapBoundTextureUVRect2(xy, uv);
    setQuadCorners(i, math::Vector3(x, y, 0.0f), math::Vector3(x + w, y, 0.0f), math::Vector3(x, y + h, 0.0f),
                   math::Vector3(x + w, y + h, 0.0f), k, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void VertexBuffer::upload(int count)
{
    device->UploadVertexBuffer(this, count);
    dirty = false;
}

// Clamped before the cast, as -1 would otherwise become a huge unsigned count.
void VertexBuffer::draw(int count) { device->DrawVertexBuffer(this, unsigned(std::max(count, 0))); }

void VertexBuffer::UploadAll() { device->UploadVertexBuffer(this, -1); }

// source must hold at least as many vertices as this buffer; null leaves the contents unchanged.
void VertexBuffer::setVertices(const Vertex2D* source)
{
    if (source)
        std::copy(source, source + vertices.size(), vertices.begin());
}

void VertexBuffer::drawFaded()
{
    const uint32_t alpha = device->GetColorARGB() >> 24;
    if (alpha == 255)
    {
        // At full alpha the stored colours are right as they are, so the upload is skipped unless
        // something changed.
        if (dirty)
            upload(-1);
        draw(-1);
        return;
    }
    const std::vector<Vertex2D> kept = vertices;
    for (Vertex2D& vertex : vertices)
    {
        // Integer product of two 0..255 alphas, rounded down: 128 with 128 gives 16384 / 255 = 64.
        // The colour bits are kept below.
        const uint32_t faded = (vertex.color >> 24) * alpha / 255;
        vertex.color = (vertex.color & 0xFFFFFFu) | (faded << 24);
    }
    upload(-1);
    draw(-1);
    vertices = kept;
    // Memory has its own alphas back but the device still holds the faded ones, so the next draw
    // at full alpha has to upload again.
    dirty = true;
}
