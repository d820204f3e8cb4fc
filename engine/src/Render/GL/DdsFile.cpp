/*
 * Checks a DDS header field by field, then copies the level-0 pixels of one volume or of six cube
 * faces into out. The pixel format is settled before any size is computed, because fourCC decides
 * in imageBytes whether a level is counted in 4×4 blocks or in 4-byte pixels. A failure after the
 * signature check leaves out reset or partly filled, so its contents count only when the result is
 * true.
 */
#include "Render/GL/DdsFile.h"

#include "Render/GL/DxtBlocks.h"

#include <algorithm>
#include <cstring>

namespace Render {

namespace {

constexpr std::size_t HEADER_BYTES = 128;   // magic and header
constexpr std::uint32_t CAPS2_CUBEMAP = 0x200;
constexpr std::uint32_t CAPS2_ALL_FACES = 0xFC00;
constexpr std::uint32_t CAPS2_VOLUME = 0x200000;
constexpr std::uint32_t PF_FOURCC = 0x4;
constexpr std::uint32_t PF_RGB = 0x40;
constexpr std::uint32_t PF_ALPHA_PIXELS = 0x1;

// Assembled byte by byte as little-endian, so neither the host's byte order nor the alignment of
// data matters. The caller ensures that offset + 4 bytes exist.
std::uint32_t word(const std::uint8_t* data, std::size_t offset)
{
    return std::uint32_t(data[offset]) | std::uint32_t(data[offset + 1]) << 8 |
           std::uint32_t(data[offset + 2]) << 16 | std::uint32_t(data[offset + 3]) << 24;
}

// Bytes of one level-0 image and of a whole mip chain of one face.
std::size_t imageBytes(int width, int height, int depth, std::uint32_t fourCC)
{
    // 8 × 8 pixels take 32 bytes as DXT1 (four blocks of 8) and 256 bytes plain, where fourCC is
    // 0.
    const int block = dxtBlockBytes(fourCC);
    const std::size_t slice = block ? dxtLevelBytes(width, height, block) : std::size_t(width) * std::size_t(height) * 4;
    return slice * std::size_t(depth);
}

} // namespace

bool readDdsSurfaces(const std::uint8_t* data, std::size_t size, bool cube, DdsSurfaces& out,
                     std::string& error)
{
    // The size test comes first: it covers every header word read below.
    if (!data || size < HEADER_BYTES || std::memcmp(data, "DDS ", 4) != 0 || word(data, 4) != 124)
    {
        error = "not a DDS file";
        return false;
    }
    out = DdsSurfaces();
    out.height = int(word(data, 12) & 0x7FFFFFFF);
    out.width = int(word(data, 16) & 0x7FFFFFFF);
    const int depth = int(word(data, 24) & 0x7FFFFFFF);
    const int mips = std::max(1, int(word(data, 28) & 0xFF));
    const std::uint32_t pixelFlags = word(data, 80);
    const std::uint32_t caps2 = word(data, 112);
    if (out.width <= 0 || out.height <= 0 || out.width > 16384 || out.height > 16384)
    {
        error = "bad size";
        return false;
    }
    if (pixelFlags & PF_FOURCC)
    {
        out.fourCC = word(data, 84);
        if (!dxtBlockBytes(out.fourCC))
        {
            error = "unsupported compression";
            return false;
        }
    }
    else if (!((pixelFlags & PF_RGB) && word(data, 88) == 32 && word(data, 92) == 0xFF0000 &&
               word(data, 96) == 0xFF00 && word(data, 100) == 0xFF))
    {
        error = "unsupported pixel format";
        return false;
    }
    else
    {
        out.hasAlpha = (pixelFlags & PF_ALPHA_PIXELS) != 0;
    }

    if (cube && (caps2 & (CAPS2_CUBEMAP | CAPS2_ALL_FACES)) != (CAPS2_CUBEMAP | CAPS2_ALL_FACES))
    {
        error = "not a cube texture with six faces";
        return false;
    }
    if (!cube && (!(caps2 & CAPS2_VOLUME) || depth <= 0 || depth > 2048))
    {
        error = "not a volume texture";
        return false;
    }
    out.depth = cube ? 1 : depth;
    // The level count drives the shifts below: more levels than the largest side has is damage.
    int possibleLevels = 1;
    // A largest side of 256 halves eight times to reach 1, which gives 9 levels.
    for (int side = std::max({out.width, out.height, out.depth}); side > 1; side >>= 1)
        ++possibleLevels;
    if (mips > possibleLevels)
    {
        error = "bad mip count";
        return false;
    }

    std::size_t offset = HEADER_BYTES;
    const int faces = cube ? 6 : 1;
    for (int face = 0; face < faces; ++face)
    {
        const std::size_t level0 = imageBytes(out.width, out.height, out.depth, out.fourCC);
        // Skipping the previous face's levels may have moved offset past the end; size - offset
        // would then wrap to a huge unsigned value, so offset is compared first.
        if (offset > size || size - offset < level0)
        {
            error = "file too short";
            return false;
        }
        // offset still points at the face's start here, so the loop below counts level 0 too. A
        // 4×4 DXT1 face with 3 levels advances by 8 + 8 + 8 bytes, since even a 1×1 level fills a
        // whole block.
        out.surfaces.emplace_back(data + offset, data + offset + level0);
        // Skip the face's further levels.
        for (int level = 0; level < mips; ++level)
            offset += imageBytes(std::max(1, out.width >> level), std::max(1, out.height >> level),
                                 std::max(1, out.depth >> level), out.fourCC);
    }
    return true;
}

} // namespace Render
