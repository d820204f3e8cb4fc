#pragma once
// The rich text's side of the fonts: measuring and binding by style, and filling a word's own
// vertex buffer with its glyph quads. The plain font drawing (BindFont, drawGlyphs, PrintString...)
// is declared in Render/Font.h and Render/FontText.h; all of it is defined in FontDraw.cpp.
#include <string>

struct Color;
struct TextStyle;
class VertexBuffer;

namespace Render {

// Width of the text in the style's font (or the default font), truncated; 0 without a font.
// Ignores the style's scales: callers apply xScale.
int getStringWidthForStyle(const std::string& text, const TextStyle& style);
// The style's font (or the default font) becomes current and its texture is bound at stage 0.
void bindStyleFont(const TextStyle& style);
// buildGlyphs into the buffer: its quad count becomes the glyph count and, when there are glyphs,
// it gets their vertices. Returns the width.
int buildWordGlyphs(const std::string& text, VertexBuffer& buffer, const Color* colour);

// A float or double truncated toward zero into the int range (NaN gives 0).
int truncateToInt(double value);

} // namespace Render
