/*
 * Holds the process's fonts by name and finds their glyphs. fillFontEntry turns a description into
 * a table entry, entering each character through getGlyph; findGlyph later reads the same
 * two-level table without adding to it. The current font is a bare pointer beside the table, so
 * emptying the table resets it too.
 */
#include "Render/Text/Font.h"

#include <map>

#include "Core/Util/LocaleSettings.h"
#include "Render/Text/FontDescription.h"

namespace Render {

namespace {

// Main thread only, like all drawing.
std::map<std::string, Font>& fontTable()
{
    static std::map<std::string, Font> table;
    return table;
}

Font* currentFont = nullptr;
int extraSpaceWidth = 0;

} // namespace

Font::Font(const Font& other)
{
    *this = other;
}

Font& Font::operator=(const Font& other)
{
    if (this == &other)
        return *this;
    texture = other.texture;
    height = other.height;
    track = other.track;
    yOffset = other.yOffset;
    spaceWidth = other.spaceWidth;
    name = other.name;
    spaceCoeff = other.spaceCoeff;
    scale = other.scale;
    alias = other.alias;
    glyphs = other.glyphs;
    // Each copy gets pages of its own, so entering a character in it leaves the source alone. The
    // page entries stay right because the glyph vector was copied in the same order.
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i] = other.pages[i] ? std::make_unique<Page>(*other.pages[i]) : nullptr;
    return *this;
}

bool Font::hasGlyph(std::uint32_t code) const
{
    return findGlyph(code) != nullptr;
}

const Glyph* Font::findGlyph(std::uint32_t code) const
{
    // Bits above the low 16 are dropped: 0x1F600 looks in page 0xF6, entry 0x00, just as 0xF600
    // does.
    const Page* page = pages[(code >> 8) & 0xFF].get();
    if (!page)
        return nullptr;
    const std::uint16_t index = (*page)[code & 0xFF];
    return index == noGlyph ? nullptr : &glyphs[index];
}

// The reference holds only until a later call adds a glyph, since the vector may then move its
// records.
Glyph& Font::getGlyph(std::uint32_t code)
{
    std::unique_ptr<Page>& page = pages[(code >> 8) & 0xFF];
    if (!page) {
        page = std::make_unique<Page>();
        // Index 0 is a real glyph, so a new page must be filled with the marker rather than zeros.
        page->fill(noGlyph);
    }
    std::uint16_t& index = (*page)[code & 0xFF];
    if (index == noGlyph) {
        // 0xFFFF marks "no glyph", so the 65536th character cannot get a record of its own.
        if (glyphs.size() >= noGlyph) {
            // A shared scratch record, blanked on each use: the caller can write to it, but
            // nothing is kept for the character.
            static Glyph overflow;
            overflow = Glyph();
            return overflow;
        }
        index = std::uint16_t(glyphs.size());
        glyphs.emplace_back();
    }
    return glyphs[index];
}

void Font::clearGlyphs()
{
    glyphs.clear();
    for (auto& page : pages)
        page.reset();
}

void fillFontEntry(const FontDescription& description)
{
    // An existing entry is refilled in place, so pointers to it stay valid; its old glyphs are
    // dropped below.
    Font& font = fontTable()[description.name];
    font.texture = description.texture;
    font.height = description.height;
    font.track = description.track;
    font.spaceWidth = description.spaceWidth;
    font.yOffset = description.yOffset;
    font.name = description.name;
    font.spaceCoeff = description.spaceCoeff;
    font.scale = description.scale;
    font.alias = false;
    font.clearGlyphs();

    // A texture of no size cannot place cells; its glyphs keep their spacing only.
    const float width = description.textureWidth > 0 ? float(description.textureWidth) : 0.0f;
    const float height = description.textureHeight > 0 ? float(description.textureHeight) : 0.0f;
    // The margins are added back to the line height: height 20 and yOffset 2 give a 24 pixel cell.
    // With y = 100 in a 256 high texture, v1 is 0.390625 and v2 is 0.484375.
    const double cellHeight = double(font.height) + 2.0 * font.yOffset;
    for (const GlyphLine& line : description.glyphLines) {
        Glyph& glyph = font.getGlyph(std::uint32_t(line.character));  // a character listed twice keeps the last line
        glyph.A = line.A;
        glyph.B = line.B;
        glyph.C = line.C;
        if (width > 0.0f && height > 0.0f) {
            glyph.u1 = float(double(line.x) / width);
            glyph.u2 = float((double(line.x) + line.B) / width);
            glyph.v1 = float(double(line.y) / height);
            glyph.v2 = float((cellHeight + line.y) / height);
        } else {
            glyph.u1 = glyph.u2 = glyph.v1 = glyph.v2 = 0.0f;
        }
    }
}

void AliasFont(const std::string& name, const std::string& target)
{
    std::map<std::string, Font>& table = fontTable();
    auto found = table.find(target);
    // The copy is complete before the entry is written, so a font may be aliased to itself.
    // Refilling the target later does not change the alias.
    Font copy = found == table.end() ? Font() : found->second;  // an unknown target: an empty font
    copy.alias = true;
    table[name] = std::move(copy);
}

Font* findFont(const std::string& name)
{
    auto it = fontTable().find(name);
    return it == fontTable().end() ? nullptr : &it->second;
}

void clearFonts()
{
    fontTable().clear();
    currentFont = nullptr;
}

Font* getCurrentFont()
{
    return currentFont;
}

void setCurrentFont(Font* font)
{
    currentFont = font;
}

void setExtraSpaceWidth(int width)
{
    extraSpaceWidth = width;
}

int getExtraSpaceWidth()
{
    return extraSpaceWidth;
}

bool isSpaceCharacter(std::uint32_t code)
{
    if (code == 160 || code == 8239)
        return true;
    return code == 32 && !Core::LocaleSettings::getIgnoreSpaces();
}

} // namespace Render
