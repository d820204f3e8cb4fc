#pragma once
// Pixel type codes of decoded images and the in-place conversions between them. The keyword of a
// code is what a description's "pixelType" attribute says.
#include <cstddef>
#include <cstdint>

class TiXmlElement;

namespace Render {

enum PixelType : int
{
    PixelDefault = 0,    // "default": keep what the decoder produced
    Pixel8888 = 1,       // "8888": blue, green, red, alpha
    Pixel888 = 2,        // "888": three bytes
    Pixel4444 = 3,       // "4444": 16 bits, low byte first
    Pixel5551 = 4,       // "5551"
    Pixel565 = 5,        // "565"
    PixelGray8 = 6,      // "gray8": one byte
    PixelAlpha = 7,      // "alpha": one byte
    PixelCompressed = 8  // "compressed": DXT blocks as read from a DDS file
};

// Keyword to code, exact and case-sensitive; anything unknown (or null) is 0.
int ParsePixelType(const char* keyword);
// ParsePixelType of the element's "pixelType" attribute; 0 when the attribute is absent.
int ReadPixelType(const TiXmlElement* element);

// Pixel layout after a conversion.
struct PixelFormat
{
    int pixelType = 0;
    int bytesPerPixel = 0;
};

// Converts count pixels in place, front to back (no output pixel is larger than its input pixel).
// Returns the layout afterwards; an impossible conversion leaves the pixels alone, though the type
// may still change as the table of conversions says.
PixelFormat convertPixels(std::uint8_t* pixels, std::size_t count, PixelFormat from, int code);

} // namespace Render
