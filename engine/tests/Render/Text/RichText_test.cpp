// Rich text elements and layout on fixed-width test fonts: styles and their two attribute forms,
// word and line measuring, wrapping, justification, the XML form and copies.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "Support/FileTestSupport.h"
#include "Support/RichTextSupport.h"
#include "Render/Text/TLine.h"
#include "Render/Text/TText.h"
#include "Render/Text/TWord.h"

namespace {

using richtext::lineTexts;
using richtext::lineWidths;
using Lines = std::vector<std::string>;
using Widths = std::vector<int>;

class RichTextTest : public ::testing::Test
{
protected:
    RichTextTest()
    {
        mono = richtext::makeMonoFont("mono", 10, 10, 20);  // every character and space: 10 wide
        style.font = mono;
    }

    TextStyle styleWith(const std::string& attributes) const
    {
        TextStyle s = style;
        TextStyle::readAttributes(attributes, s);
        return s;
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    richtext::FontState fonts;
    Render::Font* mono = nullptr;
    TextStyle style;
};

TEST_F(RichTextTest, InlineAttributesApplyLeftToRight)
{
    struct Case
    {
        const char* attributes;
        float xScale, yScale;
        int width, shift, align, valign;
    };
    // Start: scales 1, width 0, shift 0, align left (0), valign top (3).
    const Case cases[] = {
        {"align=right valign=bottom", 1, 1, 0, 0, 1, 4},
        {"align=width valign=center", 1, 1, 0, 0, 5, 2},
        {"align=justify valign=middle", 1, 1, 0, 0, 2, 2},  // unknown names give centre
        {"scale=2 xScale=3", 3, 2, 0, 0, 0, 3},
        {"xScale=3 scale=2", 2, 2, 0, 0, 0, 3},
        {"width=70000 shift=-3", 1, 1, 4464, -3, 0, 3},      // kept in 16 and 8 bits
        {"shift=200 width=abc", 1, 1, 0, -56, 0, 3},
        {"  punctuation  width=40 width=50 bogus=1 =2 width=", 1, 1, 50, 0, 0, 3},
    };
    for (const Case& c : cases) {
        TextStyle s;
        s.align = TEXT_ALIGN_LEFT;
        TextStyle::readAttributes(c.attributes, s);
        SCOPED_TRACE(c.attributes);
        EXPECT_FLOAT_EQ(s.xScale, c.xScale);
        EXPECT_FLOAT_EQ(s.yScale, c.yScale);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.shift, c.shift);
        EXPECT_EQ(s.align, c.align);
        EXPECT_EQ(s.valign, c.valign);
    }

    TextStyle coloured;
    TextStyle::readAttributes("color=#ff000080 font=mono", coloured);
    EXPECT_EQ(coloured.color, Color(255, 0, 0, 128));
    EXPECT_EQ(coloured.font, mono);
}

TEST_F(RichTextTest, XmlAttributesLetScalesWinAndKeepUnknownAlignments)
{
    TiXmlDocument doc;
    doc.Parse("<t xScale='3' scale='2' align='justify' valign='bottom' width='70000' color='0;0;255'/>");
    TextStyle s;
    s.align = TEXT_ALIGN_LEFT;
    TextStyle::readXml(s, doc.RootElement());
    EXPECT_FLOAT_EQ(s.xScale, 3.0f);
    EXPECT_FLOAT_EQ(s.yScale, 2.0f);
    EXPECT_EQ(s.align, TEXT_ALIGN_LEFT);
    EXPECT_EQ(s.valign, TEXT_VALIGN_BOTTOM);
    EXPECT_EQ(s.width, 4464);
    EXPECT_EQ(s.color, Color(0, 0, 255, 255));
}

TEST_F(RichTextTest, ReplaceStyleChangesOnlyFieldsEqualToTheOldStyle)
{
    TextStyle red;
    red.color = Color(255, 0, 0);
    red.width = 100;
    red.align = TEXT_ALIGN_LEFT;
    red.font = mono;

    TextStyle start;  // defaults with a colour and width of its own
    start.color = Color(0, 255, 0);
    start.width = 50;
    TWord word("abc", "", &start);
    EXPECT_EQ(word.getSize(), IPoint(0, 0));  // no font, no default font: nothing to measure

    word.ReplaceStyle(TextStyle(), red);
    EXPECT_EQ(word.getStyle().color, Color(0, 255, 0));
    EXPECT_EQ(word.getStyle().width, 50);
    EXPECT_EQ(word.getStyle().align, TEXT_ALIGN_LEFT);
    EXPECT_EQ(word.getStyle().font, mono);
    EXPECT_EQ(word.getSize(), IPoint(30, 20));  // measured again in the new font
}

TEST_F(RichTextTest, WordsMeasureWithScalesShiftAndExtraSpace)
{
    EXPECT_EQ(TWord("ab cd", "", &style).getSize(), IPoint(50, 20));
    EXPECT_EQ(TWord("ab cd", "xScale=1.55 yScale=0.5 shift=3", &style).getSize(), IPoint(77, 13));
    EXPECT_EQ(TWord("", "", &style).getSize(), IPoint(0, 20));  // an empty word has the font's height

    TWord spaced("a b c", "", &style);
    spaced.setExtraSpace(4);
    EXPECT_EQ(spaced.getSize().x, 58);
    EXPECT_EQ(Render::getExtraSpaceWidth(), 0);  // only while the word measures itself
    spaced.setExtraSpace(-1);
    EXPECT_EQ(spaced.getSize().x, 48);

    // Numbers are grouped when grouping is on; the narrow space adds nothing with spaceCoeff 0.
    Render::setDigitGroupSeparator(" ");
    TWord number("12345", "", &style);
    EXPECT_EQ(number.getText(), "12\xE2\x80\xAF" "345");
    EXPECT_EQ(number.getSize().x, 50);
    Render::setDigitGroupSeparator("");

    // Measuring counts every glyph's track, the last one too.
    TextStyle tracked = style;
    tracked.font = richtext::makeMonoFont("tracked", 10, 10, 20, 2);
    EXPECT_EQ(TWord("ab", "", &tracked).getSize().x, 24);
}

TEST_F(RichTextTest, LinesSumWidthsAndTakeTheTallestWord)
{
    TLine line("ab{scale=2}cd{}", "", &style);
    ASSERT_EQ(line.getWords().size(), 2u);
    EXPECT_EQ(line.getSize(), IPoint(20 + 40, 40));
    EXPECT_EQ(line.getText(), "abcd");
    EXPECT_EQ(TLine("", "", &style).getSize(), IPoint(0, 20));
}

// A scale from data is checked where it is read: an infinite or huge one (text tables, layer texts)
// is logged and the style keeps its own. Before, floor(width x inf) went to an integer and the
// wrapping line's running total overflowed.
TEST_F(RichTextTest, InfiniteOrHugeScalesAreLoggedAndIgnored)
{
    TextStyle s = style;
    s.width = 100;
    const Lines unscaled = lineTexts(TText("aa {scale=1}bb cc dd ee ff gg{} hh", "", &s));
    ASSERT_EQ(unscaled.size(), 3u);
    for (const char* run : {"{scale=1e39}", "{scale=inf}", "{xScale=-inf}", "{scale=nan}", "{xScale=1001}"}) {
        SCOPED_TRACE(run);
        TText text(std::string("aa ") + run + "bb cc dd ee ff gg{} hh", "", &s);
        EXPECT_EQ(lineTexts(text), unscaled);
    }
    EXPECT_GE(log.count("is out of range"), 5u);   // once at least for each run (each read of it logs)
    EXPECT_EQ(styleWith("scale=1000").xScale, 1000.0f);
}

TEST_F(RichTextTest, WrapsAtTheWidth)
{
    struct Case
    {
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"aaaaaa bbbbbb", 100, {"aaaaaa", "bbbbbb"}},                       // the space broken at is dropped
        {"aaaaaaaaaaaaaaa", 100, {"aaaaaaaaaaaaaaa"}},                      // too wide: a line of its own
        {"aa aaaaaaaaaaaaaaa bb", 100, {"aa", "aaaaaaaaaaaaaaa", "bb"}},
        {"aaaaaaaaa!", 95, {"aaaaaaaaa!"}},                                 // punctuation stays
        {"aaaa bbbb! cc", 100, {"aaaa bbbb!", "cc"}},
        {"aaaa {color=#ff0000}bbbb cccc{} dd", 100, {"aaaa bbbb", "cccc dd"}},
        {"aaaaaa bbbbbb", 0, {"aaaaaa bbbbbb"}},                            // no width: no wrapping
        {"ab\n\ncd\n", 0, {"ab", "", "cd"}},
        {"  ab  \r\n  cd", 0, {"ab", "cd"}},
        {" ", 100, {""}},
        {"", 0, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle s = style;
        s.width = std::int16_t(c.width);
        TText text(c.text, "", &s);
        EXPECT_EQ(lineTexts(text), c.lines);
    }

    TextStyle s = style;
    s.width = 100;
    TText styled("aaaa {color=#ff0000}bbbb cccc{} dd", "", &s);
    ASSERT_EQ(styled.getLines().size(), 2u);
    EXPECT_EQ(styled.getLines()[1].getWords()[0].getStyle().color, Color(255, 0, 0));  // the run's style goes on
    EXPECT_EQ(styled.getSize(), IPoint(90, 40));
}

TEST_F(RichTextTest, WrapsByCharacterWithoutSpaces)
{
    Core::LocaleSettings::setIgnoreSpaces(true);
    TextStyle s = style;
    s.width = 45;
    TText text("abcdefghij", "", &s);
    EXPECT_EQ(lineTexts(text), (Lines{"abcd", "efgh", "ij"}));
}

TEST_F(RichTextTest, JustifiesEveryLineButTheLast)
{
    TextStyle s = style;
    s.width = 100;
    s.align = TEXT_ALIGN_WIDTH;

    TText three("aa aa aa aa aa aa aa", "", &s);
    EXPECT_EQ(lineTexts(three), (Lines{"aa aa aa", "aa aa aa", "aa"}));
    EXPECT_EQ(lineWidths(three), (Widths{100, 100, 20}));

    TText noSpaces("aaaaaaaaaaaaaaa aa", "", &s);
    EXPECT_EQ(lineWidths(noSpaces), (Widths{150, 20}));

    TText one("aa aa", "", &s);
    EXPECT_EQ(lineWidths(one), (Widths{50}));

    // A gap wider than 8 bits of spacing is filled as far as it goes, not wrapped to a negative.
    s.width = 1000;
    TText wide("aa aa\nb", "", &s);
    EXPECT_EQ(lineWidths(wide), (Widths{50 + 127, 10}));

    s.width = 100;
    s.align = TEXT_ALIGN_LEFT;
    TText left("aa aa aa aa aa aa aa", "", &s);
    EXPECT_EQ(lineWidths(left), (Widths{80, 80, 20}));
}

TEST_F(RichTextTest, XmlFormTakesLinesWithTheirOwnStyles)
{
    TiXmlDocument doc;
    doc.Parse("<text font='mono' align='left' width='500'>"
              "<line color='#ff0000ff'>Hello,</line><line scale='2'>world</line><line/></text>");
    TText text(doc.RootElement());
    EXPECT_EQ(text.getSource(), "Hello,world");  // lines joined without a separator
    EXPECT_FALSE(text.isDirty());
    ASSERT_EQ(text.getLines().size(), 3u);
    EXPECT_EQ(text.getLines()[0].getWords()[0].getStyle().color, Color(255, 0, 0));
    EXPECT_EQ(text.getLines()[1].getText(), "world");
    EXPECT_EQ(text.getLines()[1].size(), IPoint(100, 40));
    EXPECT_EQ(text.getStyle().align, TEXT_ALIGN_LEFT);
    EXPECT_EQ(text.getStyle().width, 500);

    TiXmlDocument plainDoc;
    plainDoc.Parse("<text font='mono' width='50'>one two</text>");
    TText plain(plainDoc.RootElement());
    EXPECT_EQ(plain.getSource(), "one two");
    EXPECT_EQ(lineTexts(plain), (Lines{"one", "two"}));
}

TEST_F(RichTextTest, CopiesAreIndependent)
{
    TText original("first", "", &style);
    TText copy(original);
    EXPECT_EQ(copy.getText(), "first");
    copy.setText("second");
    EXPECT_EQ(original.getText(), "first");
    EXPECT_EQ(copy.getText(), "second");

    original = copy;
    EXPECT_EQ(original.getText(), "second");
    EXPECT_EQ(original.getSize(), IPoint(60, 20));

    std::vector<TText> many(3, original);  // containers copy and move texts, lines and words
    many.push_back(copy);
    many.erase(many.begin());
    EXPECT_EQ(many.back().getText(), "second");
}

} // namespace
