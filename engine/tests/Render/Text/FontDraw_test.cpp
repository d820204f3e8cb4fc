// Drawing with bitmap fonts on a real OpenGL device (SDL offscreen): the demo font is loaded
// through the resource factory, strings and rich text are drawn, and the back buffer is read to
// find the ink where the glyphs are. Logical units are pixels here (256 × 128).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/ColorStack.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Text/TWord.h"
#include "Render/Texture.h"
#include "Support/RichTextSupport.h"
#include "Support/TextureTestSupport.h"

namespace {

// Bounds of the pixels that are not black in an area; empty (width 0) when there are none.
struct Ink
{
    int left = 0, right = -1, bottom = 0, top = -1;
    int count = 0;
    bool any() const { return count > 0; }
};

class FontDrawTest : public texturetest::GLTextureTest
{
protected:
    void SetUp() override
    {
        GLTextureTest::SetUp();
        std::filesystem::create_directories("fonts");
        for (const char* file : {"demo.txt", "demo.png"})
            std::filesystem::copy_file(std::filesystem::path(QD_TEST_DATA_DIR) / "fonts" / file,
                                       std::filesystem::path("fonts") / file);
    }

    void TearDown() override
    {
        Render::clearFonts();  // the font textures go while their device is there
        GLTextureTest::TearDown();
    }

    Render::Font* loadDemoFont(const std::string& name = "default")
    {
        Render::FontDescription d;
        d.name = name;
        d.Load("fonts/demo", true, 0);
        Render::LoadFont(d);
        return Render::findFont(name);
    }

    void beginTextFrame()
    {
        beginFrame();
        gl->EnableBlending(true);
        gl->SetBlendMode(Render::BLEND_ALPHA);
    }

    Ink inkIn(int x0, int y0, int w, int h, std::uint32_t threshold = 0x30)
    {
        const std::vector<std::uint32_t> pixels = gl->ReadPixels(x0, y0, w, h);
        Ink ink;
        ink.left = x0 + w;
        ink.bottom = y0 + h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = pixels.at(std::size_t(y) * w + x);
                const std::uint32_t brightest = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
                if (brightest < threshold)
                    continue;
                ++ink.count;
                ink.left = std::min(ink.left, x0 + x);
                ink.right = std::max(ink.right, x0 + x);
                ink.bottom = std::min(ink.bottom, y0 + y);
                ink.top = std::max(ink.top, y0 + y);
            }
        return ink;
    }

    Ink inkEverywhere() { return inkIn(0, 0, kWidth, kHeight); }

    filetest::LogCapture log{folder.path() / "log.htm"};
    richtext::FontState fonts;
};

TEST_F(FontDrawTest, LoadsTheDemoFontThroughTheFactory)
{
    Render::Font* font = loadDemoFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(Render::isFontLoaded("default"));
    EXPECT_EQ(Render::getDefaultFont(), font);
    EXPECT_EQ(font->height, 19);
    EXPECT_EQ(Render::getFontHeight("default"), 19);
    EXPECT_TRUE(font->hasGlyph('H'));
    EXPECT_EQ(Render::getSpaceAdvance("default"), font->spaceWidth + font->track);

    loadDemoFont();
    EXPECT_EQ(log.count("Font already loaded"), 1u);

    // Measured only: sizes from the picture's header, no texture, so not ready.
    Render::FontDescription measured;
    measured.name = "measured";
    measured.Load("fonts/demo", false, 0);
    EXPECT_EQ(measured.textureWidth, 512);
    EXPECT_EQ(measured.textureHeight, 256);
    Render::LoadFont(measured);
    EXPECT_FALSE(Render::isFontLoaded("measured"));
    EXPECT_EQ(Render::getStringWidthInFont("Hello", "measured"), Render::getStringWidthInFont("Hello", "default"));
    EXPECT_EQ(log.count("Font \"measured\" is not loaded."), 1u);

    EXPECT_EQ(Render::getSpaceAdvance("nothing"), -10);
    EXPECT_EQ(Render::getFont("nothing")->glyphCount(), 0u);  // an empty entry
    EXPECT_EQ(log.count("Font \"nothing\" is not loaded."), 2u);
}

// Fonts declared on one picture file (other sizes, tracks) letter from one device texture, which
// goes when the last of them does.
TEST_F(FontDrawTest, FontsOfOnePictureShareOneDeviceTexture)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    const std::int64_t bytesBefore = resources.getTextureMemoryBytes();
    Render::Font* first = loadDemoFont("first");
    const std::int64_t oneTexture = resources.getTextureMemoryBytes() - bytesBefore;
    ASSERT_GT(oneTexture, 0);
    Render::Font* second = loadDemoFont("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->texture, second->texture);
    EXPECT_EQ(resources.getTextureMemoryBytes() - bytesBefore, oneTexture);
    EXPECT_EQ(second->height, first->height);

    Render::clearFonts();
    EXPECT_EQ(resources.getTextureMemoryBytes(), bytesBefore);
    Render::Font* again = loadDemoFont("again");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->texture, nullptr);
    EXPECT_EQ(resources.getTextureMemoryBytes() - bytesBefore, oneTexture);
}

TEST_F(FontDrawTest, HelloLeavesInkWhereItsGlyphsAre)
{
    Render::Font* font = loadDemoFont();
    ASSERT_TRUE(Render::isFontLoaded("default"));
    const int x0 = 20, y0 = 50;

    beginTextFrame();
    Render::BindFont("default");
    Render::PrintStringF(float(x0), float(y0), "Hello");
    const int width = Render::getLastStringWidth();
    ASSERT_GT(width, 30);

    // Every glyph's cell holds ink; nothing lies outside the string's box.
    std::map<char, Ink> cells;
    int pen = 0;
    for (char c : std::string("Hello")) {
        const Render::Glyph& g = font->getGlyph(std::uint32_t(c));
        pen += g.A;
        SCOPED_TRACE(std::string(1, c));
        cells[c] = inkIn(x0 + pen, y0 - font->yOffset, g.B, font->height + 2 * font->yOffset);
        EXPECT_TRUE(cells[c].any());
        pen += g.B + g.C + font->track;
    }
    // The right cells of the picture: "l" is a tall narrow bar, "o" is short and wide.
    const Ink& l = cells['l'];
    const Ink& o = cells['o'];
    EXPECT_LE(l.right - l.left, 3);
    EXPECT_GT(l.top - l.bottom, 10);
    EXPECT_LT(o.top - o.bottom, l.top - l.bottom - 2);
    EXPECT_GT(o.right - o.left, l.right - l.left + 2);
    EXPECT_EQ(o.bottom, l.bottom);  // same baseline
    const Ink all = inkEverywhere();
    ASSERT_TRUE(all.any());
    EXPECT_GE(all.left, x0);
    EXPECT_LE(all.right, x0 + width);
    EXPECT_GE(all.bottom, y0 - font->yOffset);
    EXPECT_LE(all.top, y0 + font->height + font->yOffset);
    EXPECT_GT(all.top - all.bottom, font->height / 2);  // "H" and "l" are tall
}

TEST_F(FontDrawTest, AlignmentAndVerticalCentring)
{
    loadDemoFont();
    auto drawn = [&](float x, float y, int align, bool vcentre) {
        beginTextFrame();
        Render::BindFont("default");
        Render::PrintStringF(x, y, "Hello", 1.0f, align, vcentre);
        return inkEverywhere();
    };
    const Ink left = drawn(20, 50, 0, false);
    const int width = Render::getLastStringWidth();
    const Ink centred = drawn(128, 50, 2, false);
    const Ink right = drawn(230, 50, 1, false);
    const Ink middle = drawn(20, 50, 0, true);
    EXPECT_EQ(centred.left - left.left, 128 - 20 - width / 2);
    EXPECT_EQ(right.right - left.right, 230 - 20 - width);
    EXPECT_NEAR(left.bottom - middle.bottom, 0.5 * 19, 1.0);

    const Ink doubled = drawn(20, 50, 0, false);
    beginTextFrame();
    Render::BindFont("default");
    Render::PrintStringF(20, 50, "Hello", 2.0f);
    const Ink big = inkEverywhere();
    EXPECT_NEAR(big.right - big.left, 2 * (doubled.right - doubled.left), 2.0);
}

TEST_F(FontDrawTest, RichTextDrawsInItsStyleColourFadedByTheColourStack)
{
    loadDemoFont();
    TText text("Hi {color=#00ff00ff}there{}", "color=#ff0000ff align=left", nullptr);
    const IPoint size = text.getSize();
    ASSERT_GT(size.x, 20);

    beginTextFrame();
    text.Draw(10, 100);  // valign top: the line hangs below y = 100
    const Ink all = inkEverywhere();
    ASSERT_TRUE(all.any());
    EXPECT_GE(all.left, 10);
    EXPECT_LE(all.right, 10 + size.x);
    EXPECT_LE(all.top, 100 + 1);
    EXPECT_GE(all.bottom, 100 - size.y - 1);

    // "Hi" is red, "there" green: the word colours, not the device colour.
    const int hiWidth = text.getLines()[0].getWords()[0].size().x;
    const std::vector<std::uint32_t> hi = gl->ReadPixels(10, 100 - size.y, hiWidth, size.y);
    std::uint32_t reddest = 0;
    for (std::uint32_t p : hi)
        reddest = std::max(reddest, p & 0xFFFFFFu);
    EXPECT_GT((reddest >> 16) & 0xFF, 0x80u);
    EXPECT_EQ((reddest >> 8) & 0xFF, 0u);
    const Ink there = inkIn(10 + hiWidth + 4, 100 - size.y, size.x - hiWidth - 4, size.y);
    EXPECT_TRUE(there.any());
    const std::vector<std::uint32_t> green =
        gl->ReadPixels(there.left, there.bottom, there.right - there.left + 1, there.top - there.bottom + 1);
    EXPECT_TRUE(std::none_of(green.begin(), green.end(), [](std::uint32_t p) { return ((p >> 16) & 0xFF) > 0x10; }));

    // A transparent colour-stack top hides the words; the stack's tint does not colour them.
    beginTextFrame();
    Render::BeginAlpha(0.0f);
    text.Draw(10, 100);
    Render::EndAlpha();
    EXPECT_FALSE(inkEverywhere().any());

    beginTextFrame();
    Render::BeginColor(Color(0, 0, 255, 255));
    text.Draw(10, 100);
    Render::EndColor();
    const std::vector<std::uint32_t> tinted = gl->ReadPixels(10, 100 - size.y, hiWidth, size.y);
    EXPECT_TRUE(std::any_of(tinted.begin(), tinted.end(), [](std::uint32_t p) { return ((p >> 16) & 0xFF) > 0x80; }));
}

// With no default font, a word without a font that can draw adds no ink to what the word drawn
// before it (in a real font) left.
TEST_F(FontDrawTest, WordWithoutAFontDrawsNothing)
{
    loadDemoFont("demo");
    TText first("Hi", "font=demo align=left", nullptr);
    beginTextFrame();
    first.Draw(10, 100);
    const int firstInk = inkEverywhere().count;
    ASSERT_GT(firstInk, 0);
    struct Case
    {
        const char* name;
        const char* text;
        const char* style;
    };
    for (const Case& c : {Case {"no font named", "there", "align=left"},
                          Case {"unknown font", "there", "font=nosuch align=left"}}) {
        SCOPED_TRACE(c.name);
        TText second(c.text, c.style, nullptr);
        beginTextFrame();
        first.Draw(10, 100);
        second.Draw(10, 60);
        EXPECT_EQ(inkEverywhere().count, firstInk);
    }
}

// A word keeps its glyphs in a vertex buffer of its own; it lands on exactly the pixels of the same
// string printed directly, at whole and at fractional positions, translucent too.
TEST_F(FontDrawTest, AWordDrawsThePixelsOfTheSameStringPrinted)
{
    loadDemoFont();
    for (const FPoint at : {FPoint(20.0f, 50.0f), FPoint(31.5f, 70.25f)}) {
        SCOPED_TRACE(at.x);
        for (const char* colour : {"#ffffffff", "#40c08080"}) {
            SCOPED_TRACE(colour);
            const Color k(colour);
            TWord word("Hello there", std::string("color=") + colour, nullptr);
            beginTextFrame();
            gl->SetColor(Color(255, 255, 255, 255));
            word.Draw(at.x, at.y);
            const std::vector<std::uint32_t> kept = gl->ReadPixels(0, 0, kWidth, kHeight);
            beginTextFrame();
            gl->SetColor(k);
            Render::BindFont("default");
            Render::PrintStringF(at.x, at.y, "Hello there");
            const std::vector<std::uint32_t> printed = gl->ReadPixels(0, 0, kWidth, kHeight);
            EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0; }));
            for (std::size_t i = 0; i < printed.size(); ++i)
                ASSERT_EQ(kept[i], printed[i]) << "pixel " << i % kWidth << ", " << i / kWidth;
        }
    }
}

TEST_F(FontDrawTest, TextBlocksAlignToTheirPoint)
{
    loadDemoFont();
    TText block("Hello\nHi", "align=right valign=bottom", nullptr);
    const IPoint size = block.getSize();
    const int lineHeight = 19;
    EXPECT_EQ(size.y, 2 * lineHeight);

    beginTextFrame();
    block.Draw(200, 30);  // bottom at y = 30, right ends at x = 200
    const Ink all = inkEverywhere();
    ASSERT_TRUE(all.any());
    EXPECT_LE(all.right, 200);
    EXPECT_GE(all.left, 200 - size.x);
    EXPECT_GE(all.bottom, 30 - 1);
    EXPECT_LE(all.top, 30 + size.y + 1);
    // The second line ("Hi") sits in the lower half, right-aligned too.
    const Ink lower = inkIn(0, 30, kWidth, lineHeight);
    EXPECT_TRUE(lower.any());
    EXPECT_GT(lower.left, all.left);
}

} // namespace
