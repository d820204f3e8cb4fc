#include "Core/Util/CodePage.h"
#include "Core/Util/StringUtils.h"
#include "Core/Util/Utf8.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

struct TextCase
{
    std::string input;
    std::string expected;
};

TEST(StringUtils, NormalizePathAndRemoveExtension)
{
    const std::vector<TextCase> normalized = {
        {"a\\\\b//c", "a/b/c"}, {"\\a\\b", "/a/b"}, {"a///\\//b", "a/b"}, {"", ""}, {"plain", "plain"}};
    for (const auto& c : normalized)
        EXPECT_EQ(normalizePath(c.input), c.expected) << c.input;

    const std::vector<TextCase> stripped = {{"dir.v2/file", "dir.v2/file"},
                                            {"dir/file.tar.gz", "dir/file.tar"},
                                            {"file.png", "file"},
                                            {"noext", "noext"},
                                            {"dir\\file.png", "dir\\file"}, // only "/" separates
                                            {".hidden", ""}};
    for (const auto& c : stripped)
        EXPECT_EQ(removeExtension(c.input), c.expected) << c.input;
}

TEST(StringUtils, StripPrefix)
{
    std::string text = "global:score";
    EXPECT_TRUE(stripPrefix(text, "global:"));
    EXPECT_EQ(text, "score");
    EXPECT_FALSE(stripPrefix(text, "temp:"));
    EXPECT_EQ(text, "score");
    std::string shortText = "te";
    EXPECT_FALSE(stripPrefix(shortText, "temp:"));
    EXPECT_EQ(shortText, "te");
}

TEST(StringUtils, WildcardMatch)
{
    struct Case
    {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"*.png", "a.png", true},   {"*.png", ".png", false}, // a star takes one character or more
        {"a?c", "abc", true},       {"a?c", "ac", false},    {"*", "", false},
        {"*", "x", true},           {"", "", true},          {"", "x", false},
        {"*.tar", ".tar", false},   {"*ab", "xabab", false}, // first occurrence only, no backtracking
        {"*ab", "xab", true},       {"A*", "abc", false},    // case counts
        {"a*c?e", "abbcde", true},  {"a*", "a", false},      {"**", "ab", true},
        {"*?", "a", false},         {"data/*.xml", "data/layers.xml", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

TEST(StringUtils, TrimSplitAndIndent)
{
    EXPECT_EQ(trimChar("  a b  ", ' '), "a b");
    EXPECT_EQ(trimChar("    ", ' '), "");
    EXPECT_EQ(trimChar("", ' '), "");
    EXPECT_EQ(trimChar("xxaxx", 'x'), "a");

    using Pieces = std::vector<std::string>;
    EXPECT_EQ(splitString("a;;b;", ";", false), (Pieces {"a", "", "b"}));
    EXPECT_EQ(splitString(";a", ";", false), (Pieces {"", "a"}));
    EXPECT_EQ(splitString("", ";", false), Pieces {});
    EXPECT_EQ(splitString(" a , b ,c", ",", true), (Pieces {"a", "b", "c"}));
    EXPECT_EQ(splitString("a::b", "::", false), (Pieces {"a", "b"}));
    EXPECT_EQ(splitString("a b", ';'), (Pieces {"a b"}));

    EXPECT_EQ(indentLines("a\nb\n", "  ", false), "  a\n  b\n");
    EXPECT_EQ(indentLines("a\nb", "\t", true), "a\n\tb");
    EXPECT_EQ(indentLines("", "  ", false), "  ");
}

TEST(StringUtils, NumberConversions)
{
    EXPECT_EQ(intToString(-7), "-7");
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
    EXPECT_EQ(intToString(INT_MAX), "2147483647");

    struct IntCase
    {
        const char* text;
        int value;
    };
    const IntCase ints[] = {{"123", 123},  {"-45", -45},          {"0", 0},          {"007", 0}, {"-0", 0},
                            {"", 0},       {"-", 0},              {"-2147483648", INT_MIN},    {"2147483647", INT_MAX},
                            {"4294967297", 1}, // wraps like 32-bit arithmetic
                            {"1a", 59}};       // no digit check: 'a' counts as its code minus 48
    for (const IntCase& c : ints)
        EXPECT_EQ(stringToInt(c.text), c.value) << c.text;

    EXPECT_EQ(parseOctal("0000644"), 0644);
    EXPECT_EQ(parseOctal(" 17"), 017);
    EXPECT_EQ(parseOctal("-10"), -8);
    EXPECT_EQ(parseOctal(""), 0);
    EXPECT_EQ(parseOctal("77777777777"), 077777777777LL); // tar sizes beyond 32 bits
    EXPECT_EQ(parseOctal(std::string("12\0" "7", 4)), 012); // a zero byte ends the field

    EXPECT_EQ(parseHex("ff"), 255u);
    EXPECT_EQ(parseHex("A0"), 160u);
    EXPECT_EQ(parseHex("1f2E"), 0x1f2Eu);
    EXPECT_EQ(parseHex(""), 0u);
    EXPECT_EQ(parseHex("g1"), 1u); // a non-digit counts as 0
}

// "дом" and "ДОМ/İ.PNG" spelled out in bytes, independent of the source file's encoding.
const std::string kDom = "\xD0\xB4\xD0\xBE\xD0\xBC";
const std::string kSlovo = "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE"; // слово

TEST(Utf8, CountsAndCutsByCharacter)
{
    EXPECT_EQ(utf8::length(""), 0u);
    EXPECT_EQ(utf8::length("\xD0\xB4\xD0\xBE"), 2u);
    EXPECT_EQ(utf8::length("a\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u); // a, euro sign, emoji

    EXPECT_EQ(utf8::substr(kSlovo, 1, 2), "\xD0\xBB\xD0\xBE");
    EXPECT_EQ(utf8::substr(kSlovo, 0, 0), "");
    EXPECT_EQ(utf8::substr(kSlovo, 3, 10), "\xD0\xB2\xD0\xBE");
    EXPECT_EQ(utf8::substr(kSlovo, 5, 1), kSlovo); // index past the end gives the whole text

    EXPECT_EQ(utf8::erase(kDom, 1, 1), "\xD0\xB4\xD0\xBC");
    EXPECT_EQ(utf8::erase(kDom, 1, 0), kDom);
    EXPECT_EQ(utf8::erase(kDom, 1, 99), "\xD0\xB4");
    EXPECT_EQ(utf8::erase(kDom, 3, 1), "");

    EXPECT_EQ(utf8::insert(kDom, 1, "x"), "\xD0\xB4x\xD0\xBE\xD0\xBC");
    EXPECT_EQ(utf8::insert(kDom, 0, "x"), "x" + kDom);
    EXPECT_EQ(utf8::insert(kDom, 7, "x"), kDom + "x");
}

TEST(Utf8, NextCodePointNeverReadsPastTheEnd)
{
    struct Case
    {
        std::string text;
        std::uint32_t codePoint;
        std::size_t nextIndex;
    };
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\xD0\xB4", 0x434, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80z", 0, 1},              // a continuation byte cannot lead: one byte's step
        {"\xFF", 0, 1},
        {"\xE2\x82", 0, 2},           // cut off by the end: stop at the end
        {"\xF0", 0, 1},
        {"\xD0", 0, 1},
    };
    for (const Case& c : cases) {
        std::size_t index = 0;
        // A copy with exactly the text's bytes, so that AddressSanitizer sees any over-read.
        const std::string text(c.text.data(), c.text.size());
        EXPECT_EQ(utf8::nextCodePoint(text, index), c.codePoint);
        EXPECT_EQ(index, c.nextIndex);
    }
    EXPECT_EQ(utf8::length("ab\xE2\x82"), 3u);
    EXPECT_EQ(utf8::substr("ab\xE2\x82", 2, 1), "\xE2\x82");
}

TEST(Utf8, LowerCaseTable)
{
    // ДОМ/İ.PNG -> дом/ı.png
    EXPECT_EQ(utf8ToLower("\xD0\x94\xD0\x9E\xD0\x9C/\xC4\xB0.PNG"), kDom + "/\xC4\xB1.png");
    EXPECT_EQ(utf8ToLower("\xC3\x91"), "\xC3\x91");           // Ñ is not in the table
    EXPECT_EQ(utf8ToLower("\xE1\xBA\x9E"), "\xC3\x9F");       // ẞ -> ß
    EXPECT_EQ(utf8ToLower("\xC3\x89t\xC3\x89"), "\xC3\xA9t\xC3\xA9"); // ÉtÉ
    EXPECT_EQ(utf8ToLower("\xC5\xBD\xC5\x81"), "\xC5\xBE\xC5\x82");    // ŽŁ
    EXPECT_EQ(utf8ToLower("\xD0\x81\xD0\x87"), "\xD1\x91\xD1\x97");    // ЁЇ
    EXPECT_EQ(utf8ToLower("ab\xD0"), "ab\xD0");                        // a cut-off byte is kept
}

TEST(CodePage, ConversionsBetweenCodePagesAndUtf8)
{
    struct Case
    {
        int codepage;
        std::string eightBit;
        std::string utf8;
    };
    const Case cases[] = {
        {1251, "\xC4\xEE\xEC", "\xD0\x94\xD0\xBE\xD0\xBC"}, // Дом
        {1252, "caf\xE9", "caf\xC3\xA9"},
        {0, "\x80", "\xE2\x82\xAC"},                  // the ANSI page is Windows-1252 here
        {1250, "\x8A", "\xC5\xA0"},                   // Š
        {866, "\xAE", "\xD0\xBE"},                    // о in the DOS page
        {65001, "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {1251, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertCodepageToUtf8(c.eightBit, c.codepage), c.utf8) << c.codepage;
        EXPECT_EQ(convertUtf8ToCodepage(c.utf8, c.codepage), c.eightBit) << c.codepage;
    }
}

TEST(CodePage, Utf16AndFailures)
{
    EXPECT_EQ(utf8ToUtf16("a\xD0\xB4\xF0\x9F\x98\x80"), (std::u16string {u'a', u'\u0434', 0xD83D, 0xDE00}));
    EXPECT_EQ(utf16ToUtf8(std::u16string {u'a', u'\u0434', 0xD83D, 0xDE00}), "a\xD0\xB4\xF0\x9F\x98\x80");
    EXPECT_EQ(codepageToUtf16("\xC4", 1251), std::u16string(1, u'\u0414'));
    EXPECT_EQ(utf16ToCodepage(std::u16string(1, u'\u0414'), 1251), "\xC4");

    // Texts are read up to the first zero.
    EXPECT_EQ(convertCodepageToUtf8(std::string("ab\0cd", 5), 1252), "ab");
    EXPECT_EQ(utf16ToUtf8(std::u16string(u"ab\0cd", 5)), "ab");

    // Broken input is replaced, not dropped, and never read past its end.
    EXPECT_EQ(utf8ToUtf16("a\xFF" "b"), (std::u16string {u'a', 0xFFFD, u'b'}));
    EXPECT_EQ(utf8ToUtf16("a\xE2\x82"), (std::u16string {u'a', 0xFFFD}));
    EXPECT_EQ(utf16ToUtf8(std::u16string {u'a', 0xD800}), "a\xEF\xBF\xBD"); // lone surrogate
    // A character the target page lacks becomes "?".
    EXPECT_EQ(convertUtf8ToCodepage("a\xE2\x82\xAC" "b", 1251), "a\x88" "b"); // 1251 has the euro
    EXPECT_EQ(convertUtf8ToCodepage("a\xE4\xB8\xAD" "b", 1251), "a?b");

    // An unknown code page gives an empty result.
    EXPECT_EQ(codepageToUtf16("abc", 12345), u"");
    EXPECT_EQ(convertCodepageToUtf8("abc", 12345), "");
    EXPECT_EQ(convertUtf8ToCodepage("abc", 12345), "");
}

} // namespace

TEST(StringUtils, SplitStringSkipsRunsOfDelimiters) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {";;a;;b", ";", {"a", "b"}},
        {"a;", ";", {"a", ""}},      // exactly one trailing delimiter leaves an empty piece
        {"a;;", ";", {"a"}},
        {";;", ";", {}},
        {"", ";", {}},
        {"a,b,", ",", {"a", "b", ""}},
        {"x y\tz", " \t", {"x", "y", "z"}},  // any of the delimiter characters
        {"plain", ";", {"plain"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        SplitString(c.text, c.delimiters, pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    // Pieces are appended to what the list already holds.
    std::vector<std::string> list = {"kept"};
    SplitString("n", ";", list);
    EXPECT_EQ(list, (std::vector<std::string> {"kept", "n"}));
}
