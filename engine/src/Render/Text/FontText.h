#pragma once
// Text in a bitmap font: measuring, turning a string into glyph quads, and grouping the digits of
// numbers in texts ("1 234 567"). All of it is main-thread state, like the font table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "math/Vertex2D.h"

struct Color;
struct IPoint;

namespace Render {

class Font;

// ---- Glyph quads ------------------------------------------------------------------------------

// Room for this many glyphs (six vertices each) in the one glyph vertex array every string uses.
constexpr int maxGlyphsPerString = 400;

// Fills the glyph vertex array with the text's quads in the font (two triangles per glyph, pen
// starting at x = 0, y from -yOffset to height + yOffset, scaled by the font's scale) in the given
// ARGB colour. Characters without a glyph add nothing; a string of more than maxGlyphsPerString
// glyphs logs "String is too long" and keeps the glyphs so far. Returns the width (the last track
// not counted) and remembers it.
int buildGlyphVertices(const Font& font, const std::string& text, std::uint32_t argb);
const Vertex2D* getGlyphVertices();
int getGlyphCount();
// The four corners (left-bottom, right-bottom, left-top, right-top) of glyph i of the array.
void getGlyphCorners(int glyph, Vertex2D corners[4]);
int getLastStringWidth();

// Width of the text in the font (numbers grouped first when grouping is on; every glyph counts with
// its track). 0 for no font.
float measureString(const std::string& text, const Font* font);
// measureString in the current font, truncated.
int getStringWidth(const std::string& text);

// ---- Digit grouping ---------------------------------------------------------------------------

// Grouping is on when the separator is not empty; a single blank is stored as the narrow no-break
// space U+202F. The decimal point is ".".
void setDigitGroupSeparator(const std::string& separator);
const std::string& getDigitGroupSeparator();
bool isDigitGroupingEnabled();
// "0" to "9" and the decimal point.
bool isNumberCharacter(std::uint32_t code);
// Maximal runs of number characters as [start, end) character positions (UTF-8 characters, not
// bytes); with skipBraces the text from "{" to the next "}" is passed over.
std::vector<std::pair<std::size_t, std::size_t>> findNumberRuns(const std::string& text, bool skipBraces);
// The separator every three digits leftwards from the decimal point (or the end), never in front.
std::string groupDigits(const std::string& number);
// Every number run grouped when grouping is on; the text unchanged otherwise.
std::string formatNumbers(const std::string& text, bool skipBraces);

// ---- Device side (Render/FontDraw.cpp) --------------------------------------------------------
// Drawing needs the render device: the current colour, the matrix stack and triangle lists. These
// are implemented with it. Alignment: 0 left, 1 right, 2 centre, anything else left. The rich text
// adds buildWordGlyphs (text, VertexBuffer&, const Color*), getStringWidthForStyle and
// bindStyleFont (TextStyle) beside them (Render/FontDraw.h).

// buildGlyphVertices in the current font, in the colour or (null) the device's current colour.
int buildGlyphs(const std::string& text, const Color* colour);
// checkFont, then measureString in that font, truncated.
int getStringWidthInFont(const std::string& text, const std::string& fontName);
// Draws the text with the current font (bound by the caller) at (x, y).
void drawGlyphs(float x, float y, const std::string& text, float scale, int align, bool vcentre);
// formatNumbers first when groupDigits is set and grouping is on, then drawGlyphs.
void PrintStringF(float x, float y, const std::string& text, float scale = 1.0f, int align = 0,
                  bool vcentre = false, bool groupDigits = false);
void PrintStringXY(int x, int y, const std::string& text, float scale = 1.0f, int align = 0, bool vcentre = false,
                   bool groupDigits = false);
void PrintString(const IPoint& position, const std::string& text, float scale = 1.0f, int align = 0,
                 bool vcentre = false, bool groupDigits = false);

} // namespace Render
