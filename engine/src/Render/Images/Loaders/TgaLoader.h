#pragma once
// TGA pictures: true colour (24, 32 bits), grey (8 bits) and colour-mapped (8-bit indices into a
// 24-bit map), raw or run-length, all ending as 32-bit blue, green, red, alpha, bottom row first.
#include "Render/Images/Loaders/DecodedImage.h"

#include <string>

namespace Render {

struct TgaResult
{
    enum Kind
    {
        Decoded,  // the picture is in the target
        ErrorBox, // a format this reader does not take: shown to the player in an error box
        Refused   // damaged or oversized data: logged
    };
    Kind kind = Decoded;
    // With ErrorBox: whether the record is still described (unsupported depths are, as they
    // always were, over whatever the buffer holds).
    bool describe = false;
    std::string message;
};

// Decodes TGA bytes into target; with no target pixels only the header is read.
TgaResult decodeTga(const std::uint8_t* data, std::size_t size, DecodeTarget target, DecodedImage& image);

// Run-length pixel data: total = width x height pixels of bits / 8 bytes each. Packets: a byte h,
// then (h & 0x7F) + 1 pixels, one pixel repeated when h & 0x80 is set, else that many pixels.
// Reads from in (advancing it) up to end. False when a packet runs past the picture or the data
// ends first; nothing is written beyond the picture.
bool DecodeTgaRle(std::uint8_t* destination, std::uint32_t width, std::uint32_t height, int bits,
                  const std::uint8_t*& in, const std::uint8_t* end);

// Loads path from disk into the scratch area; with info only width, height and alpha (true).
// A file that cannot be opened changes nothing.
void LoadTga(ImageBuffer* record, const std::string& path, ImageInfo* info = nullptr);

} // namespace Render
