// PNG files written by the engine: the default and the unfiltered form (automated runs' screenshots,
// read back by a plain reader) hold the same picture, and the unfiltered one stores every row with
// filter 0.
#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/PngWriter.h"
#include "Support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The rows' filter bytes of an 8-bit RGB file of the given size, from its IDAT chunks.
std::vector<std::uint8_t> rowFilters(const std::string& file, int width, int height)
{
    std::string idat;
    for (std::size_t at = 8; at + 8 <= file.size();)
    {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (file.compare(at + 4, 4, "IDAT") == 0)
            idat += file.substr(at + 8, length);
        at += 12 + length;
    }
    const std::size_t stride = std::size_t(width) * 3 + 1;
    std::vector<std::uint8_t> raw(stride * std::size_t(height));
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) != Z_OK)
        return {};
    std::vector<std::uint8_t> filters;
    for (int y = 0; y < height; ++y)
        filters.push_back(raw[std::size_t(y) * stride]);
    return filters;
}

} // namespace

TEST(PngWriter, TheUnfilteredFormHoldsThePictureWithEveryRowStoredAsItIs)
{
    filetest::TempWorkingFolder folder;
    const int width = 40, height = 30;
    // A gradient: adaptive filtering picks filters other than 0 for it.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7 / 4) & 0xFF);
    ASSERT_TRUE(Render::writePng("default.png", pixels, width, height, false));
    ASSERT_TRUE(Render::writePng("unfiltered.png", pixels, width, height, false, true));

    const std::vector<std::uint8_t> filters = rowFilters(filetest::readFile("unfiltered.png"), width, height);
    EXPECT_EQ(filters, std::vector<std::uint8_t>(std::size_t(height), 0));
    EXPECT_NE(rowFilters(filetest::readFile("default.png"), width, height), filters) << "the gradient proves nothing";

    Render::ImageScratchLock lock = Render::lockImageScratch();
    ImageBuffer plain, unfiltered;
    plain.LoadFromFile("default.png");
    unfiltered.LoadFromFile("unfiltered.png");
    ASSERT_EQ(unfiltered.width, std::uint32_t(width));
    ASSERT_EQ(unfiltered.height, std::uint32_t(height));
    ASSERT_EQ(unfiltered.pixels, plain.pixels);
    // Blue, green, red as given, bottom row first.
    const std::uint8_t* got = unfiltered.data();
    const int channels = unfiltered.bytesPerPixel;
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(got[i * channels + c], pixels[std::size_t(i) * 4 + c]) << "pixel " << i << ", channel " << c;
}
