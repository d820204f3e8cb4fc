/*
 * Converts between a rectangle given by edges and one given by corner and size.
 */
#include "math/FRect.h"

#include "math/IRect.h"

FRect FRect::fromIRect(const IRect& r) {
    return FRect(static_cast<float>(r.x), static_cast<float>(r.x + r.width), static_cast<float>(r.y),
                 static_cast<float>(r.y + r.height));
}

IRect FRect::toIRect() const { return IRect(*this); }
