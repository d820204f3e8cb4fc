// Hit masks built from alpha, read from ".alphamap" files, and the click test on them.
#include "Support/FileTestSupport.h"

#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageScratch.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 10 x 2 picture whose bottom row's left pixel has alpha 0, all others 255.
ImageBuffer tenByTwo()
{
    ImageBuffer image;
    image.width = 10;
    image.height = 2;
    image.bytesPerPixel = 4;
    image.pixelType = 1;
    image.hasAlpha = true;
    std::uint8_t* p = Render::scratchImage();
    std::memset(p, 255, 10 * 2 * 4);
    p[3] = 0;
    return image;
}

TEST(HitMaskTest, MaskBitsFollowTheAlphaLimit)
{
    ImageBuffer image = tenByTwo();
    image.buildHitMask(1, 10, 2, 1.0f, 1.0f);
    ASSERT_TRUE(image.hitMask.present);
    EXPECT_EQ(image.hitMask.bits, (Bytes{0xFE, 0x03, 0xFF, 0x03}));
    EXPECT_TRUE(image.isTransparentAt(0, 0));
    EXPECT_FALSE(image.isTransparentAt(1, 0));
    EXPECT_FALSE(image.isTransparentAt(0, 1));
    EXPECT_TRUE(image.isTransparentAt(10, 0));
    EXPECT_TRUE(image.isTransparentAt(-1, 0));
    EXPECT_TRUE(image.isTransparentAt(0, 2));
}

TEST(HitMaskTest, PrescaledMaskTestsThePixelItScalesBackTo)
{
    ImageBuffer image = tenByTwo();
    image.buildHitMask(1, 10, 2, 2.0f, 2.0f);
    EXPECT_EQ(image.hitMask.maskWidth, 20u);
    EXPECT_EQ(image.hitMask.maskHeight, 4u);
    EXPECT_TRUE(image.isTransparentAt(1, 1)); // picture pixel (0, 0)
    EXPECT_FALSE(image.isTransparentAt(3, 1)); // picture pixel (1, 0)
    EXPECT_FALSE(image.isTransparentAt(0, 2)); // picture pixel (0, 1)
}

TEST(HitMaskTest, MaskLargerThanThePictureStaysClearOutsideIt)
{
    ImageBuffer image = tenByTwo();
    image.buildHitMask(1, 40, 4, 1.0f, 1.0f); // logical size beyond the picture
    EXPECT_FALSE(image.isTransparentAt(9, 1));
    EXPECT_TRUE(image.isTransparentAt(10, 1));
    EXPECT_TRUE(image.isTransparentAt(5, 3));
}

TEST(HitMaskTest, PicturesWithoutUsableAlphaGetNoMask)
{
    ImageBuffer noAlpha = tenByTwo();
    noAlpha.hasAlpha = false;
    ImageBuffer grey = tenByTwo();
    grey.bytesPerPixel = 1;
    ImageBuffer compressed = tenByTwo();
    compressed.fourCC = 0x35545844;
    for (ImageBuffer* image : {&noAlpha, &grey, &compressed}) {
        image->buildHitMask(1, 10, 2, 1.0f, 1.0f);
        EXPECT_FALSE(image->hitMask.present);
        EXPECT_FALSE(image->isTransparentAt(0, 0)); // no mask: every point counts as solid
    }
}

TEST(HitMaskTest, AlphamapFilesGiveTheirBytesOnlyWithoutPrescale)
{
    filetest::TempWorkingFolder folder;
    filetest::writeFile("pic.alphamap", std::string("\xFE\x03\xFF\x03", 4));
    ImageBuffer image;
    image.loadHitMask("pic.alphamap", 10, 2, 1.0f, 1.0f);
    EXPECT_EQ(image.hitMask.bits, (Bytes{0xFE, 0x03, 0xFF, 0x03}));
    EXPECT_TRUE(image.isTransparentAt(0, 0));
    EXPECT_FALSE(image.isTransparentAt(1, 0));

    ImageBuffer half;
    half.loadHitMask("pic.alphamap", 10, 2, 0.5f, 0.5f);
    EXPECT_TRUE(half.hitMask.present);
    EXPECT_EQ(half.hitMask.bits, (Bytes{0x00}));
    EXPECT_TRUE(half.isTransparentAt(1, 0));
}

TEST(HitMaskTest, ShortOrMissingAlphamapFillsOnlyWhatItHas)
{
    filetest::TempWorkingFolder folder;
    filetest::writeFile("short.alphamap", std::string("\xFF\x01\x0F", 3));
    ImageBuffer image;
    image.loadHitMask("short.alphamap", 10, 2, 1.0f, 1.0f);
    EXPECT_EQ(image.hitMask.bits, (Bytes{0xFF, 0x01, 0x0F, 0x00}));
    EXPECT_FALSE(image.isTransparentAt(8, 0));
    EXPECT_TRUE(image.isTransparentAt(9, 1));

    ImageBuffer missing;
    missing.loadHitMask("none.alphamap", 10, 2, 1.0f, 1.0f);
    EXPECT_TRUE(missing.hitMask.present);
    EXPECT_EQ(missing.hitMask.bits, Bytes(4, 0));
}

// A mask needs no more than the picture times the prescale: a larger logical size is cut to that
// (every answer stays the same), and a mask still beyond the cap is refused with a log line
// instead of asking for hundreds of gigabytes.
TEST(HitMaskTest, HugeMasksAreBoundedByThePictureOrRefused)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log(folder.path() / "log.html");
    ImageBuffer wide = tenByTwo();
    wide.buildHitMask(1, 50000000, 50000000, 1.0f, 1.0f);
    ASSERT_TRUE(wide.hitMask.present);
    EXPECT_EQ(wide.hitMask.maskWidth, 11u);
    EXPECT_EQ(wide.hitMask.maskHeight, 3u);
    EXPECT_TRUE(wide.isTransparentAt(0, 0));
    EXPECT_FALSE(wide.isTransparentAt(9, 1));
    EXPECT_TRUE(wide.isTransparentAt(40000000, 1));

    ImageBuffer magnified = tenByTwo();
    magnified.buildHitMask(1, 10, 2, 20000.0f, 20000.0f);
    EXPECT_FALSE(magnified.hitMask.present);
    EXPECT_FALSE(magnified.isTransparentAt(5, 5)); // no mask: solid inside, as for a picture without alpha

    filetest::writeFile("big.alphamap", std::string(16, '\xFF'));
    ImageBuffer fromFile;
    fromFile.loadHitMask("big.alphamap", 65536, 65536, 1.0f, 1.0f);
    EXPECT_FALSE(fromFile.hitMask.present);
    EXPECT_EQ(log.count("is too large"), 2u);
}

} // namespace
