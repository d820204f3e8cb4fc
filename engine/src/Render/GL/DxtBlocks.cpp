/*
 * Turns DXT levels upside down without decoding them, or decodes them to 32-bit pixels. Both paths
 * walk the 4×4 blocks row by row and depend on the same layout: a DXT1 block is 8 bytes of colour,
 * while DXT3 and DXT5 put 8 bytes of alpha before those 8. Flipping swaps whole block rows first
 * and then the pixel rows inside each block; decoding builds a small palette per block and looks
 * up each pixel's index in it.
 */
#include "Render/GL/DxtBlocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Render {

namespace {

constexpr std::uint32_t DXT1 = 0x31545844;
constexpr std::uint32_t DXT3 = 0x33545844;
constexpr std::uint32_t DXT5 = 0x35545844;

// DXT1 colour indices (bytes 4-7 of a colour block), one byte per pixel row.
void flipColourRows(std::uint8_t* colourBlock)
{
    // Bytes 0-3, the two end colours, must stay in place: their order selects the palette mode in
    // decodeColours.
    std::swap(colourBlock[4], colourBlock[7]);
    std::swap(colourBlock[5], colourBlock[6]);
}

void flipExplicitAlpha(std::uint8_t* block)
{
    // Four 16-bit rows.
    std::swap(block[0], block[6]);
    std::swap(block[1], block[7]);
    std::swap(block[2], block[4]);
    std::swap(block[3], block[5]);
}

// A 12-bit row straddles byte borders, so swapping bytes is not enough. The 48 index bits are
// gathered into one integer, where row 0 moves from bits 0-11 to bits 36-47. Bytes 0 and 1, the
// end values, are not touched.
void flipInterpolatedAlpha(std::uint8_t* block)
{
    // Bytes 2-7: four rows of 12 bits of 3-bit indices, row 0 in the lowest bits.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(block[2 + i]) << (8 * i);
    std::uint64_t flipped = 0;
    for (int row = 0; row < 4; ++row)
        flipped |= ((bits >> (12 * row)) & 0xFFF) << (12 * (3 - row));
    for (int i = 0; i < 6; ++i)
        block[2 + i] = std::uint8_t(flipped >> (8 * i));
}

void flipBlock(std::uint8_t* block, std::uint32_t fourCC)
{
    if (fourCC == DXT1)
    {
        flipColourRows(block);
        return;
    }
    // flipDxtLevel has already refused unknown codes, so the else branch can only be DXT5.
    if (fourCC == DXT3)
        flipExplicitAlpha(block);
    else
        flipInterpolatedAlpha(block);
    flipColourRows(block + 8);
}

struct Rgba
{
    std::uint8_t r, g, b, a;
};

// The top bits are repeated in the low ones so that the full range is reached: a 5-bit 31 becomes
// 255, 16 becomes 132 and 0 stays 0.
Rgba from565(std::uint16_t c)
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return Rgba{std::uint8_t((r << 3) | (r >> 2)), std::uint8_t((g << 2) | (g >> 4)),
                std::uint8_t((b << 3) | (b >> 2)), 255};
}

// wa + wb must equal total, or the result leaves the range between the two colours. Division
// truncates: 255 and 0 mixed 2 to 1 give 170.
Rgba mix(const Rgba& a, const Rgba& b, int wa, int wb, int total)
{
    return Rgba{std::uint8_t((a.r * wa + b.r * wb) / total), std::uint8_t((a.g * wa + b.g * wb) / total),
                std::uint8_t((a.b * wa + b.b * wb) / total), 255};
}

// The 16 colours of a colour block; threeColour allows DXT1's transparent mode.
void decodeColours(const std::uint8_t* block, bool threeColour, Rgba out[16])
{
    const std::uint16_t c0 = std::uint16_t(block[0] | (block[1] << 8));
    const std::uint16_t c1 = std::uint16_t(block[2] | (block[3] << 8));
    Rgba palette[4];
    palette[0] = from565(c0);
    palette[1] = from565(c1);
    // Equal end colours also take the three-colour branch in DXT1, where index 3 is transparent
    // black. DXT3 and DXT5 ignore the order and always get four colours.
    if (c0 > c1 || !threeColour)
    {
        palette[2] = mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = mix(palette[0], palette[1], 1, 2, 3);
    }
    else
    {
        palette[2] = mix(palette[0], palette[1], 1, 1, 2);
        palette[3] = Rgba{0, 0, 0, 0};
    }
    // Each row is one byte with the leftmost pixel in the lowest two bits: pixel 6 is read from
    // byte 5, bits 4-5.
    for (int pixel = 0; pixel < 16; ++pixel)
        out[pixel] = palette[(block[4 + pixel / 4] >> (2 * (pixel % 4))) & 3];
}

void decodeExplicitAlpha(const std::uint8_t* block, Rgba out[16])
{
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        // Pixel 5 is the high half of byte 2. Multiplying by 17 spreads 0-15 evenly over 0-255, so
        // 8 becomes 136.
        const int nibble = (block[pixel / 2] >> (4 * (pixel % 2))) & 15;
        out[pixel].a = std::uint8_t(nibble * 17);
    }
}

void decodeInterpolatedAlpha(const std::uint8_t* block, Rgba out[16])
{
    const int a0 = block[0], a1 = block[1];
    int palette[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    // With a0 = 210 and a1 = 0, entries 2 to 7 become 180, 150, 120, 90, 60 and 30. With a0 = 0
    // and a1 = 100, only entries 2 to 5 are interpolated (20, 40, 60, 80), and 6 and 7 are the
    // fixed values 0 and 255.
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    else
        for (int i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    if (a0 <= a1)
        palette[6] = 0;
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(block[2 + i]) << (8 * i);
    for (int pixel = 0; pixel < 16; ++pixel)
        out[pixel].a = std::uint8_t(palette[(bits >> (3 * pixel)) & 7]);
}

} // namespace

// The 0 doubles as the test for support: readDdsSurfaces rejects such a file, and flipping and
// decoding stop early on it.
int dxtBlockBytes(std::uint32_t fourCC)
{
    if (fourCC == DXT1)
        return 8;
    if (fourCC == DXT3 || fourCC == DXT5)
        return 16;
    return 0;
}

// Partly covered blocks count as whole ones: 5 × 5 pixels in DXT1 take 2 × 2 × 8 = 32 bytes. A
// side of 0 or less gives 0.
std::size_t dxtLevelBytes(int width, int height, int blockBytes)
{
    return std::size_t((std::max(width, 0) + 3) / 4) * std::size_t((std::max(height, 0) + 3) / 4) *
           std::size_t(blockBytes);
}

// No length is passed, so level must hold at least dxtLevelBytes bytes for these dimensions.
void flipDxtLevel(std::uint8_t* level, int width, int height, std::uint32_t fourCC)
{
    const int blockBytes = dxtBlockBytes(fourCC);
    if (!level || blockBytes == 0 || width <= 0 || height <= 0)
        return;
    const std::size_t pitch = std::size_t((width + 3) / 4) * std::size_t(blockBytes);
    const int rows = height / 4;
    std::vector<std::uint8_t> temporary(pitch);
    // A height of 16 has 4 block rows, and 0 swaps with 3 and 1 with 2; at a height of 12 the
    // middle one of 3 stays where it is.
    for (int i = 0; i < height / 8; ++i)
    {
        std::uint8_t* a = level + std::size_t(i) * pitch;
        std::uint8_t* b = level + std::size_t(rows - 1 - i) * pitch;
        std::memcpy(temporary.data(), a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, temporary.data(), pitch);
    }
    if (width <= 3 || height <= 3)
        return;
    const int allRows = (height + 3) / 4;
    for (int row = 0; row < allRows; ++row)
        for (std::size_t offset = 0; offset < pitch; offset += std::size_t(blockBytes))
            flipBlock(level + std::size_t(row) * pitch + offset, fourCC);
}

std::vector<std::uint8_t> decodeDxtLevel(const std::uint8_t* level, std::size_t size, int width,
                                         int height, std::uint32_t fourCC)
{
    const int blockBytes = dxtBlockBytes(fourCC);
    std::vector<std::uint8_t> pixels;
    // This one size check covers all block reads below. A refused level yields an empty vector.
    if (!level || blockBytes == 0 || width <= 0 || height <= 0 ||
        size < dxtLevelBytes(width, height, blockBytes))
        return pixels;
    pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    const int blocksAcross = (width + 3) / 4;
    const int blocksDown = (height + 3) / 4;
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx)
        {
            const std::uint8_t* block = level + (std::size_t(by) * std::size_t(blocksAcross) + std::size_t(bx)) *
                                                    std::size_t(blockBytes);
            Rgba texels[16];
            if (fourCC == DXT1)
                decodeColours(block, true, texels);
            else
            {
                // Colours go first because they set alpha to 255; the alpha decoder then
                // overwrites it. In the other order every pixel would end up opaque.
                decodeColours(block + 8, false, texels);
                if (fourCC == DXT3)
                    decodeExplicitAlpha(block, texels);
                else
                    decodeInterpolatedAlpha(block, texels);
            }
            for (int pixel = 0; pixel < 16; ++pixel)
            {
                const int x = bx * 4 + pixel % 4, y = by * 4 + pixel / 4;
                // Blocks at the right and bottom edges may reach beyond the picture: at a width of
                // 6 the second block covers columns 4 to 7, and 6 and 7 are dropped.
                if (x >= width || y >= height)
                    continue;
                std::uint8_t* out = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                out[0] = texels[pixel].b;
                out[1] = texels[pixel].g;
                out[2] = texels[pixel].r;
                out[3] = texels[pixel].a;
            }
        }
    return pixels;
}

} // namespace Render
