// Number and bool conversions: "C" locale, defaults for bad text.
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdint>

#include <tinyxml.h>

#include "Core/Util/Parse.h"

// Reading skips leading blanks, takes a sign only directly before the digits and stops at the
// first other character: "12abc" gives 12, "- 3" gives 0. Values outside the int range are
// clamped, not wrapped.
TEST(Parse, IntegersReadLikeScanf) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0}, {"  -42", -42}, {"+7", 7}, {"- 3", 0},
        {"007", 7}, {"3.9", 3}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << c.text;
    EXPECT_EQ(ParseInt(nullptr), 0);
    EXPECT_EQ(StringToInt("-5x"), -5);
}

TEST(Parse, FloatsIgnoreTheUserLocale) {
    EXPECT_FLOAT_EQ(ParseFloat("1.5abc"), 1.5f);
    EXPECT_FLOAT_EQ(ParseFloat(" -2.25"), -2.25f);
    EXPECT_FLOAT_EQ(ParseFloat("1e2"), 100.0f);
    EXPECT_EQ(ParseFloat("abc"), 0.0f);
    EXPECT_EQ(ParseFloat(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(StringToFloat("0.5"), 0.5f);
    // A locale with a decimal comma must not change how data is read.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        // Runs just where one of the two locales is installed; a reader that followed the locale
        // would stop at the point and return 1.
        EXPECT_FLOAT_EQ(ParseFloat("1.5"), 1.5f);
        std::setlocale(LC_ALL, "C");
    }
}

TEST(Parse, Bools) {
    EXPECT_TRUE(ParseBool("true"));
    EXPECT_TRUE(ParseBool("1"));
    // Matching is exact: other case, a trailing blank or a number other than 1 all count as false.
    for (const char* text : {"TRUE", "yes", "2", "true ", "", "10"}) EXPECT_FALSE(ParseBool(text)) << text;
    EXPECT_FALSE(ParseBool(nullptr));
    EXPECT_TRUE(StringToBool("1"));
    EXPECT_TRUE(IsTrueString("true"));
    // Unlike ParseBool, this one doesn't take "1".
    EXPECT_FALSE(IsTrueString("1"));
}

TEST(Parse, StrEqualAndIntToString) {
    EXPECT_TRUE(StrEqual("abc", "abc"));
    EXPECT_FALSE(StrEqual("abc", "abcd"));
    EXPECT_FALSE(StrEqual(nullptr, "a"));
    // Two null pointers don't count as equal either.
    EXPECT_FALSE(StrEqual(nullptr, nullptr));
    EXPECT_EQ(IntToString(-7), "-7");
    EXPECT_EQ(IntToString(0), "0");
    // The magnitude of INT_MIN doesn't fit in an int, so negating first would overflow.
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToString(1234567), "1234567");  // no grouping
}

TEST(Parse, ReadXmlStringAttribute) {
    TiXmlDocument doc;
    doc.Parse("<E name=\"value\" empty=\"\"/>");
    const TiXmlElement* element = doc.RootElement();
    std::string out = "untouched";
    // A missing attribute leaves out as it was, so a caller can preset a default; an empty one is
    // found and overwrites it.
    EXPECT_FALSE(ReadXmlStringAttribute(element, "missing", out));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(ReadXmlStringAttribute(element, "empty", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(ReadXmlStringAttribute(element, "name", out));
    EXPECT_EQ(out, "value");
}

TEST(Parse, TextFormsOfValues) {
    // Above INT_MAX, so a detour through a signed int would print -1.
    EXPECT_EQ(UIntToString(4294967295u), "4294967295");
    EXPECT_EQ(UIntToString(0), "0");
    struct FloatCase {
        float value;
        const char* text;
    };
    // Six significant digits, general notation: what the saved data has always held.
    const FloatCase floats[] = {
        {0.5f, "0.5"}, {83.0f, "83"}, {-1.25f, "-1.25"}, {1234567.0f, "1.23457e+06"},
        {0.0001f, "0.0001"}, {0.00001f, "1e-05"}, {1.0f / 3.0f, "0.333333"},
    };
    // 1234567 rounds to six digits and needs an exponent; 0.0001 is the smallest power of ten
    // still written out, and 0.00001 turns into 1e-05.
    for (const FloatCase& c : floats) EXPECT_EQ(FloatToString(c.value), c.text) << c.text;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        EXPECT_EQ(FloatToString(0.5f), "0.5");
        std::setlocale(LC_ALL, "C");
    }
    EXPECT_EQ(CharToString('x'), "x");
    EXPECT_EQ(CStringToString("abc"), "abc");
    EXPECT_EQ(CStringToString(nullptr), "");
    EXPECT_EQ(utils::toString(true), "1");
    EXPECT_EQ(utils::toString(false), "0");
    const std::string pointer = PointerToString(reinterpret_cast<const void*>(std::uintptr_t(0xABCDEF)));
    EXPECT_EQ(pointer.size(), 2 * sizeof(void*));
    // Two hexadecimal digits per byte, upper case and filled with zeros: with 8-byte pointers
    // 0xABCDEF gives 16 digits ending in 00ABCDEF.
    EXPECT_EQ(pointer.substr(pointer.size() - 8), "00ABCDEF");
}
