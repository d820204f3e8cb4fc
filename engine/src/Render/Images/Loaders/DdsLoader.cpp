/*
 * Turns the bytes of a DDS file into either a straight copy of its compressed blocks or a flipped
 * 32-bit picture of its first level. decodeDds reads the header, checks the sides and reports size
 * and alpha before it looks at the pixel format, so a header-only call ends there. Otherwise it
 * hands the bytes behind the header to decodeCompressed or decodePlain, and both compare their
 * sizes with the target and the body before they write. LoadDds runs all this through
 * decodeFileInto, which supplies the scratch area and its lock.
 */
#include "Render/Images/Loaders/DdsLoader.h"

#include "Core/Util/InputLimits.h"
#include "Render/Images/ImageFile.h"

#include <algorithm>
#include <cstring>

namespace Render {

namespace {

constexpr std::size_t kHeaderBytes = 128; // "DDS " and the 124-byte header
constexpr std::uint32_t kPixelFormatFourCC = 0x4;
constexpr std::uint32_t kPixelFormatRgb = 0x40;

// Building the value byte by byte works at any address and with any host byte order. The casts
// come before the shifts because p[3] << 24 on a plain int could reach the sign bit.
std::uint32_t little32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

struct DdsHeader
{
    std::uint32_t height, width, linearSize, mipCount;
    std::uint32_t formatFlags, fourCC, bitCount, redMask, greenMask, blueMask, alphaMask;
};

// Offsets count from the start of the file, so they include the 4 bytes of "DDS ". The braces fill
// DdsHeader by position, so the values must keep the order of its members. The last read ends at
// byte 108, inside the 128 bytes decodeDds insists on.
DdsHeader readHeader(const std::uint8_t* p)
{
    return DdsHeader{little32(p + 12), little32(p + 16), little32(p + 20), little32(p + 28),
                     little32(p + 80), little32(p + 84), little32(p + 88), little32(p + 92),
                     little32(p + 96), little32(p + 100), little32(p + 104)};
}

bool isDxt(std::uint32_t code) { return code == kFourCCDxt1 || code == kFourCCDxt3 || code == kFourCCDxt5; }

// Levels a picture of this size can have; a larger count in a header is nonsense.
int maxLevels(std::uint32_t width, std::uint32_t height)
{
    // For 256 x 64 the longer side, 256, halves eight times before it reaches 1, which gives 9
    // levels.
    int levels = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side >>= 1)
        ++levels;
    return levels;
}

bool decodeCompressed(const DdsHeader& h, const std::uint8_t* body, std::size_t bodySize, DecodeTarget target,
                      DecodedImage& image, std::string& error)
{
    // A count of 0 means the first level alone; a count of 12 for a 256 x 256 picture is cut to 9.
    const int levels = std::min<int>(std::max<std::uint32_t>(h.mipCount, 1), maxLevels(h.width, h.height));
    const int blockBytes = h.fourCC == kFourCCDxt1 ? 8 : 16;
    const std::size_t chain = dxtChainBytes(h.width, h.height, levels, blockBytes);
    // The size the format has always declared (the linear size, doubled or quadrupled for mip
    // chains), but never less than the chain the device copies.
    std::size_t declared = h.linearSize;
    if (h.mipCount >= 2)
        declared *= h.fourCC == kFourCCDxt1 ? 2 : 4;
    const std::size_t dataSize = std::max(declared, chain);
    if (dataSize > target.capacity) {
        error = tooLargeMessage();
        return false;
    }
    if (bodySize < chain) {
        error = "The file is shorter than its header says.";
        return false;
    }
    // The copy stops at the end of the body or at dataSize, whichever comes first, so it neither
    // reads past the file nor writes past the capacity checked above.
    std::memcpy(target.pixels, body, std::min(bodySize, dataSize));
    image.fourCC = h.fourCC;
    image.mipCount = levels;
    image.dataSize = static_cast<int>(dataSize);
    image.pixelType = 8;
    image.bytesPerPixel = 0;
    return true;
}

// Plain pictures must be stored as blue, green, red (, alpha) bytes; rows come top first.
bool decodePlain(const DdsHeader& h, const std::uint8_t* body, std::size_t bodySize, DecodeTarget target,
                 DecodedImage& image, std::string& error)
{
    // The masks describe a little-endian pixel value, so blue in the lowest bits is the first byte
    // in the file.
    const bool bgrMasks = h.redMask == 0x00FF0000 && h.greenMask == 0x0000FF00 && h.blueMask == 0x000000FF;
    const int inBytes = static_cast<int>(h.bitCount / 8);
    if ((h.formatFlags & kPixelFormatRgb) == 0 || !bgrMasks || (h.bitCount != 32 && h.bitCount != 24)) {
        error = "Unsupported DDS pixel format.";
        return false;
    }
    const std::size_t pixelCount = static_cast<std::size_t>(h.width) * h.height;
    if (pixelCount * 4 > target.capacity) {
        error = tooLargeMessage();
        return false;
    }
    const std::size_t inRow = static_cast<std::size_t>(h.width) * inBytes;
    if (bodySize < inRow * h.height) {
        error = "The file is shorter than its header says.";
        return false;
    }
    // A 32-bit picture without this exact mask has no usable fourth byte; its pixels become
    // opaque, like 24-bit ones.
    const bool alpha = h.bitCount == 32 && h.alphaMask == 0xFF000000;
    for (std::uint32_t row = 0; row < h.height; ++row) {
        // Flips the picture: with a height of 4, buffer row 0 is filled from file row 3.
        const std::uint8_t* in = body + static_cast<std::size_t>(h.height - 1 - row) * inRow;
        std::uint8_t* out = target.pixels + static_cast<std::size_t>(row) * h.width * 4;
        for (std::uint32_t x = 0; x < h.width; ++x, in += inBytes, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = alpha ? in[3] : 255;
        }
    }
    image.mipCount = 1; // only the first level is kept
    image.pixelType = 1;
    image.bytesPerPixel = 4;
    return true;
}

} // namespace

std::size_t dxtChainBytes(std::uint32_t width, std::uint32_t height, int levels, int blockBytes)
{
    std::size_t total = 0;
    // Shifting a 32-bit side by 32 or more is undefined, hence the second limit. An 8 x 8 picture
    // with 4 levels and 8-byte blocks needs 4 + 1 + 1 + 1 blocks, 56 bytes; rounding up gives the
    // small levels a whole block.
    for (int k = 0; k < levels && k < 32; ++k) {
        const std::size_t w = width >> k;
        const std::size_t h = height >> k;
        total += ((w + 3) / 4) * ((h + 3) / 4) * static_cast<std::size_t>(blockBytes);
    }
    return total;
}

bool decodeDds(const std::uint8_t* data, std::size_t size, DecodeTarget target, DecodedImage& image,
               std::string& error)
{
    image = DecodedImage{};
    if (data == nullptr || size < kHeaderBytes) {
        error = "The file is shorter than its header.";
        return false;
    }
    const DdsHeader h = readHeader(data);
    // Sides are checked before anything multiplies them: a zero side or one beyond any picture
    // would wrap the size checks or loop over billions of empty rows.
    if (h.width == 0 || h.height == 0 || h.width > std::uint32_t(Core::kLargestPictureSide) ||
        h.height > std::uint32_t(Core::kLargestPictureSide)) {
        error = "The picture's size is out of range.";
        return false;
    }
    image.width = h.width;
    image.height = h.height;
    image.hasAlpha = h.alphaMask != 0;
    if (target.pixels == nullptr)
        return true;

    const std::uint8_t* body = data + kHeaderBytes;
    const std::size_t bodySize = size - kHeaderBytes;
    const bool compressed = (h.formatFlags & kPixelFormatFourCC) != 0 || h.fourCC != 0;
    if (compressed && !isDxt(h.fourCC)) {
        error = "Unsupported DDS pixel format.";
        return false;
    }
    return compressed ? decodeCompressed(h, body, bodySize, target, image, error)
                      : decodePlain(h, body, bodySize, target, image, error);
}

void LoadDds(ImageBuffer* record, const std::string& path, ImageInfo* info)
{
    ImageFileData file;
    if (!file.openPackedOrDisk(path, info ? kHeaderBytes : SIZE_MAX))
        return;
    decodeFileInto(file.data(), file.size(), decodeDds, record, path, info);
}

} // namespace Render
