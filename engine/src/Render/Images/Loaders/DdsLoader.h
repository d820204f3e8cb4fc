#pragma once
// DDS pictures: DXT1, DXT3 and DXT5 blocks (with their mip chain) stay compressed from file to
// device; plain 32-bit and 24-bit pictures become 32-bit blue, green, red, alpha, bottom row first.
#include "Render/Images/Loaders/DecodedImage.h"

#include <string>

namespace Render {

constexpr std::uint32_t kFourCCDxt1 = 0x31545844;
constexpr std::uint32_t kFourCCDxt3 = 0x33545844;
constexpr std::uint32_t kFourCCDxt5 = 0x35545844;

// Bytes of the mip chain as the device copies it: levels of (width >> k) x (height >> k) pixels,
// in 4 x 4 blocks of blockBytes each.
std::size_t dxtChainBytes(std::uint32_t width, std::uint32_t height, int levels, int blockBytes);

// Decodes DDS bytes into target; with no target pixels only the header is read. On failure returns
// false with the log reason in error.
bool decodeDds(const std::uint8_t* data, std::size_t size, DecodeTarget target, DecodedImage& image,
               std::string& error);

// Loads path (packs first, then disk) into the scratch area; with info only width, height and the
// alpha flag (the pixel format's alpha mask is not 0). A file that cannot be opened changes nothing.
void LoadDds(ImageBuffer* record, const std::string& path, ImageInfo* info = nullptr);

} // namespace Render
