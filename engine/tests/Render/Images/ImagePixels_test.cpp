// Pixel-type keywords, in-place conversions and power-of-two padding of the scratch pixels.
#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/PixelType.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PixelTypeTest, KeywordsAreExactAndCaseSensitive)
{
    // Anything but an exact match gives 0, the same as "default": other case, a trailing space, an
    // empty string and a null pointer.
    const std::pair<const char*, int> cases[] = {
        {"default", 0}, {"8888", 1}, {"888", 2},   {"4444", 3},       {"5551", 4},    {"565", 5},
        {"gray8", 6},   {"alpha", 7}, {"compressed", 8}, {"GRAY8", 0}, {"", 0}, {"8888 ", 0}, {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render::ParsePixelType(c.first), c.second) << (c.first ? c.first : "null");

    // A missing attribute and an empty one both read as 0.
    TiXmlElement element("texture");
    EXPECT_EQ(Render::ReadPixelType(&element), 0);
    element.SetAttribute("pixelType", "565");
    EXPECT_EQ(Render::ReadPixelType(&element), 5);
    element.SetAttribute("pixelType", "");
    EXPECT_EQ(Render::ReadPixelType(&element), 0);
}

// One picture of two pixels in the scratch area, converted; returns the bytes afterwards.
Bytes convert(Bytes pixels, int type, int bytesPerPixel, int code, ImageBuffer& image)
{
    // No decode takes place: the bytes and the record are set by hand. The length of pixels must
    // be a multiple of bytesPerPixel, as the width is worked out from it.
    std::memcpy(Render::scratchImage(), pixels.data(), pixels.size());
    image.width = static_cast<std::uint32_t>(pixels.size() / bytesPerPixel);
    image.height = 1;
    image.pixelType = type;
    image.bytesPerPixel = bytesPerPixel;
    image.convertPixelType(code);
    // Read with the new bytesPerPixel, since the conversion shrinks the pixels in place: two
    // pixels of 4 bytes become 4 bytes in a 16-bit type.
    return Bytes(Render::scratchImage(), Render::scratchImage() + image.width * image.bytesPerPixel);
}

TEST(PixelTypeTest, ConversionsPackTheBytesAsTheTableSays)
{
    struct Case
    {
        const char* name;
        Bytes in;
        int type, bytesPerPixel, code;
        Bytes out;
        int outType, outBytes;
    };
    // The first byte goes to the highest bits and the 16-bit result is stored low byte first. For
    // 4444, 12 34 56 78 keeps its high nibbles as 0x1357, stored 57 13. For 565 it is 2, 13 and
    // 10, giving 0x11AA. In 5551 alpha keeps only its top bit, so 0x78 becomes 0 and 0x80 becomes
    // 1.
    const Bytes pixel = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0x80};
    const Case cases[] = {
        {"4444", pixel, 1, 4, 3, {0x57, 0x13, 0xF8, 0xFF}, 3, 2},
        {"5551", pixel, 1, 4, 4, {0x94, 0x11, 0xFF, 0xFF}, 4, 2},
        {"565", pixel, 1, 4, 5, {0xAA, 0x11, 0xFF, 0xFF}, 5, 2},
        {"gray8", pixel, 1, 4, 6, {0x12, 0xFF}, 6, 1},
        {"alpha", pixel, 1, 4, 7, {0x78, 0x80}, 7, 1},
        {"4444 from 888 is opaque", {0x12, 0x34, 0x56, 0, 0, 0}, 2, 3, 3, {0x5F, 0x13, 0x0F, 0x00}, 3, 2},
        {"5551 from 888 is opaque", {0x12, 0x34, 0x56, 0, 0, 0}, 2, 3, 4, {0x95, 0x11, 0x01, 0x00}, 4, 2},
        {"565 from 888", {0x12, 0x34, 0x56, 0, 0, 0}, 2, 3, 5, {0xAA, 0x11, 0x00, 0x00}, 5, 2},
        {"alpha from gray8 keeps the bytes", {9, 10}, 6, 1, 7, {9, 10}, 7, 1},
        {"8888 asks nothing", pixel, 1, 4, 1, pixel, 1, 4},
        {"compressed asks nothing", pixel, 1, 4, 8, pixel, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer image;
        EXPECT_EQ(convert(c.in, c.type, c.bytesPerPixel, c.code, image), c.out);
        EXPECT_EQ(image.pixelType, c.outType);
        EXPECT_EQ(image.bytesPerPixel, c.outBytes);
    }
}

// Asks for a conversion to 4444 and a padding of 3 x 3 to 4 x 4, both of which would change an
// ordinary picture. Blocks cannot be handled as single pixels, so the record must stay as it is.
TEST(PixelTypeTest, BlockCompressedImagesAreNeitherConvertedNorPadded)
{
    ImageBuffer image;
    image.fourCC = 0x31545844;
    image.pixelType = 8;
    image.width = 3;
    image.height = 3;
    image.convertPixelType(3);
    image.padToPowerOfTwo();
    EXPECT_EQ(image.pixelType, 8);
    EXPECT_EQ(image.width, 3u);
}

// The rows grow from 12 to 16 bytes inside the same area. Row 1 moves to bytes 16 to 27 and would
// cover the start of row 2 at 24, so the result is only right if later rows are moved before
// earlier ones.
TEST(ImagePaddingTest, RowsMoveAndPaddingIsZero)
{
    ImageBuffer image;
    image.width = 3;
    image.height = 3;
    image.bytesPerPixel = 4;
    std::uint8_t* scratch = Render::scratchImage();
    for (int i = 0; i < 36; ++i)
        scratch[i] = static_cast<std::uint8_t>(i + 1);
    // Fills the space behind the picture with a nonzero value, so the zeros expected there must
    // have been written by the padding.
    std::memset(scratch + 36, 0xEE, 64 - 36);
    image.padToPowerOfTwo();
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 4u);
    Bytes expected;
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 12; ++i)
            expected.push_back(static_cast<std::uint8_t>(row * 12 + i + 1));
        expected.insert(expected.end(), 4, 0);
    }
    // The fourth row exists only through padding and is zero throughout.
    expected.insert(expected.end(), 16, 0);
    EXPECT_EQ(Bytes(scratch, scratch + 64), expected);
}

TEST(ImagePaddingTest, PaddingThatWouldOverflowTheBufferIsRefused)
{
    ImageBuffer image;
    image.width = 2049; // 4096 x 2048 x 4 bytes would not fit
    image.height = 2047;
    image.bytesPerPixel = 4;
    image.padToPowerOfTwo();
    // Both sides keep their old values: a refusal must not leave a picture with only one side
    // padded.
    EXPECT_EQ(image.width, 2049u);
    EXPECT_EQ(image.height, 2047u);
}

// The scratch area is overwritten by the next decode, so a picture that has to last needs its own
// copy. data() points to that copy while there is one and to the scratch area again after
// freePixels.
TEST(ImagePixelsTest, TakenPixelsSurviveTheNextDecode)
{
    ImageBuffer image;
    image.width = 2;
    image.height = 1;
    image.bytesPerPixel = 4;
    std::memcpy(Render::scratchImage(), "abcdefgh", 8);
    image.takePixels();
    // Stands in for the next decode.
    std::memset(Render::scratchImage(), 0, 8);
    EXPECT_EQ(image.pixels, (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    EXPECT_EQ(image.data(), image.pixels.data());
    image.freePixels();
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(image.data(), Render::scratchImage());
}

} // namespace
