/*
 * Keeps a lattice of vertices in an indexed buffer whose triangles are fixed at construction, so
 * later calls change only vertex data. setRect lays out the rest positions and stores the
 * rectangle and cell size that setVertexOffset works from, so it has to come first. A refused
 * lattice stays unusable, and its setters and Draw then return without doing anything.
 */
#include "Render/DistortionGrid.h"

#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"

#include <string>

namespace Render {

DistortionGrid::DistortionGrid(int columnCount, int rowCount, bool refresh)
    : rows(rowCount), columns(columnCount), refreshEveryDraw(refresh)
{
    // 16-bit indices address at most 65536 vertices; the product is taken wide, as huge sides
    // would overflow an int.
    usable = columns >= 2 && rows >= 2 && static_cast<long long>(columns) * rows <= 65536;
    if (!usable)
    {
        logError("DistortionGrid", "A lattice of " + std::to_string(columnCount) + " x " +
                                       std::to_string(rowCount) + " vertices is refused: it needs two columns "
                                       "and two rows at least (and 65536 vertices at most)");
        rows = columns = 0;
        return;
    }
    // A 3 x 2 lattice has 2 cells, hence 6 vertices and 12 indices: two triangles of three for
    // each cell.
    const int cells = (columns - 1) * (rows - 1);
    buffer.resizeBuffers(columns * rows, 6 * cells);
    // White at the origin until setRect; the setters change position and texture coordinates but
    // leave this colour alone.
    for (Vertex2D& vertex : buffer.vertices)
        vertex = Vertex2D(0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f);
    int i = 0;
    for (int r = 0; r < rows - 1; ++r)
        for (int c = 0; c < columns - 1; ++c)
        {
            // With 4 columns, cell (1, 0) has v = 1 and up = 5, giving triangles 1, 2, 5 and 2, 6,
            // 5, both wound the same way. The casts lose nothing, as the largest index is 65535.
            const auto v = static_cast<unsigned short>(c + r * columns);
            const auto up = static_cast<unsigned short>(v + columns);
            const unsigned short cell[6] = {v, static_cast<unsigned short>(v + 1), up,
                                            static_cast<unsigned short>(v + 1), static_cast<unsigned short>(up + 1), up};
            for (unsigned short index : cell)
                buffer.setIndex(i++, index);
        }
    buffer.uploadIndices();
}

bool DistortionGrid::holds(int col, int row) const
{
    return usable && col >= 0 && row >= 0 && col < columns && row < rows;
}

Vertex2D& DistortionGrid::vertexAt(int col, int row)
{
    // Does no range check; callers test holds first or loop within the lattice.
    return buffer.vertices[size_t(col + row * columns)];
}

void DistortionGrid::setRect(const IRect& r, float u1, float u2, float v1, float v2)
{
    if (!usable)
        return;
    rect = r;
    uStart = u1;
    uEnd = u2;
    vStart = v1;
    vEnd = v2;
    // There is one gap fewer than there are columns: 100 wide with 5 columns gives cells of 25.
    // The usable test rules out a division by zero.
    cellWidth = float(r.width) / float(columns - 1);
    cellHeight = float(r.height) / float(rows - 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
        {
            Vertex2D& vertex = vertexAt(j, i);
            vertex.x = float(j) * cellWidth + float(r.x);
            vertex.y = float(i) * cellHeight + float(r.y);
            vertex.u = u1 + ((u2 - u1) / float(columns - 1)) * float(j);
            vertex.v = v1 + ((v2 - v1) / float(rows - 1)) * float(i);
        }
    buffer.dirty = true;
}

void DistortionGrid::setRectF(const IRect& r, const FRect& uv)
{
    setRect(r, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void DistortionGrid::setVertexOffset(int col, int row, float dx, float dy, int mode)
{
    if (!holds(col, row))
        return;
    // Offsets start from the layout, not from where the vertex is now, so repeated calls do not
    // add up. With rect.x = 10, cells of 25, column 2 and dx = 3, x becomes 10 + 50 + 3 = 63.
    if (mode == FROM_REST)
    {
        dx += cellWidth * float(col);
        dy += cellHeight * float(row);
    }
    else if (mode == FROM_CENTRE)
    {
        dx += cellWidth * float(columns - 1) * 0.5f;
        dy += cellHeight * float(rows - 1) * 0.5f;
    }
    Vertex2D& vertex = vertexAt(col, row);
    vertex.x = float(rect.x) + dx;
    vertex.y = float(rect.y) + dy;
    buffer.dirty = true;
}

void DistortionGrid::setVertexUV(int col, int row, float u, float v)
{
    if (!holds(col, row))
        return;
    Vertex2D& vertex = vertexAt(col, row);
    vertex.u = u;
    vertex.v = v;
    buffer.dirty = true;
}

void DistortionGrid::Draw()
{
    if (!usable)
        return;
    // Vertices moved since the last draw reach the device (a faded draw uploads them itself).
    if (refreshEveryDraw && (device->GetColorARGB() >> 24) == 255)
        buffer.UploadAll();
    buffer.drawFaded();
}

} // namespace Render
