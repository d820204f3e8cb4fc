#pragma once

#include <cstdint>
#include <string>

#include "math/XmlForward.h"

// An 8-bit RGBA colour; default opaque white.
struct Color {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;

    Color() : red(255), green(255), blue(255), alpha(255) {}
    Color(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b), alpha(255) {}
    Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : red(r), green(g), blue(b), alpha(a) {}
    // White with the given alpha (low 8 bits). Takes an int so that Color(0) is not ambiguous
    // with the text and XML constructors.
    explicit Color(int a) : red(255), green(255), blue(255), alpha(static_cast<uint8_t>(a & 0xFF)) {}
    // "#rrggbbaa" (pairs optional from the right) or "r;g;b;a" (fields optional); missing parts are 255.
    explicit Color(const std::string& text);
    explicit Color(const char* text);
    // Attributes "r", "g", "b", "a"; each takes the low 8 bits of its integer; missing parts are 255.
    explicit Color(const TiXmlElement* element);

    // Channel-wise modulation: channel * other / 255, truncated.
    Color& operator*=(const Color& other);
    Color operator*(const Color& other) const {
        Color c(*this);
        c *= other;
        return c;
    }
    bool operator==(const Color& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    // Packed 0xAARRGGBB, the layout of a vertex colour.
    uint32_t toARGB() const {
        return (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
    }
    static Color fromARGB(uint32_t argb) {
        return Color(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24));
    }
};

namespace math {
// Clamped interpolation of each channel, as math::lerp<int> does it (truncated toward zero).
Color lerpColor(const Color& a, const Color& b, float t);
}

// Decimal text read as an int (0 when unparsable), low 8 bits.
uint8_t parseByte(const std::string& text);
