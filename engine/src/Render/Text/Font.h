#pragma once
// Bitmap fonts: a texture of glyph cells and, per character, the cell's texture rectangle and its
// spacing (A before the cell, B the cell width, C after it, as in the description files). Fonts are
// kept for the life of the process in one table by name; one of them is current.
//
// Text is UTF-8; glyphs are looked up by the low 16 bits of a code point. Measuring and turning text
// into glyph quads are in Render/FontText.h, reading description files in Render/FontDescription.h.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Render {

class Texture;
class FontDescription;

struct Glyph
{
    int A = 0;  // space before the cell
    int B = 0;  // cell width
    int C = 0;  // space after the cell
    float u1 = 0.0f;
    float u2 = 0.0f;
    float v1 = 0.0f;  // bottom of the cell (v = 0 is the bottom of the picture)
    float v2 = 0.0f;
};

class Font
{
public:
    Font() = default;
    // Copies the glyphs and the character table; the texture is shared.
    Font(const Font& other);
    Font& operator=(const Font& other);
    Font(Font&&) noexcept = default;
    Font& operator=(Font&&) noexcept = default;
    ~Font() = default;

    bool hasGlyph(std::uint32_t code) const;
    // The glyph of the code, entered empty when missing.
    Glyph& getGlyph(std::uint32_t code);
    // The glyph of the code, or null when it has none.
    const Glyph* findGlyph(std::uint32_t code) const;
    std::size_t glyphCount() const { return glyphs.size(); }
    // Drops every glyph and the whole character table.
    void clearGlyphs();

    // Shared by the font and its aliases; released with the last of them.
    std::shared_ptr<Texture> texture;
    int height = 0;      // line height in font pixels, without the cell margins
    int track = 0;       // extra advance after every glyph and space
    int yOffset = 0;     // cell margin above and below
    int spaceWidth = 0;  // advance of a space
    std::string name;    // an alias keeps its target's name
    float spaceCoeff = 0.0f;  // share of a space a narrow no-break space keeps
    float scale = 1.0f;
    bool alias = false;

private:
    static constexpr std::uint16_t noGlyph = 0xFFFF;
    using Page = std::array<std::uint16_t, 256>;

    // Two levels over the 16-bit range: a page of 256 entries is made when one of its characters
    // is first entered.
    std::array<std::unique_ptr<Page>, 256> pages;
    std::vector<Glyph> glyphs;
};

// ---- The font table ---------------------------------------------------------------------------

// Fills the table entry of the description's name from it (glyph lines turned into texture
// rectangles), replacing what the entry held. No check whether a ready font is replaced: that is
// LoadFont's.
void fillFontEntry(const FontDescription& description);

// The entry `name` becomes a copy of the target font sharing its texture, marked as an alias. An
// unknown target gives an empty alias.
void AliasFont(const std::string& name, const std::string& target);

// The table entry of the name, or null; no check, no message (see getFont for the checked form).
Font* findFont(const std::string& name);
// Empties the table and forgets the current font (tests, shut-down).
void clearFonts();

// The current font: the one most recently bound; null before the first bind.
Font* getCurrentFont();
void setCurrentFont(Font* font);

// Added to every space while a rich-text word is built or measured; 0 otherwise.
void setExtraSpaceWidth(int width);
int getExtraSpaceWidth();

// 160 and 8239 always; 32 unless the locale lays text out without spaces.
bool isSpaceCharacter(std::uint32_t code);

// ---- Device side ------------------------------------------------------------------------------
// These need the texture and the render device; they are implemented with them
// (Render/FontDraw.cpp).

// A ready font exists under the name: it has a texture that needs no upload.
bool isFontLoaded(const std::string& name);
// isFontLoaded; when false, logs "Font \"<name>\" is not loaded." and returns false.
bool checkFont(const std::string& name);
// checkFont, then the entry (an unknown name gets an empty entry).
Font* getFont(const std::string& name);
// The font "default" when it is ready, else null.
Font* getDefaultFont();
// Logs "Font already loaded" when a ready font of that name exists; fills the entry in any case.
void LoadFont(const FontDescription& description);
// The font becomes current and its texture is bound (at stage 0, bind mode 0 / as glyph mask).
void BindFont(const std::string& name);
void BindFontAsMask(const std::string& name);
int getFontHeight(const std::string& name);
int getCurrentFontHeight();
float getSpaceCoeff(const std::string& name);
// -10 for a font that is not loaded, else spaceWidth + track + extra space width.
int getSpaceAdvance(const std::string& name);
float getNarrowSpaceReduction(const Font* font);

} // namespace Render
