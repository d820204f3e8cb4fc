/*
 * Extends the vertex buffer with an index buffer that joins four vertices per quad into two
 * triangles. reserveQuads writes the indices of all quads in advance, and while that pattern
 * stands, writing a quad touches only vertices; after setIndex or resizeBuffers, each written quad
 * restores its own six indices. upload sends indices only when they changed, then all the
 * vertices. The end of the code keeps one shared buffer for quad batches.
 */
#include "Render/VertexBufferIndexed.h"

#include <algorithm>

using Render::device;

// Quads are four vertices each here whatever the sizing, the indices joining them.
VertexBufferIndexed::VertexBufferIndexed() { quadLayout = true; }

// The index buffer goes here and the vertex buffer in the base destructor, which runs afterwards.
VertexBufferIndexed::~VertexBufferIndexed()
{
    if (deviceIndexBuffer)
        device->ReleaseIndexBuffer(this);
}

// Quad 2 starts at vertex 8 and gets the indices 8, 9, 10, 9, 11, 10. Indices have 16 bits, so the
// last quad they can address is 16383, with vertices 65532 to 65535. Quads beyond the index
// storage are skipped.
void VertexBufferIndexed::writePattern(int quad)
{
    if (quad < 0 || (size_t(quad) + 1) * 6 > indices.size())
        return;
    const auto base = std::uint16_t(quad * 4);
    std::uint16_t* target = &indices[size_t(quad) * 6];
    target[0] = base;
    target[1] = std::uint16_t(base + 1);
    target[2] = std::uint16_t(base + 2);
    target[3] = std::uint16_t(base + 1);
    target[4] = std::uint16_t(base + 3);
    target[5] = std::uint16_t(base + 2);
}

void VertexBufferIndexed::resize(int n)
{
    VertexBuffer::resize(n);
    // The base resize has just cleared this; without it, quads would be written as six vertices
    // and no longer match the indices.
    quadLayout = true;
}

void VertexBufferIndexed::reserveQuads(int quads)
{
    // An index total of 0 asks for the count that suits the vertices: 300 quads give 1200 vertices
    // and 1800 indices.
    resizeBuffers(quads * 4, 0);
    for (int quad = 0; quad < quads; ++quad)
        writePattern(quad);
    // Set after resizeBuffers, which resets the pattern fields.
    patternQuads = std::max(quads, 0);
    indicesDirty = true;
    quadPattern = true;
}

// Reached from the setters through the base class's virtual call, so the indices stay in step
// whichever setter is used.
void VertexBufferIndexed::writeQuad(int i, const Vertex2D corners[4])
{
    if (!quadPattern)
    {
        writePattern(i);
        indicesDirty = true;
    }
    VertexBuffer::writeQuad(i, corners);
}

void VertexBufferIndexed::setQuadColors(int i, const math::Vector3& p0, const math::Vector3& p1,
                                        const math::Vector3& p2, const math::Vector3& p3, const Color& k0,
                                        const Color& k1, const Color& k2, const Color& k3, float u1,
                                        float u2, float v1, float v2)
{
    VertexBuffer::setQuadColors(i, p0, p1, p2, p3, k0, k1, k2, k3, u1, u2, v1, v2);
}

void VertexBufferIndexed::setQuadCorners(int i, const math::Vector3& p0, const math::Vector3& p1,
                                         const math::Vector3& p2, const math::Vector3& p3, const Color& k,
                                         float u1, float u2, float v1, float v2)
{
    VertexBuffer::setQuadCorners(i, p0, p1, p2, p3, k, u1, u2, v1, v2);
}

void VertexBufferIndexed::setQuadRotated(int i, float cx, float cy, float w, float h, float angle,
                                         Color k, float u1, float u2, float v1, float v2)
{
    VertexBuffer::setQuadRotated(i, cx, cy, w, h, angle, k, u1, u2, v1, v2);
}

// Unlike the base form, this uses the full 0..1 range without mapping it onto the bound texture's
// used part.
void VertexBufferIndexed::setQuad(int i, float x, float y, float w, float h, Color k)
{
    setQuadCorners(i, math::Vector3(x, y, 0.0f), math::Vector3(x + w, y, 0.0f), math::Vector3(x, y + h, 0.0f),
                   math::Vector3(x + w, y + h, 0.0f), k, 0.0f, 1.0f, 0.0f, 1.0f);
}

// sx and sy stretch the quad about its centre, and a negative one mirrors it. uv is a copy, so the
// mapping does not reach the caller's rectangle.
void VertexBufferIndexed::setQuadRotatedScaled(int i, float cx, float cy, float w, float h, float sx,
                                               float sy, float angle, Color k, FRect uv)
{
    FRect xy(cx - w * 0.5f, cx + w * 0.5f, cy - h * 0.5f, cy + h * 0.5f);
    device->MapBoundTextureUVRect2(xy, uv);
    math::Vector3 p[4];
    rotatedCorners(cx, cy, w, h, sx, sy, angle, true, p);
    setQuadCorners(i, p[0], p[1], p[2], p[3], k, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

// An index outside the buffer is ignored. The caller uploads afterwards, as dirty is not raised.
void VertexBufferIndexed::setVertex(int i, float x, float y, float z, unsigned colour, float u, float v)
{
    if (i >= 0 && size_t(i) < vertices.size())
        vertices[size_t(i)] = Vertex2D(x, y, z, colour, u, v);
}

void VertexBufferIndexed::setIndex(int i, unsigned short value)
{
    if (i < 0 || size_t(i) >= indices.size())
        return;
    indices[size_t(i)] = value;
    // One index set by hand ends the regular pattern, so uploadIndices goes back to sending
    // indexCount indices.
    quadPattern = false;
    indicesDirty = true;
}

void VertexBufferIndexed::uploadIndices()
{
    if (!indicesDirty)
        return;
    // While the quad pattern stands the whole pattern is sent, whatever the current count: the
    // indices go up only when they change, and a later, larger batch of the same buffer draws
    // with them. The count is put back after.
    const int kept = indexCount;
    // With 300 quads reserved and indexCount at 60 for a batch of ten, 1800 indices are sent and
    // 60 is put back.
    if (quadPattern)
        indexCount = patternQuads * 6;
    device->UploadIndexBuffer(this);
    indexCount = kept;
    indicesDirty = false;
}

// The count is ignored: indices go first if changed, then every vertex.
void VertexBufferIndexed::upload(int)
{
    uploadIndices();
    VertexBuffer::upload(-1);
}

void VertexBufferIndexed::draw(int) { device->DrawVertexBufferIndexed(this); }

void VertexBufferIndexed::resizeBuffers(int vertexTotal, int indexTotal)
{
    vertexCount = std::max(vertexTotal, 0);
    // Four vertices need six indices, hence half the vertices times three: 8 give 12. A negative
    // index total becomes 0, and then the index storage is left as it was.
    indexCount = indexTotal != 0 ? std::max(indexTotal, 0) : vertexCount / 2 * 3;
    vertices.resize(size_t(vertexCount));
    device->CreateVertexBuffer(this, vertexCount);
    if (indexCount > 0)
    {
        indices.resize(size_t(indexCount));
        device->CreateIndexBuffer(this, indexCount);
    }
    patternQuads = 0;
    indicesDirty = true;
    // New storage holds no valid pattern, so until reserveQuads writes one, each quad written
    // fills in its own indices.
    quadPattern = false;
}

// Releases both device buffers before new ones are made. The quad pattern is off afterwards, as
// after any resizeBuffers call.
void VertexBufferIndexed::recreate(int vertexTotal, int indexTotal)
{
    device->ReleaseVertexBuffer(this);
    device->ReleaseIndexBuffer(this);
    resizeBuffers(vertexTotal, indexTotal);
}

namespace Render {

VertexBufferIndexed* quadBatchBuffer()
{
    // Kept for the whole run and never destroyed: its device buffers would outlive the device.
    static VertexBufferIndexed* buffer = new VertexBufferIndexed;
    return buffer;
}

// Needs the device to exist, because reserving creates the device buffers at once. Until this has
// run, the shared buffer has no room and quads written to it are dropped.
void initQuadBatchBuffer() { quadBatchBuffer()->reserveQuads(300); }

} // namespace Render
