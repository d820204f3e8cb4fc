/*
 * Reads colours from text or XML attributes and does the channel arithmetic for tinting and
 * blending. The text and element constructors start from opaque white and overwrite just the
 * channels they find, so a partial colour is valid input. A leading "#" selects hexadecimal pairs,
 * and other text is split into decimal fields.
 */
#include "math/Color.h"

#include <tinyxml.h>

#include <vector>

#include "Core/Util/Parse.h"
#include "Core/Util/StringUtils.h"
#include "math/MathUtils.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // not a hexadecimal digit: counts as 0
}

// The caller must make sure that at + 1 lies within the text. "8f" gives 8 * 16 + 15 = 143.
uint8_t hexPair(const std::string& text, size_t at) {
    return static_cast<uint8_t>(hexDigit(text[at]) * 16 + hexDigit(text[at + 1]));
}

// "#rrggbbaa": each pair present only when the text is long enough to hold it.
void readHex(const std::string& text, Color& c) {
    uint8_t* channels[4] = {&c.red, &c.green, &c.blue, &c.alpha};
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = 1 + 2 * i;
        // For "#ff8000" the alpha pair would start at 7 and need 9 characters, but there are 7, so
        // alpha keeps its value. A single leftover digit is ignored too.
        if (text.size() < at + 2) break;
        *channels[i] = hexPair(text, at);
    }
}

// "r;g;b;a": fields split at ";" without trimming; channels without a field stay as they are.
void readDecimalFields(const std::string& text, Color& c) {
    uint8_t* channels[4] = {&c.red, &c.green, &c.blue, &c.alpha};
    const std::vector<std::string> fields = splitString(text, ';', false);
    for (size_t i = 0; i < 4 && i < fields.size(); ++i) *channels[i] = parseByte(fields[i]);
}

}  // namespace

// Values outside 0 to 255 wrap instead of clamping: "300" gives 44 and "-1" gives 255.
uint8_t parseByte(const std::string& text) { return static_cast<uint8_t>(StringToInt(text) & 0xFF); }

Color::Color(const std::string& text) : red(255), green(255), blue(255), alpha(255) {
    if (!text.empty() && text[0] == '#')
        readHex(text, *this);
    else
        readDecimalFields(text, *this);
}

// A null pointer is read as empty text.
Color::Color(const char* text) : Color(std::string(text ? text : "")) {}

Color::Color(const TiXmlElement* element) : red(255), green(255), blue(255), alpha(255) {
    if (!element) return;
    const char* names[4] = {"r", "g", "b", "a"};
    uint8_t* channels[4] = {&red, &green, &blue, &alpha};
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        // A missing attribute, or one that is not a number, leaves its channel at 255.
        if (element->QueryIntAttribute(names[i], &value) == TIXML_SUCCESS)
            *channels[i] = static_cast<uint8_t>(value & 0xFF);
    }
}

Color& Color::operator*=(const Color& other) {
    // The product is computed as int, at most 65025, so it cannot overflow before the division.
    // 255 leaves a channel unchanged, and 128 * 128 / 255 gives 64.
    red = static_cast<uint8_t>(red * other.red / 255);
    green = static_cast<uint8_t>(green * other.green / 255);
    blue = static_cast<uint8_t>(blue * other.blue / 255);
    alpha = static_cast<uint8_t>(alpha * other.alpha / 255);
    return *this;
}

namespace math {

Color lerpColor(const Color& a, const Color& b, float t)
{
    const auto channel = [t](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(lerp<int>(int(from), int(to), t));
    };
    return Color(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue),
                 channel(a.alpha, b.alpha));
}

} // namespace math
