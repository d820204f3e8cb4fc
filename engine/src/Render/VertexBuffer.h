#pragma once
// Quads kept in memory and on the device. A buffer sized by reserveQuads holds four vertices per
// quad: quad i is vertices 4i..4i+3 (c0, c1, c2, c3), where c0 is the left-bottom, c1 the
// right-bottom, c2 the left-top and c3 the right-top corner, and the device draws them as the
// triangles (c0, c1, c2) and (c2, c1, c3) through the one static index buffer that its own quad
// batch uses, so that a quad costs the vertex stage four vertices, not six. A buffer sized by
// resize is a plain triangle list; a quad written into it takes six vertices, c0, c1, c2, c1, c2, c3.
// The setters write the memory copy only; callers upload (when dirty) before drawing.
#include "Render/RenderDeviceInterface.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include "math/Vertex2D.h"

#include <vector>

class VertexBuffer
{
public:
    VertexBuffer();
    // Copies the counts and vertices; a device buffer is made and filled when other has one.
    VertexBuffer(const VertexBuffer& other);
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    virtual ~VertexBuffer();

    // vertexCount = n, a triangle list; new vertices are unspecified; the device buffer is made anew.
    virtual void resize(int n);
    // Room for quads of four vertices each.
    virtual void reserveQuads(int quads);
    virtual void setQuadColors(int i, const math::Vector3& p0, const math::Vector3& p1,
                               const math::Vector3& p2, const math::Vector3& p3, const Color& k0,
                               const Color& k1, const Color& k2, const Color& k3, float u1, float u2,
                               float v1, float v2);
    virtual void setQuadCorners(int i, const math::Vector3& p0, const math::Vector3& p1,
                                const math::Vector3& p2, const math::Vector3& p3, const Color& k,
                                float u1, float u2, float v1, float v2);
    // A w × h rectangle centred on (cx, cy), turned counter-clockwise by angle radians, with the
    // texture rectangle mapped onto the bound texture's used part first.
    virtual void setQuadRotated(int i, float cx, float cy, float w, float h, float angle, Color k,
                                float u1, float u2, float v1, float v2);
    virtual void setQuadRotatedFull(int i, float cx, float cy, float w, float h, float angle, Color k);
    // (x, x + w, y, y + h) with the whole bound texture.
    virtual void setQuad(int i, float x, float y, float w, float h, Color k);
    // Sends the first count vertices (all for count ≤ 0); clears dirty.
    virtual void upload(int count);
    virtual void draw(int count);

    // upload(-1) without touching dirty.
    void UploadAll();
    // Copies as many vertices as the buffer holds.
    void setVertices(const Vertex2D* source);
    // Draws with every vertex's alpha multiplied by the device's current alpha.
    void drawFaded();

    // Writes the four corners (c0 … c3) of quad i in this buffer's layout; a quad outside the
    // buffer is not written.
    virtual void writeQuad(int i, const Vertex2D corners[4]);

    bool dirty = true;
    Render::DeviceBuffer* deviceBuffer = nullptr;
    int vertexCount = 0;
    std::vector<Vertex2D> vertices;
    // Four vertices per quad (reserveQuads), drawn indexed; otherwise a triangle list (resize).
    bool quadLayout = false;

protected:
    static void rotatedCorners(float cx, float cy, float w, float h, float sx, float sy, float angle,
                               bool computeTurn, math::Vector3 out[4]);
    bool quadFits(int i, int verticesPerQuad) const;
};
