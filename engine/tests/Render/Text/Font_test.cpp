#include <gtest/gtest.h>

#include <string>

#include "Core/Util/LocaleSettings.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/FontText.h"
#include "Support/FileTestSupport.h"

namespace {

using filetest::LogCapture;
using filetest::TempWorkingFolder;

// Cells 17 pixels high with a margin of 1 on every side, so glyph spacing loses 1 on A and C and
// the cell gains 2 in width; the font's line height is 15.
const char* const description =
    "ascent = 12\n"
    "descent = 3\n"
    "height = 17\n"
    "xOffset = 1\n"
    "yOffset = 1\n"
    "numChars = 5\n"
    "char = 65; A = 1; B = 8; C = 2; x = 10; y = 20; \n"             // A: advance 0 + 10 + 1
    "char = 66; A = 2; B = 6; C = 3; x = 30; y = 20; \r\n"           // B: advance 1 + 8 + 2
    "char = 1046; A = 1; B = 10; C = 1; x = 50; y = 40; \n"          // Cyrillic Zhe: 0 + 12 + 0
    "char = 48; A = 1; B = 5; C = 1; x = 70; y = 40; \n"             // 0: 0 + 7 + 0
    "char = 49; A = 1; B = 5; C = 1; x = 80; y = 40; \n";            // 1: 0 + 7 + 0

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Render::clearFonts();
        Render::setDigitGroupSeparator("");
        Render::setExtraSpaceWidth(0);
    }
    void TearDown() override
    {
        Render::clearFonts();
        Render::setDigitGroupSeparator("");
        Render::setExtraSpaceWidth(0);
    }

    // A font of the description above on a 256 × 128 picture, with track 2.
    Render::Font& makeFont(const std::string& name = "test", int track = 2, float scale = 1.0f)
    {
        Render::FontDescription d;
        d.name = name;
        d.track = track;
        d.scale = scale;
        d.textureWidth = 256;
        d.textureHeight = 128;
        d.readDescription(description, 128, "font/" + name);
        Render::fillFontEntry(d);
        return *Render::findFont(name);
    }

    TempWorkingFolder folder;
    LogCapture log{folder.path() / "log.htm"};
};

TEST_F(FontTest, DescriptionGivesSpacingAndCells)
{
    Render::FontDescription d;
    d.readDescription(description, 128, "font/test");
    EXPECT_EQ(d.height, 15);
    EXPECT_EQ(d.yOffset, 1);
    EXPECT_EQ(d.spaceWidth, 3);
    ASSERT_EQ(d.glyphLines.size(), 5u);
    const Render::GlyphLine& a = d.glyphLines[0];
    EXPECT_EQ(a.character, 65);
    EXPECT_EQ(a.A, 0);
    EXPECT_EQ(a.B, 10);
    EXPECT_EQ(a.C, 1);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 128 - 2 - 20 - 3 - 1);  // bottom row of the cell, counted from the bottom
    EXPECT_EQ(d.glyphLines[1].character, 66);  // a Windows line end reads the same
    EXPECT_EQ(d.glyphLines[1].C, 2);
    EXPECT_EQ(log.count("ERROR"), 0u) << log.text();

    Render::Font& font = makeFont();
    ASSERT_TRUE(font.hasGlyph(1046));
    EXPECT_FALSE(font.hasGlyph(67));
    const Render::Glyph& zhe = font.getGlyph(1046);
    EXPECT_FLOAT_EQ(zhe.u1, 50.0f / 256.0f);
    EXPECT_FLOAT_EQ(zhe.u2, 62.0f / 256.0f);
    EXPECT_FLOAT_EQ(zhe.v1, float(128 - 2 - 40 - 3 - 1) / 128.0f);
    EXPECT_FLOAT_EQ(zhe.v2, float(128 - 2 - 40 - 3 - 1 + 17) / 128.0f);
    // The code is taken modulo 65536.
    EXPECT_TRUE(font.hasGlyph(65 + 65536));
}

TEST_F(FontTest, BadDescriptionLinesAreReportedAndKept)
{
    Render::FontDescription d;
    d.readDescription("ascent = 1\ndescent = 0\nheight = 8\nxOffset = 0\nyOffset = 0\nnumChars = 4\n"
                      "char = 65; A = 1; B = 2; C = 3; x = 4; y = 5;\n"
                      "char = 66; A = 1; B = oops\n"
                      "char = 2147483648; A = -2147483648; B = 2147483647; C = 0; x = 0; y = 0;\n",
                      16, "font/bad");
    ASSERT_EQ(d.glyphLines.size(), 3u);  // numChars promised one line more than there is
    EXPECT_EQ(d.glyphLines[1].character, 66);
    EXPECT_EQ(d.glyphLines[1].A, 1);
    EXPECT_EQ(d.glyphLines[1].B, 0);
    EXPECT_EQ(d.glyphLines[2].B, 2147483647);
    EXPECT_EQ(log.count("Font \"font/bad\". Char coordinates definition at line 1 is wrong."), 1u);
    EXPECT_EQ(log.count("Char coordinates definition at line 3 is wrong."), 1u);
    EXPECT_EQ(log.count("is wrong."), 2u);

    // Nothing but garbage: no glyphs, nothing read out of the text.
    Render::FontDescription empty;
    empty.readDescription("", 16, "font/empty");
    EXPECT_TRUE(empty.glyphLines.empty());
    Render::FontDescription huge;
    huge.readDescription("a\nb\nc\nd\ne\nnumChars = 2000000000\n", 16, "font/huge");
    EXPECT_TRUE(huge.glyphLines.empty());
}

TEST_F(FontTest, GlyphLineParsingFollowsTheFormat)
{
    struct Case {
        const char* line;
        int read;
    };
    const Case cases[] = {
        {"char = 65; A = 1; B = 2; C = 3; x = 4; y = 5; ", 6},
        {"char=65;A=1;B=2;C=3;x=4;y=5", 6},
        {"char =  -65;A = +1;  B = 2;C = 3; x=4; y = 5", 6},
        {"char = 65 ; A = 1;", 1},  // a blank before ";" stops the scan
        {" char = 65;", 0},
        {"char = 65; A = 1; B = 2; C = 3; x = 4; y = ", 5},
        {"", 0},
    };
    for (const Case& c : cases) {
        Render::GlyphLine glyph;
        EXPECT_EQ(Render::FontDescription::parseGlyphLine(c.line, glyph), c.read) << c.line;
    }
}

TEST_F(FontTest, MeasuringCountsEveryTrackDrawingDropsTheLast)
{
    const Render::Font& font = makeFont();
    struct Case {
        const char* text;
        float measured;
        int drawn;
    };
    const Case cases[] = {
        {"", 0.0f, 0},
        {"A", 11 + 2, 11},                      // (A + B + C + track) against A + B + C
        {"AB", 13 + 13, 13 + 11},
        {"A B", 13 + 5 + 13, 13 + 5 + 11},      // a space: spaceWidth 3 + track 2
        {"A?B", 13 + 13, 13 + 11},              // no glyph: nothing
        {"\xD0\x96", 12 + 2, 12},               // Cyrillic Zhe, two bytes
        {"A\xC2\xA0" "A", 13 + 5 + 13, 13 + 5 + 11},  // no-break space
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Render::measureString(c.text, &font), c.measured) << c.text;
        EXPECT_EQ(Render::buildGlyphVertices(font, c.text, 0xFFFFFFFF), c.drawn) << c.text;
        EXPECT_EQ(Render::getLastStringWidth(), c.drawn) << c.text;
    }

    EXPECT_EQ(Render::measureString("A", nullptr), 0.0f);
    EXPECT_EQ(Render::getStringWidth("A"), 0);  // no current font
    Render::setCurrentFont(Render::findFont("test"));
    EXPECT_EQ(Render::getStringWidth("AB"), 26);

    // The font's scale applies to both.
    const Render::Font& big = makeFont("big", 2, 1.5f);
    EXPECT_FLOAT_EQ(Render::measureString("A", &big), 13 * 1.5f);
    EXPECT_EQ(Render::buildGlyphVertices(big, "A", 0), 16);  // 11 × 1.5 truncated

    // The extra space width of rich-text words widens spaces only.
    Render::setExtraSpaceWidth(4);
    EXPECT_FLOAT_EQ(Render::measureString("A B", &font), 13 + 9 + 13);
}

TEST_F(FontTest, GlyphQuadsAndTheStringLimit)
{
    const Render::Font& font = makeFont();
    ASSERT_EQ(Render::buildGlyphVertices(font, "BA", 0x80FF0000), 24);
    ASSERT_EQ(Render::getGlyphCount(), 2);
    const Vertex2D* v = Render::getGlyphVertices();
    const Render::Glyph& a = *font.findGlyph('A');
    // The second glyph starts at the first one's advance (1 + 8 + 2 + track 2) plus its own A (0).
    EXPECT_FLOAT_EQ(v[6].x, 13.0f);
    EXPECT_FLOAT_EQ(v[7].x, 23.0f);
    EXPECT_FLOAT_EQ(v[6].y, -1.0f);   // the cell margin below the line
    EXPECT_FLOAT_EQ(v[8].y, 16.0f);   // height + yOffset
    EXPECT_EQ(v[6].color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(v[6].u, a.u1);
    EXPECT_FLOAT_EQ(v[6].v, a.v1);
    EXPECT_FLOAT_EQ(v[11].u, a.u2);
    EXPECT_FLOAT_EQ(v[11].v, a.v2);

    const std::string full(400, 'A');
    Render::buildGlyphVertices(font, full + "  ??", 0);  // spaces and missing glyphs use no room
    EXPECT_EQ(Render::getGlyphCount(), 400);
    EXPECT_EQ(log.count("String is too long"), 0u);

    EXPECT_EQ(Render::buildGlyphVertices(font, full + "B", 0), 400 * 13 - 2);
    EXPECT_EQ(Render::getGlyphCount(), 400);
    EXPECT_EQ(log.count("String is too long"), 1u);
}

TEST_F(FontTest, AliasesShareTheTargetsGlyphs)
{
    makeFont("main");
    Render::AliasFont("other", "main");
    Render::AliasFont("third", "other");  // an alias of an alias keeps the glyphs too
    Render::AliasFont("nothing", "unknown");
    for (const char* name : {"other", "third"}) {
        const Render::Font* alias = Render::findFont(name);
        ASSERT_NE(alias, nullptr);
        EXPECT_TRUE(alias->alias);
        EXPECT_EQ(alias->name, "main");
        EXPECT_FLOAT_EQ(Render::measureString("AB", alias), 26.0f) << name;
    }
    EXPECT_EQ(Render::findFont("unknown"), nullptr);
    EXPECT_EQ(Render::findFont("nothing")->glyphCount(), 0u);

    // Loading the target again leaves the alias's copy alone.
    Render::FontDescription d;
    d.name = "main";
    Render::fillFontEntry(d);
    EXPECT_EQ(Render::findFont("main")->glyphCount(), 0u);
    EXPECT_FLOAT_EQ(Render::measureString("AB", Render::findFont("other")), 26.0f);
}

TEST_F(FontTest, IgnoreSpacesMakesTheBlankAGlyph)
{
    Render::Font& font = makeFont();
    EXPECT_TRUE(Render::isSpaceCharacter(32));
    Core::LocaleSettings::setIgnoreSpaces(true);
    EXPECT_FALSE(Render::isSpaceCharacter(32));
    EXPECT_TRUE(Render::isSpaceCharacter(160));
    EXPECT_TRUE(Render::isSpaceCharacter(8239));
    EXPECT_FLOAT_EQ(Render::measureString("A A", &font), 26.0f);  // no glyph for 32: nothing
    Render::Glyph& blank = font.getGlyph(32);
    blank.B = 4;
    EXPECT_FLOAT_EQ(Render::measureString("A A", &font), 32.0f);
    Core::LocaleSettings::setIgnoreSpaces(false);
}

TEST_F(FontTest, DigitGrouping)
{
    EXPECT_FALSE(Render::isDigitGroupingEnabled());
    EXPECT_EQ(Render::formatNumbers("1234567", false), "1234567");

    Render::setDigitGroupSeparator(",");
    ASSERT_TRUE(Render::isDigitGroupingEnabled());
    const std::pair<const char*, const char*> numbers[] = {
        {"1234567", "1,234,567"}, {"12345.678", "12,345.678"}, {"123", "123"}, {"1234", "1,234"},
        {"123456", "123,456"},    {".5", ".5"},                {"", ""},       {"1000000.25", "1,000,000.25"},
    };
    for (const auto& [number, grouped] : numbers)
        EXPECT_EQ(Render::groupDigits(number), grouped) << number;

    EXPECT_EQ(Render::formatNumbers("Score: 12345, time 1234.5", false), "Score: 12,345, time 1,234.5");
    EXPECT_EQ(Render::formatNumbers("{size=1000}5000", true), "{size=1000}5,000");
    EXPECT_EQ(Render::formatNumbers("{size=1000}5000", false), "{size=1,000}5,000");
    EXPECT_EQ(Render::formatNumbers("{unclosed 1000", true), "{unclosed 1000");

    // Positions count characters: "Жж" is four bytes but two characters.
    const auto runs = Render::findNumberRuns("\xD0\x96\xD0\xB6 12.5 {7} 3", true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::make_pair(std::size_t(3), std::size_t(7)));
    EXPECT_EQ(runs[1], std::make_pair(std::size_t(12), std::size_t(13)));
    EXPECT_EQ(Render::formatNumbers("\xD0\x96 98765", false), "\xD0\x96 98,765");

    // A blank separator becomes the narrow no-break space, which then measures as a narrow space.
    Render::setDigitGroupSeparator(" ");
    EXPECT_EQ(Render::getDigitGroupSeparator(), "\xE2\x80\xAF");
    const Render::Font& font = makeFont();
    // "1000" becomes 1, narrow space, 000; the glyphs advance 9 each (7 + track 2); with spaceCoeff
    // 0 the narrow space advances by minus the extra space width: 0.
    EXPECT_FLOAT_EQ(Render::measureString("1000", &font), 4 * 9.0f);
    Render::findFont("test")->spaceCoeff = 1.0f;  // a whole space kept: 3 + 2
    EXPECT_FLOAT_EQ(Render::measureString("1000", &font), 4 * 9.0f + 5.0f);
    Render::findFont("test")->spaceCoeff = 0.0f;
    Render::setExtraSpaceWidth(6);  // inside a rich-text word the narrow space moves back by it
    EXPECT_FLOAT_EQ(Render::measureString("1000", &font), 4 * 9.0f - 6.0f);
    EXPECT_EQ(Render::buildGlyphVertices(font, "1\xE2\x80\xAF" "000", 0), 4 * 9 - 2 - 6);
}

TEST_F(FontTest, DescriptionFileThroughTheFileLayer)
{
    filetest::writeFile(folder.path() / "font" / "small.txt", description);
    Render::FontDescription d;
    EXPECT_TRUE(d.readDescriptionFile("font\\small", 128));
    EXPECT_EQ(d.glyphLines.size(), 5u);
    Render::FontDescription missing;
    EXPECT_FALSE(missing.readDescriptionFile("font/none", 128));
    EXPECT_TRUE(missing.glyphLines.empty());
}

// The committed demo font (tools/fontmaker): its description fits its picture.
TEST(DemoFont, CoversLatinLatin1AndCyrillic)
{
    const std::string base = std::string(QD_TEST_DATA_DIR) + "/fonts/demo";
    const std::string png = filetest::readFile(base + ".png");
    ASSERT_GT(png.size(), 24u);
    auto bigEndian = [&](std::size_t at) {
        return int((unsigned char)png[at]) << 24 | int((unsigned char)png[at + 1]) << 16
               | int((unsigned char)png[at + 2]) << 8 | int((unsigned char)png[at + 3]);
    };
    const int width = bigEndian(16);  // the IHDR chunk
    const int height = bigEndian(20);

    Render::FontDescription d;
    d.name = "demo";
    d.textureWidth = width;
    d.textureHeight = height;
    d.readDescription(filetest::readFile(base + ".txt"), height, "fonts/demo");
    Render::fillFontEntry(d);
    const Render::Font* font = Render::findFont("demo");
    for (std::uint32_t code : {std::uint32_t('A'), std::uint32_t('z'), std::uint32_t('0'), 0xE9u, 0xDFu, 0x416u,
                               0x44Fu, 0x401u, 0x20ACu})
        EXPECT_TRUE(font->hasGlyph(code)) << code;
    EXPECT_EQ(d.height, 19);
    for (const Render::GlyphLine& g : d.glyphLines) {
        EXPECT_GE(g.x, 0) << g.character;
        EXPECT_LE(g.x + g.B, width) << g.character;
        EXPECT_LE(g.y + d.height + 2 * d.yOffset, height) << g.character;
    }
    // Proportional: "W" is wider than "i", and the advance is the font's own.
    EXPECT_GT(Render::measureString("W", font), Render::measureString("i", font));
    Render::clearFonts();
}

} // namespace
