#pragma once
// The look of a piece of rich text: font, scales, colour, wrap width, vertical shift and the two
// alignments. Every text element carries one. Styles come from XML attributes (readXml) or from
// the inline attribute strings of markup ("font=big color=#ff0000ff align=left", readAttributes);
// both know the same keys: font, scale, xScale, yScale, shift, color, width, align, valign.
#include <cstdint>
#include <string>

#include "math/Color.h"

class TiXmlElement;

namespace Render {
class Font;
}

// Horizontal alignment of lines in a text block.
enum TextAlign : std::uint8_t
{
    TEXT_ALIGN_LEFT = 0,
    TEXT_ALIGN_RIGHT = 1,
    TEXT_ALIGN_CENTER = 2,
    TEXT_ALIGN_WIDTH = 5,  // justified: every line but the last stretched to the wrap width
};

// Vertical alignment of a text block against its anchor point.
enum TextVAlign : std::uint8_t
{
    TEXT_VALIGN_CENTER = 2,
    TEXT_VALIGN_TOP = 3,
    TEXT_VALIGN_BOTTOM = 4,
};

struct TextStyle
{
    Render::Font* font = nullptr;  // none: the font named "default"
    float yScale = 1.0f;
    float xScale = 1.0f;
    Color color;                    // opaque white
    std::int16_t width = 0;         // wrap width in logical units; 0 = no wrapping
    std::int8_t shift = 0;          // lifts the glyphs (and adds to a word's height)
    std::uint8_t align = TEXT_ALIGN_CENTER;
    std::uint8_t valign = TEXT_VALIGN_TOP;

    // The style's font, else the default font when that one is ready; null when neither.
    Render::Font* getFont() const;
    // The table's font of that name (an unknown or unready font is logged, see Render::getFont).
    void setFont(const std::string& name);

    // The element's attributes, read in the fixed order font, scale, xScale, yScale, shift, color,
    // width, align, valign (so xScale and yScale win over scale). Unknown alignment names leave
    // the alignment as it was.
    static void readXml(TextStyle& style, const TiXmlElement* element);
    // "key=value" tokens separated by blanks, applied left to right; tokens without "=" (such as
    // the "punctuation" marker) are ignored, as are unknown keys. Unknown alignment names give
    // centre. Unparsable numbers read as 0.
    static void readAttributes(const std::string& attributes, TextStyle& style);
};
