/*
 * Makes a one-bit-per-pixel mask from a picture's alpha bytes or from stored bits, and answers
 * point queries from it. Both build and load start with resize, which fixes the dimensions and
 * clears the bits, and they set present as their last step. When resize refuses the size it calls
 * clear, and isTransparentAt then answers false everywhere. A mask of zero size is still present,
 * and every point counts as transparent.
 */
#include "Render/Images/HitMask.h"

#include "Core/Util/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Render {

namespace {

// Logical size times prescale, truncated; nonsense (negative, not a number) gives an empty mask.
std::uint32_t scaledSize(int size, float scale)
{
    const float value = static_cast<float>(size) * scale;
    // Negated so that NaN, which fails every comparison, also ends here. The upper limit below
    // keeps the cast in range. A size of 101 at scale 0.5 gives 50.5, returned as 50.
    if (!(value >= 1.0f))
        return 0;
    if (value >= 1.0e8f) // far beyond any texture; keeps the allocation bounded
        return 0;
    return static_cast<std::uint32_t>(value);
}

// Mask pixels that scale back beyond the picture stay clear, and outside the mask counts as
// transparent too: a mask needs no more than the picture's size times the prescale (plus the
// column or row that truncation may add).
std::uint32_t boundedByPicture(std::uint32_t maskSide, std::uint32_t pictureSide, float scale)
{
    // A picture side of 100 at scale 0.5 gives a reach of 51: a mask side of 80 is cut to 51, one
    // of 40 stays.
    const double reach = std::ceil(static_cast<double>(pictureSide) * scale) + 1.0;
    return reach < static_cast<double>(maskSide) ? static_cast<std::uint32_t>(reach) : maskSide;
}

} // namespace

bool HitMask::resize(int w, int h, float sx, float sy, const Bound* picture)
{
    maskWidth = scaledSize(w, sx);
    maskHeight = scaledSize(h, sy);
    if (picture != nullptr) {
        maskWidth = boundedByPicture(maskWidth, picture->width, sx);
        maskHeight = boundedByPicture(maskHeight, picture->height, sy);
    }
    // One empty side empties both, so the dimensions always agree with an empty bits vector.
    if (maskWidth == 0 || maskHeight == 0)
        maskWidth = maskHeight = 0;
    const std::size_t bytes = static_cast<std::size_t>(maskHeight) * rowBytes();
    if (bytes > kLargestMaskBytes) {
        logError("Hit mask of " + std::to_string(maskWidth) + " x " + std::to_string(maskHeight) +
                 " pixels is too large; the texture gets no mask.");
        clear();
        return false;
    }
    bits.assign(bytes, 0);
    return true;
}

void HitMask::build(const std::uint8_t* pixels, std::uint32_t pictureWidth, std::uint32_t pictureHeight,
                    int alphaLimit, int w, int h, float sx, float sy)
{
    const Bound picture{pictureWidth, pictureHeight};
    if (!resize(w, h, sx, sy, &picture))
        return;
    // Inverse scales lead from mask pixel to picture pixel: with sx 0.5, isx is 2 and mask column
    // 3 reads picture column 6. A zero prescale makes the mask empty, so the loops never use the
    // infinite inverse.
    const float isx = static_cast<float>(1.0 / sx);
    const float isy = static_cast<float>(1.0 / sy);
    const bool scaled = isx != 1.0f || isy != 1.0f;
    for (std::uint32_t j = 0; j < maskHeight; ++j) {
        const std::uint32_t y = scaled ? static_cast<std::uint32_t>(isy * static_cast<float>(j)) : j;
        // y never falls as j grows, so all later rows would lie outside too; their bits stay clear
        // from resize.
        if (y >= pictureHeight)
            break;
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * pictureWidth * 4;
        for (std::uint32_t i = 0; i < maskWidth; ++i) {
            const std::uint32_t x = scaled ? static_cast<std::uint32_t>(isx * static_cast<float>(i)) : i;
            if (x >= pictureWidth)
                break;
            // Byte 3 of each pixel is alpha. A limit of 0 makes every covered pixel solid, one
            // above 255 none.
            if (row[static_cast<std::size_t>(x) * 4 + 3] >= alphaLimit)
                setBit(i, j);
        }
    }
    present = true;
}

void HitMask::load(const std::uint8_t* fileBytes, std::size_t fileSize, int w, int h, float sx, float sy)
{
    if (!resize(w, h, sx, sy, nullptr))
        return;
    // Compares the scaled size with the logical one: width 100 at 0.5 gives 50, so the file's bits
    // are not copied. Negative sizes count as 0, as in scaledSize.
    const bool unscaled = maskWidth == static_cast<std::uint32_t>(std::max(w, 0)) &&
                          maskHeight == static_cast<std::uint32_t>(std::max(h, 0));
    if (unscaled && fileBytes != nullptr && !bits.empty())
        std::memcpy(bits.data(), fileBytes, std::min(fileSize, bits.size()));
    present = true;
}

bool HitMask::isTransparentAt(int x, int y) const
{
    if (!present)
        return false;
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= maskWidth || static_cast<std::uint32_t>(y) >= maskHeight)
        return true;
    // Pixel x = 13 is in byte 1 of its row, at bit 5.
    const std::uint8_t byte = bits[static_cast<std::size_t>(y) * rowBytes() + static_cast<std::size_t>(x) / 8];
    return (byte & (1u << (x & 7))) == 0;
}

void HitMask::clear()
{
    present = false;
    bits.clear();
    maskWidth = maskHeight = 0;
}

} // namespace Render
