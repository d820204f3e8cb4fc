#pragma once
// One texture drawn over a rectangle divided into a lattice of columns × rows vertices that can be
// moved one by one: moved a little every frame, the picture ripples, sways or wobbles (water, plants
// in the wind). The owner binds the texture and calls Draw.
//
// Vertex (col, row) is number col + row × columns; row 0 is the bottom row, column 0 the left one.
// A lattice needs at least two columns and two rows; a smaller one is refused (logged) and draws
// nothing.
#include "Render/VertexBufferIndexed.h"
#include "math/FRect.h"
#include "math/IRect.h"

namespace Render {

class DistortionGrid
{
public:
    // Offsets of setVertexOffset are taken from the vertex's rest position, the rectangle's centre,
    // or (any other mode) its corner.
    enum OffsetMode
    {
        FROM_REST = 0,
        FROM_CENTRE = 1,
        FROM_CORNER = 2,
    };

    DistortionGrid(int columns, int rows, bool refreshEveryDraw);
    DistortionGrid(const DistortionGrid&) = delete;
    DistortionGrid& operator=(const DistortionGrid&) = delete;

    // Lays the lattice evenly over r with the texture rectangle (u1, u2, v1, v2).
    void setRect(const IRect& r, float u1, float u2, float v1, float v2);
    void setRectF(const IRect& r, const FRect& uv);
    void setVertexOffset(int col, int row, float dx, float dy, int mode);
    void setVertexUV(int col, int row, float u, float v);
    // Draws with the bound texture in the current colour.
    void Draw();

    bool isUsable() const { return usable; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    const VertexBufferIndexed& getBuffer() const { return buffer; }

private:
    bool holds(int col, int row) const;
    Vertex2D& vertexAt(int col, int row);

    VertexBufferIndexed buffer;
    int rows = 0;
    int columns = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    IRect rect;
    float uStart = 0.0f, uEnd = 0.0f, vStart = 0.0f, vEnd = 0.0f;
    bool refreshEveryDraw = false;
    bool usable = false;
};

} // namespace Render
