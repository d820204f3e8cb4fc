/*
 * Draws a window frame as nine textured rectangles. Each axis is cut separately into four lines,
 * in picture pixels and on screen, and neighbouring lines bound the cells of the 3 x 3 grid. Cells
 * go straight to drawPiece, except the edge that holds the gap, which drawWithGap splits in two.
 */
#include "Render/NineSlice.h"

#include "Render/Draw2D.h"
#include "Render/Texture.h"
#include "math/FRect.h"

#include <algorithm>

namespace Render {

namespace {

// The four cut lines of one axis, in picture pixels and on screen.
struct Cuts {
    float picture[4];
    float screen[4];
};

// With a 64-pixel picture, borders of 16 and a window from 100 with size 200, the picture cuts are
// 0, 16, 48, 64 and the screen cuts 100, 116, 284, 300: only the middle span stretches.
Cuts cutsOf(int pictureSize, int lowBorder, int highBorder, int screenStart, int screenSize)
{
    Cuts cuts {};
    cuts.picture[0] = 0.0f;
    cuts.picture[1] = static_cast<float>(lowBorder);
    cuts.picture[2] = static_cast<float>(pictureSize - highBorder);
    cuts.picture[3] = static_cast<float>(pictureSize);
    cuts.screen[0] = static_cast<float>(screenStart);
    cuts.screen[1] = static_cast<float>(screenStart + lowBorder);
    // In a window smaller than its two borders this line falls below the previous one. The middle
    // cells then have a negative size, which drawPiece leaves out, and the corners overlap.
    cuts.screen[2] = static_cast<float>(screenStart + screenSize - highBorder);
    cuts.screen[3] = static_cast<float>(screenStart + screenSize);
    return cuts;
}

// Row 0 is the bottom because y runs upwards. The corners and the centre give None, so they never
// hold a gap.
NineSliceEdge edgeOfCell(int column, int row)
{
    if (column == 1 && row == 0)
        return NineSliceEdge::Bottom;
    if (column == 1 && row == 2)
        return NineSliceEdge::Top;
    if (column == 0 && row == 1)
        return NineSliceEdge::Left;
    if (column == 2 && row == 1)
        return NineSliceEdge::Right;
    return NineSliceEdge::None;
}

void drawPiece(const FRect& screen, const FRect& uv)
{
    if (screen.xEnd > screen.xStart && screen.yEnd > screen.yStart)
        DrawFRect(screen, uv);
}

// An edge cell split around the gap; the gap runs along x for the bottom and top edges, along y
// for the side edges.
void drawWithGap(const FRect& screen, const FRect& uv, const NineSliceGap& gap)
{
    const bool alongX = gap.edge == NineSliceEdge::Bottom || gap.edge == NineSliceEdge::Top;
    const float start = alongX ? screen.xStart : screen.yStart;
    const float end = alongX ? screen.xEnd : screen.yEnd;
    // On an edge from 116 to 284, a gap with start 50 and length 30 leaves pieces from 116 to 166
    // and from 196 to 284. The clamps cut off whatever part of a gap runs past the edge's ends.
    const float gapStart = std::clamp(start + static_cast<float>(gap.start), start, end);
    const float gapEnd = std::clamp(gapStart + static_cast<float>(gap.length), gapStart, end);
    FRect before = screen;
    FRect after = screen;
    if (alongX) {
        before.xEnd = gapStart;
        after.xStart = gapEnd;
    } else {
        before.yEnd = gapStart;
        after.yStart = gapEnd;
    }
    // Both pieces take the full uv of the cell, so each shows the whole edge picture squeezed into
    // its own length.
    drawPiece(before, uv);
    drawPiece(after, uv);
}

} // namespace

void DrawNineSlice(Texture* texture, const IRect& window, const NineSliceBorders& borders, const NineSliceGap& gap)
{
    if (!texture)
        return;
    const IRect picture = texture->getBitmapRect();
    const IRect allocated = texture->getTextureRect();
    if (picture.width <= 0 || picture.height <= 0 || allocated.width <= 0 || allocated.height <= 0)
        return;
    texture->Bind(0, 0);
    DrawNineSliceCells(picture, allocated, window, borders, gap);
}

void DrawNineSliceCells(const IRect& picture, const IRect& allocated, const IRect& window,
                        const NineSliceBorders& borders, const NineSliceGap& gap)
{
    // Checked here as well because this function can be called directly, and the allocated size is
    // a divisor below.
    if (picture.width <= 0 || picture.height <= 0 || allocated.width <= 0 || allocated.height <= 0)
        return;
    const Cuts xs = cutsOf(picture.width, borders.left, borders.right, window.x, window.width);
    const Cuts ys = cutsOf(picture.height, borders.bottom, borders.top, window.y, window.height);
    const float aw = static_cast<float>(allocated.width);
    const float ah = static_cast<float>(allocated.height);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const FRect screen(xs.screen[column], xs.screen[column + 1], ys.screen[row], ys.screen[row + 1]);
            // Divided by the allocated size, not the picture's: a 48-pixel picture in a 64-pixel
            // texture ends at 0.75, which keeps the padding out of the frame.
            const FRect uv(xs.picture[column] / aw, xs.picture[column + 1] / aw, ys.picture[row] / ah,
                           ys.picture[row + 1] / ah);
            // Corners and centre also answer None, so without the first test a frame with no gap
            // would send them through drawWithGap.
            if (gap.edge != NineSliceEdge::None && edgeOfCell(column, row) == gap.edge)
                drawWithGap(screen, uv, gap);
            else
                drawPiece(screen, uv);
        }
    }
}

} // namespace Render
