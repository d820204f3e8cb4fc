#pragma once
// One piece of the help overlay's darkening: an opaque black rectangle, drawn under the overlay's
// alpha. Textured cut-outs derive from it and draw their picture instead.
#include "math/IRect.h"

class FadeRectBase
{
public:
    FadeRectBase() = default;
    explicit FadeRectBase(const IRect& rect) : rect(rect) {}
    virtual ~FadeRectBase() = default;

    // Black over the rectangle, texturing off while it is drawn.
    virtual void Draw();
    virtual IRect getBounds() const { return rect; }

protected:
    IRect rect;
};
