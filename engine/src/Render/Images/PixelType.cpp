/*
 * Maps the pixel format keywords of descriptions to codes and repacks decoded pixels into the
 * chosen layout. The conversions share one buffer for input and output: each pixel is read in full
 * before its smaller result is stored at or before the same place, so the loops must run forwards.
 * convertPixels picks the loop from the source layout and returns the layout the caller should use
 * from then on.
 */
#include "Render/Images/PixelType.h"

#include "Core/Util/Parse.h"

#include <tinyxml.h>

namespace Render {

int ParsePixelType(const char* keyword)
{
    // The order of the table, as the description format has always been read.
    static const struct { const char* keyword; int code; } kKeywords[] = {
        {"default", PixelDefault}, {"8888", Pixel8888}, {"888", Pixel888},
        {"4444", Pixel4444},       {"565", Pixel565},   {"5551", Pixel5551},
        {"gray8", PixelGray8},     {"alpha", PixelAlpha}, {"compressed", PixelCompressed},
    };
    for (const auto& entry : kKeywords)
        if (StrEqual(keyword, entry.keyword))
            return entry.code;
    return PixelDefault;
}

int ReadPixelType(const TiXmlElement* element)
{
    if (element == nullptr)
        return PixelDefault;
    const char* value = element->Attribute("pixelType");
    return value ? ParsePixelType(value) : PixelDefault;
}

namespace {

// Stores the low byte first whatever the host's byte order.
void store16(std::uint8_t* out, unsigned value)
{
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

// "4444" and "5551" need the colour bytes; a three-byte source counts as fully opaque.
void convertTo4444(std::uint8_t* p, std::size_t count, int stride, bool hasAlphaByte)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = p + i * stride;
        const unsigned alpha = hasAlphaByte ? (s[3] >> 4) : 0xFu;
        // Byte 0 lands in the highest four bits and alpha in the lowest: 0x12, 0x34, 0x56, 0x78
        // becomes 0x1357, stored as 0x57, 0x13.
        const unsigned v = ((s[0] >> 4) << 12) | ((s[1] >> 4) << 8) | ((s[2] >> 4) << 4) | alpha;
        store16(p + i * 2, v);
    }
}

void convertTo5551(std::uint8_t* p, std::size_t count, int stride, bool hasAlphaByte)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = p + i * stride;
        // One bit of alpha remains: 128 and above count as opaque, 127 and below as transparent.
        const unsigned alpha = hasAlphaByte ? (s[3] >> 7) : 1u;
        const unsigned v = ((s[0] >> 3) << 11) | ((s[1] >> 3) << 6) | ((s[2] >> 3) << 1) | alpha;
        store16(p + i * 2, v);
    }
}

void convertTo565(std::uint8_t* p, std::size_t count, int stride)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = p + i * stride;
        // The middle byte keeps six bits, the others five: 255, 128, 0 becomes 0xFC00.
        const unsigned v = ((s[0] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[2] >> 3);
        store16(p + i * 2, v);
    }
}

// byteIndex must be below stride. Reading never falls behind writing, as i * stride + byteIndex is
// at least i.
void keepByte(std::uint8_t* p, std::size_t count, int stride, int byteIndex)
{
    for (std::size_t i = 0; i < count; ++i)
        p[i] = p[i * stride + byteIndex];
}

} // namespace

PixelFormat convertPixels(std::uint8_t* pixels, std::size_t count, PixelFormat from, int code)
{
    const int type = from.pixelType;
    const int stride = from.bytesPerPixel;
    switch (code) {
    case Pixel4444:
    case Pixel5551:
        if (type == Pixel8888 || type == Pixel888) {
            const int sourceStride = type == Pixel8888 ? 4 : 3;
            if (code == Pixel4444)
                convertTo4444(pixels, count, sourceStride, type == Pixel8888);
            else
                convertTo5551(pixels, count, sourceStride, type == Pixel8888);
        }
        return {code, 2};
    case Pixel565:
        // Reads three bytes of each pixel: a narrower source would be read past its end.
        if (stride >= 3)
            convertTo565(pixels, count, stride);
        return {code, 2};
    case PixelGray8:
        // Takes the first byte, blue, as the grey value without weighing the three colours; for a
        // picture that is already grey they are equal.
        if ((type == Pixel8888 || type == Pixel888) && stride >= 1)
            keepByte(pixels, count, stride, 0);
        return {code, 1};
    case PixelAlpha:
        // Only four-byte pixels have an alpha byte to keep, at index 3.
        if (type == Pixel8888 && stride == 4)
            keepByte(pixels, count, 4, 3);
        return {code, 1};
    // The default, 8888, 888 and compressed codes convert nothing, so the source layout stands.
    default:
        return from;
    }
}

} // namespace Render
