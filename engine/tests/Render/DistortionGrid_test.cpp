// The distortion grid's lattice: where its vertices and texture coordinates lie, how offsets move
// one vertex, and that lattices too small to divide are refused.
#include "Render/DistortionGrid.h"

#include <gtest/gtest.h>

using Render::DistortionGrid;

TEST(DistortionGrid, LaysTheLatticeOverTheRectangleWithItsCells)
{
    DistortionGrid grid(3, 2, true);
    ASSERT_TRUE(grid.isUsable());
    grid.setRect(IRect(10, 20, 100, 50), 0.0f, 1.0f, 0.0f, 1.0f);
    const std::vector<Vertex2D>& v = grid.getBuffer().vertices;
    ASSERT_EQ(v.size(), 6u);
    // Three columns make two cells, each 50 wide, so the columns stand at 10, 10 + 50 and 10 +
    // 100.
    const float xs[3] = {10, 60, 110}, us[3] = {0, 0.5f, 1};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
        {
            // Vertices are stored row by row.
            const Vertex2D& vertex = v[size_t(col + row * 3)];
            EXPECT_FLOAT_EQ(vertex.x, xs[col]);
            EXPECT_FLOAT_EQ(vertex.y, row == 0 ? 20.0f : 70.0f);
            EXPECT_FLOAT_EQ(vertex.u, us[col]);
            EXPECT_FLOAT_EQ(vertex.v, float(row));
            EXPECT_EQ(vertex.color, 0xFFFFFFFFu);
        }
    // Each cell is two triangles. The first has corners 0 and 1 above 3 and 4, giving 0, 1, 3 and
    // 1, 4, 3.
    const std::vector<std::uint16_t> expected = {0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4};
    EXPECT_EQ(grid.getBuffer().indices, expected);
}

TEST(DistortionGrid, OffsetsMoveOneVertexFromTheirOrigin)
{
    struct Case
    {
        int mode;
        // Offset (2, 3) is added to the vertex's own place (60, 20), the rectangle's centre (60,
        // 45) or its corner (10, 20).
        float x, y;
    } cases[] = {{DistortionGrid::FROM_REST, 62, 23}, {DistortionGrid::FROM_CENTRE, 62, 48}, {DistortionGrid::FROM_CORNER, 12, 23}};
    for (const Case& c : cases)
    {
        DistortionGrid grid(3, 2, true);
        grid.setRect(IRect(10, 20, 100, 50), 0.0f, 1.0f, 0.0f, 1.0f);
        grid.setVertexOffset(1, 0, 2, 3, c.mode);
        EXPECT_FLOAT_EQ(grid.getBuffer().vertices[1].x, c.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(grid.getBuffer().vertices[1].y, c.y) << "mode " << c.mode;
    }

    // Outside the lattice nothing changes.
    DistortionGrid grid(3, 2, true);
    grid.setRect(IRect(10, 20, 100, 50), 0.0f, 1.0f, 0.0f, 1.0f);
    const std::vector<Vertex2D> before = grid.getBuffer().vertices;
    grid.setVertexOffset(0, 2, 5, 5, 0);
    // Column 3 of row 0 works out as index 3, a real vertex of the next row, so checking the index
    // alone would move the wrong one.
    grid.setVertexOffset(3, 0, 5, 5, 0);
    grid.setVertexOffset(-1, 0, 5, 5, 0);
    grid.setVertexUV(0, 2, 0.5f, 0.5f);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(grid.getBuffer().vertices[i].x, before[i].x);
        EXPECT_EQ(grid.getBuffer().vertices[i].u, before[i].u);
    }
}

TEST(DistortionGrid, ALatticeOfOneRowOrColumnOrTooManyVerticesIsRefusedAndDrawsNothing)
{
    // The huge sides multiply past the int range (an overflow the sanitizer stops on).
    for (auto size : {std::pair{1, 5}, std::pair{5, 1}, std::pair{0, 0}, std::pair{-3, 4}, std::pair{257, 256},
                      std::pair{65536, 65536}, std::pair{2147483647, 2}, std::pair{2, 2147483647}})
    {
        DistortionGrid grid(size.first, size.second, true);
        EXPECT_FALSE(grid.isUsable());
        // On a refused grid these calls must leave the buffer empty rather than write to vertices
        // that do not exist.
        grid.setRect(IRect(0, 0, 100, 100), 0, 1, 0, 1);
        grid.setVertexOffset(0, 0, 1, 1, 0);
        grid.Draw();
        EXPECT_TRUE(grid.getBuffer().vertices.empty());
    }
}
