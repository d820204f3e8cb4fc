#pragma once
// A framed window drawn from one picture: the picture is cut by four border sizes into a 3 × 3
// grid of cells; the corner cells keep their pixel size in the corners of the window, the edge
// cells stretch along the edges and the centre cell over the rest. The picture keeps its
// orientation: its top-left corner lands at the window's top-left corner. Texture coordinates
// follow the engine's textures, whose pictures start at v = 0 with their bottom row, so a cell is
// its pixel rectangle counted from the picture's bottom-left corner divided by the allocated
// texture size (a padded picture keeps its cells).
//
// One edge may leave a gap (for a pointer drawn by the caller): that edge is drawn in two
// stretched pieces either side of it.
#include "math/IRect.h"

namespace Render {

class Texture;

struct NineSliceBorders {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
};

enum class NineSliceEdge { None, Bottom, Top, Left, Right };

struct NineSliceGap {
    NineSliceEdge edge = NineSliceEdge::None;
    int start = 0;  // from the end of the edge's first corner cell (left or bottom)
    int length = 0;
};

// Binds the texture at stage 0 and draws the frame over window (logical units, y up) in the
// current colour. Nothing is drawn for a null texture or one without a picture.
void DrawNineSlice(Texture* texture, const IRect& window, const NineSliceBorders& borders,
                   const NineSliceGap& gap = NineSliceGap());

// The same cells for whatever is bound at stage 0, cut as a picture of the drawn size picture
// within the allocated size allocated: a shadow drawn with its frame's cells, whatever its own
// size. Nothing is drawn for an empty size.
void DrawNineSliceCells(const IRect& picture, const IRect& allocated, const IRect& window,
                        const NineSliceBorders& borders, const NineSliceGap& gap = NineSliceGap());

} // namespace Render
