#pragma once
// Small drawing steps the editor parts share.
#include "math/Color.h"
#include "math/IPoint.h"
#include "math/IRect.h"

namespace Render {
class Texture;
}

// The grey the editors' lists are drawn in.
inline const Color kListColour(130, 130, 130);

// The rectangle filled untextured in the colour; texturing is on again afterwards.
void fillRect(const IRect& rect, const Color& colour);
// The whole logical screen darkened behind a modal editor widget.
void darkenScreen();
// A white square of the side centred on the point, with the picture (if any) centred on it,
// shrunk to fit when it is larger.
void drawPicturePreview(Render::Texture* picture, const IPoint& centre, int side);

// Draws in coordinates moved by the offset while it lives.
class Translated
{
public:
    explicit Translated(const IPoint& offset);
    ~Translated();
    Translated(const Translated&) = delete;
    Translated& operator=(const Translated&) = delete;
};
