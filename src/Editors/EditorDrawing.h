#pragma once
// Small drawing steps the editor parts share.
#include "math/Color.h"
#include "math/IPoint.h"
#include "math/IRect.h"

// The rectangle filled untextured in the colour; texturing is on again afterwards.
void fillRect(const IRect& rect, const Color& colour);
// The whole logical screen darkened behind a modal editor widget.
void darkenScreen();

// Draws in coordinates moved by the offset while it lives.
class Translated
{
public:
    explicit Translated(const IPoint& offset);
    ~Translated();
    Translated(const Translated&) = delete;
    Translated& operator=(const Translated&) = delete;
};
