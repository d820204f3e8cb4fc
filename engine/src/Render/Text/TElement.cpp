/*
 * Holds what the rich-text elements share: swapping one style for another and looking up the line
 * height.
 */
#include "Render/Text/TElement.h"

#include "Render/Text/Font.h"
#include "Render/Text/FontDraw.h"

namespace {

template <class T>
void replaceField(T& field, const T& from, const T& to)
{
    if (field == from)
        field = to;
}

} // namespace

// Fields are tested independently, so an element that matches in font but not in colour takes the
// new font and keeps its own colour.
void TElement::ReplaceStyle(const TextStyle& from, const TextStyle& to)
{
    replaceField(style.font, from.font, to.font);
    replaceField(style.yScale, from.yScale, to.yScale);
    replaceField(style.xScale, from.xScale, to.xScale);
    replaceField(style.shift, from.shift, to.shift);
    replaceField(style.color, from.color, to.color);
    replaceField(style.width, from.width, to.width);
    replaceField(style.align, from.align, to.align);
    replaceField(style.valign, from.valign, to.valign);
}

int TElement::getFontHeight() const
{
    const Render::Font* font = style.getFont();
    if (!font)
        return 0;
    return Render::truncateToInt(double(font->height) * font->scale);
}
