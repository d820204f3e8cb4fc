#pragma once
// One bit per logical pixel of a texture: set = solid, clear = transparent. Textures answer the
// game's pixel-exact click tests from it. Rows go bottom-up like the pixels; pixel x of a row is
// bit (x & 7) of byte x / 8, bit 0 the least significant. The same bytes make an ".alphamap" file.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Render {

struct HitMask
{
    bool present = false;
    std::vector<std::uint8_t> bits;
    std::uint32_t maskWidth = 0;
    std::uint32_t maskHeight = 0;

    std::size_t rowBytes() const { return (static_cast<std::size_t>(maskWidth) + 7) / 8; }

    // Builds the mask from 32-bit blue-green-red-alpha pixels (bottom row first, picture width
    // pictureWidth): a pixel is solid when its alpha is at least alphaLimit. w x h is the texture's
    // logical size, sx, sy its prescale; the mask is (w * sx) x (h * sy), each mask pixel testing the
    // picture pixel it scales back to. Mask pixels that fall outside the picture stay transparent.
    void build(const std::uint8_t* pixels, std::uint32_t pictureWidth, std::uint32_t pictureHeight,
               int alphaLimit, int w, int h, float sx, float sy);

    // Takes the bytes of an ".alphamap" file for a texture of logical size w x h and prescale sx, sy.
    // The file holds no size of its own, so its bits only fit when the prescale changes nothing;
    // otherwise the mask stays all clear. A file shorter than the mask fills what it has.
    void load(const std::uint8_t* fileBytes, std::size_t fileSize, int w, int h, float sx, float sy);

    // False without a mask; otherwise true outside the mask or where the bit is clear.
    bool isTransparentAt(int x, int y) const;

    void clear();

    // A mask beyond this is refused (logged; the texture then has no mask): a 16384 x 16384
    // logical picture still fits.
    static constexpr std::size_t kLargestMaskBytes = std::size_t(32) << 20;

private:
    struct Bound
    {
        std::uint32_t width, height;
    };
    // Sizes the mask, all clear; bounded by the picture (times the prescale) when one is given.
    // False, with no mask, when it would be larger than kLargestMaskBytes.
    bool resize(int w, int h, float sx, float sy, const Bound* picture);
    void setBit(std::uint32_t x, std::uint32_t y) { bits[y * rowBytes() + x / 8] |= static_cast<std::uint8_t>(1u << (x & 7)); }
};

} // namespace Render
