// The device side of the fonts: which fonts are ready, binding a font's texture, drawing strings
// and the rich text's hooks (measuring and binding by style, words' glyph buffers).
#include "Render/Text/FontDraw.h"

#include <algorithm>
#include <cmath>

#include "Core/Util/Log.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/FontText.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TextStyle.h"
#include "Render/Texture.h"
#include "Render/VertexBuffer.h"
#include "math/Color.h"
#include "math/IPoint.h"
#include "math/Vector3.h"

namespace Render {

namespace {

// The result is truncated, not rounded: a height of 21 at scale 0.75 is 15.75 and gives 15.
int heightOf(const Font& font)
{
    return truncateToInt(double(font.height) * font.scale);
}

// Makes the font current and binds its texture; a font without a texture binds nothing.
void bindFontTexture(Font* font, bool asMask)
{
    // Returning here leaves the previously current font and its bound texture in place, so text
    // drawn afterwards still uses them.
    if (!font || !font->texture)
        return;
    setCurrentFont(font);
    if (asMask)
        font->texture->BindAsGlyphMask();
    else
        font->texture->Bind(0, 0);
}

} // namespace

// Converting a double outside the int range to int is undefined in C++, so both ends are caught
// before the cast. NaN needs its own test because it fails each of the range comparisons.
int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return int(value);
}

// ---- The table --------------------------------------------------------------------------------

bool isFontLoaded(const std::string& name)
{
    // An entry in the table is not enough: one without a texture, or with a texture still waiting
    // for upload, counts as not loaded.
    const Font* font = findFont(name);
    return font && font->texture && !font->texture->needsUpload();
}

bool checkFont(const std::string& name)
{
    if (isFontLoaded(name))
        return true;
    logError("ERROR", "Font \"" + name + "\" is not loaded.");
    return false;
}

// A missing font is logged, but an entry that exists is returned even without a texture. For an
// unknown name an empty entry is filled in first, and the second findFont fetches it.
Font* getFont(const std::string& name)
{
    checkFont(name);
    if (Font* font = findFont(name))
        return font;
    FontDescription empty;  // an unknown name gets an entry without texture or glyphs
    empty.name = name;
    fillFontEntry(empty);
    return findFont(name);
}

// Unlike the lookups that go through checkFont, a missing default font gives null and logs
// nothing, so callers must test the result.
Font* getDefaultFont()
{
    return isFontLoaded("default") ? findFont("default") : nullptr;
}

void LoadFont(const FontDescription& description)
{
    // A repeated name is only logged; the new description still goes to fillFontEntry.
    if (isFontLoaded(description.name))
        logError("Font already loaded", description.name);
    fillFontEntry(description);
}

void BindFont(const std::string& name)
{
    // The result is ignored on purpose of control flow: the check only logs, and bindFontTexture
    // copes with a null font or one without a texture.
    checkFont(name);
    bindFontTexture(findFont(name), false);
}

void BindFontAsMask(const std::string& name)
{
    checkFont(name);
    bindFontTexture(findFont(name), true);
}

int getFontHeight(const std::string& name)
{
    // Only the entry is needed for the height, so a font without a texture is logged and still
    // measured.
    checkFont(name);
    const Font* font = findFont(name);
    return font ? heightOf(*font) : 0;
}

int getCurrentFontHeight()
{
    const Font* font = getCurrentFont();
    return font ? heightOf(*font) : 0;
}

float getSpaceCoeff(const std::string& name)
{
    checkFont(name);
    const Font* font = findFont(name);
    return font ? font->spaceCoeff : 0.0f;
}

int getSpaceAdvance(const std::string& name)
{
    // An unloaded font yields the fixed value -10. Passing this check also proves that the entry
    // exists, which is why the pointer below is used without a null test.
    if (!checkFont(name))
        return -10;
    const Font* font = findFont(name);
    return font->spaceWidth + font->track + getExtraSpaceWidth();
}

float getNarrowSpaceReduction(const Font* font)
{
    if (!font)
        return 0.0f;
    // This is the share of the space that gets taken away: with spaceCoeff 0.25 and an advance of
    // 12 the reduction is 9. The clamp keeps it between nothing and the whole advance.
    const float kept = std::clamp(1.0f - getSpaceCoeff(font->name), 0.0f, 1.0f);
    return float(getSpaceAdvance(font->name)) * kept;
}

// ---- Strings ----------------------------------------------------------------------------------

int buildGlyphs(const std::string& text, const Color* colour)
{
    // With no current font this empty one stands in, so that buildGlyphVertices still runs and
    // resets the glyph count left by the previous string.
    static const Font noFont;
    const std::uint32_t argb = colour ? colour->toARGB() : device->GetColorARGB();
    const Font* font = getCurrentFont();
    return buildGlyphVertices(font ? *font : noFont, text, argb);
}

int getStringWidthInFont(const std::string& text, const std::string& fontName)
{
    checkFont(fontName);
    // measureString groups numbers whenever grouping is on, so this matches text printed with
    // groupDigits set.
    return truncateToInt(measureString(text, findFont(fontName)));
}

void drawGlyphs(float x, float y, const std::string& text, float scale, int align, bool vcentre)
{
    // The glyphs must be built first: the count read next and the vertices drawn below belong to
    // the latest string built.
    const int width = buildGlyphs(text, nullptr);
    const int count = getGlyphCount();
    const Font* font = getCurrentFont();
    if (count == 0 || !font)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(x, y, 0.0f));
    device->Scale(scale, scale, 1.0f);
    // The font's own scale is already in the vertices and in width, but the scale argument is in
    // neither, so the centring and alignment shifts are issued after Scale. Height is still
    // unscaled and is multiplied by the font's scale here.
    if (vcentre)
        device->Translate(math::Vector3(0.0f, -0.5f * float(font->height) * font->scale, 0.0f));
    // The integer halving keeps the centre shift whole before scaling: a width of 25 moves the
    // text by 12.
    if (align == 1)
        device->Translate(math::Vector3(-float(width), 0.0f, 0.0f));
    else if (align == 2)
        device->Translate(math::Vector3(-float(width / 2), 0.0f, 0.0f));
    device->DrawTriangleList(getGlyphVertices(), unsigned(count) * 6u);
    device->PopMatrix();
}

void PrintStringF(float x, float y, const std::string& text, float scale, int align, bool vcentre, bool groupDigits)
{
    // Grouping has to happen before drawGlyphs, which draws the text exactly as it receives it.
    if (groupDigits && isDigitGroupingEnabled())
        drawGlyphs(x, y, formatNumbers(text, false), scale, align, vcentre);
    else
        drawGlyphs(x, y, text, scale, align, vcentre);
}

void PrintStringXY(int x, int y, const std::string& text, float scale, int align, bool vcentre, bool groupDigits)
{
    PrintStringF(float(x), float(y), text, scale, align, vcentre, groupDigits);
}

void PrintString(const IPoint& position, const std::string& text, float scale, int align, bool vcentre,
                 bool groupDigits)
{
    PrintStringXY(position.x, position.y, text, scale, align, vcentre, groupDigits);
}

// ---- Rich text --------------------------------------------------------------------------------

int getStringWidthForStyle(const std::string& text, const TextStyle& style)
{
    return truncateToInt(measureString(text, style.getFont()));
}

void bindStyleFont(const TextStyle& style)
{
    bindFontTexture(style.getFont(), false);
}

// Copies the glyphs out of the shared array, so the word keeps them when the next string
// overwrites it. The glyphs come from the current font, so the word's font must be made current
// beforehand.
int buildWordGlyphs(const std::string& text, VertexBuffer& buffer, const Color* colour)
{
    const int width = buildGlyphs(text, colour);
    const int count = getGlyphCount();
    buffer.reserveQuads(count);
    for (int glyph = 0; glyph < count; ++glyph) {
        Vertex2D corners[4];
        getGlyphCorners(glyph, corners);
        buffer.writeQuad(glyph, corners);
    }
    return width;
}

} // namespace Render
