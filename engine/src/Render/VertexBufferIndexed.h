#pragma once
// Quads as four vertices and six 16-bit indices each: quad i is vertices 4i..4i+3 (c0, c1, c2, c3)
// and indices 4i, 4i+1, 4i+2, 4i+1, 4i+3, 4i+2. reserveQuads writes this pattern once, so that
// quads written every frame touch vertices only and only the used part of the pattern is sent.
#include "Render/VertexBuffer.h"
#include "math/FRect.h"

#include <cstdint>

class VertexBufferIndexed : public VertexBuffer
{
public:
    VertexBufferIndexed();
    VertexBufferIndexed(const VertexBufferIndexed&) = delete;
    ~VertexBufferIndexed() override;

    // Vertices only, as for any buffer; its quads stay four vertices each.
    void resize(int n) override;
    void reserveQuads(int quads) override;
    void setQuadColors(int i, const math::Vector3& p0, const math::Vector3& p1,
                       const math::Vector3& p2, const math::Vector3& p3, const Color& k0,
                       const Color& k1, const Color& k2, const Color& k3, float u1, float u2,
                       float v1, float v2) override;
    void setQuadCorners(int i, const math::Vector3& p0, const math::Vector3& p1,
                        const math::Vector3& p2, const math::Vector3& p3, const Color& k, float u1,
                        float u2, float v1, float v2) override;
    void setQuadRotated(int i, float cx, float cy, float w, float h, float angle, Color k, float u1,
                        float u2, float v1, float v2) override;
    // The texture rectangle (0, 1, 0, 1) as given, not mapped onto the bound texture.
    void setQuad(int i, float x, float y, float w, float h, Color k) override;
    // Indices when changed (only the pattern's used part), then all vertices.
    void upload(int count) override;
    // The count is not used: vertexCount vertices, indexCount / 3 triangles.
    void draw(int count) override;
    // indices 0 means vertices / 2 × 3.
    virtual void resizeBuffers(int vertices, int indices);
    virtual void recreate(int vertices, int indices);

    // Like setQuadRotated, each corner's offset from the centre scaled by (sx, sy) before turning.
    void setQuadRotatedScaled(int i, float cx, float cy, float w, float h, float sx, float sy,
                              float angle, Color k, FRect uv);
    void setVertex(int i, float x, float y, float z, unsigned colour, float u, float v);
    void setIndex(int i, unsigned short value);
    void uploadIndices();

    // The index pattern's quad is written when the pattern does not stand, then the corners.
    void writeQuad(int i, const Vertex2D corners[4]) override;

    int indexCount = 0;
    Render::DeviceBuffer* deviceIndexBuffer = nullptr;
    std::vector<std::uint16_t> indices;
    bool indicesDirty = true;
    bool quadPattern = false;
    int patternQuads = 0;

private:
    void writePattern(int quad);
};

namespace Render {

// The shared quad buffer of the particle systems: made on first use, kept for the whole run.
VertexBufferIndexed* quadBatchBuffer();
// Gives the shared buffer its 300 quads (the device does it at Init).
void initQuadBatchBuffer();

} // namespace Render
