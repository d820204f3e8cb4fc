#pragma once
// The process-wide colour stack: nested drawing code multiplies its tint and transparency into
// what its callers set, so fading a parent fades everything drawn inside it. Every push sets the
// render device's current colour, which all 2-D drawing uses as its vertex colour. Main thread only.
#include "math/Color.h"

#include <cstddef>

namespace Render {

// Pushes (effective top × c) and makes it the device colour. The effective top of an empty stack
// is opaque white.
void BeginColor(const Color& c);
// BeginColor with white of alpha round(a × 255); a is clamped to [0, 1] first.
void BeginAlpha(float a);
// Pops (nothing on an empty stack) and sets the device colour to the new effective top.
void EndColor();
void EndAlpha();

// The effective top: the last pushed colour, or opaque white when the stack is empty.
Color currentStackColor();
bool colorStackEmpty();
std::size_t colorStackDepth();

} // namespace Render
