// Randomly damaged picture files: every decoder either decodes or refuses, never reading past its
// input or writing past the picture's bytes (the sanitizers watch the reads; a guard area watches
// the writes).
#include "Support/ImageTestSupport.h"

#include "Render/Images/Loaders/DdsLoader.h"
#include "Render/Images/Loaders/JpegLoader.h"
#include "Render/Images/Loaders/PngLoader.h"
#include "Render/Images/Loaders/TgaLoader.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace imagetest;

constexpr std::size_t kCapacity = 64 * 64 * 4;
constexpr std::uint8_t kGuard = 0xC5;

using Decoder = std::function<void(const Bytes&, Render::DecodeTarget)>;

Bytes damaged(const Bytes& file)
{
    Bytes out = file;
    switch (math::RandomInt(3)) {
    case 0: // a few bytes changed
        for (int i = math::RandomInt(8) + 1; i > 0; --i)
            out[math::RandomInt(static_cast<int>(out.size()))] = static_cast<std::uint8_t>(math::RandomInt(256));
        break;
    case 1: // cut short
        out.resize(math::RandomInt(static_cast<int>(out.size())));
        break;
    default: // a header field made large
        out[math::RandomInt(std::min<int>(static_cast<int>(out.size()), 130))] = 0xFF;
        break;
    }
    return out;
}

void runDamaged(const Bytes& file, const Decoder& decode)
{
    math::srand(7);
    for (int round = 0; round < 300; ++round) {
        const Bytes cut = damaged(file);
        const Bytes input(cut.begin(), cut.end()); // exact capacity: a read past the end is caught
        Bytes area(kCapacity + 512, kGuard);
        decode(input, Render::DecodeTarget{area.data(), kCapacity});
        for (std::size_t i = kCapacity; i < area.size(); ++i)
            ASSERT_EQ(area[i], kGuard) << "round " << round << " wrote past the picture at " << i;
    }
}

TEST(ImageDamageTest, DamagedFilesNeverOverrunTheirBuffers)
{
    const Bytes png = makePng(16, 16, PNG_COLOR_TYPE_RGBA, counting(16 * 16 * 4));
    const Bytes jpeg = makeJpeg(16, 16, 3, counting(16 * 16 * 3), 80);
    const Bytes tga = makeTga(10, 16, 16, 32, [] {
        Bytes rle;
        for (int i = 0; i < 16 * 16 / 4; ++i)
            rle.insert(rle.end(), {0x83, 1, 2, 3, static_cast<std::uint8_t>(i)});
        return rle;
    }());
    const Bytes dds = makeDds(16, 16, "DXT5", 256, 5, counting(256 + 64 + 16 + 16 + 16));
    std::string error;
    Render::DecodedImage image;
    runDamaged(png, [&](const Bytes& b, Render::DecodeTarget t) { Render::decodePng(b.data(), b.size(), t, image, error); });
    runDamaged(jpeg, [&](const Bytes& b, Render::DecodeTarget t) {
        Render::decodeJpeg(b.data(), b.size(), t, Render::JpegOutput::Bgra, image, error);
    });
    runDamaged(tga, [&](const Bytes& b, Render::DecodeTarget t) { Render::decodeTga(b.data(), b.size(), t, image); });
    runDamaged(dds, [&](const Bytes& b, Render::DecodeTarget t) { Render::decodeDds(b.data(), b.size(), t, image, error); });
}

} // namespace

namespace {

// Headers whose sides wrap the size checks (2^31 x 2^31: 2^64 bytes) or hold no pixel at all
// (0 x 4294967295 once looped over every empty row and reported success): both forms refuse them.
TEST(ImageDamageTest, DdsHeadersWithEmptyOrHugeSidesAreRefused)
{
    const struct
    {
        std::uint32_t width, height;
    } sides[] = {{0x80000000u, 0x80000000u}, {0, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0}, {65537, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(std::to_string(side.width) + " x " + std::to_string(side.height));
        const Bytes file = makePlainDds(side.width, side.height, counting(64));
        Bytes area(kCapacity, 0);
        Render::DecodedImage image;
        std::string error;
        EXPECT_FALSE(Render::decodeDds(file.data(), file.size(), Render::DecodeTarget{area.data(), kCapacity}, image, error));
        EXPECT_EQ(error, "The picture's size is out of range.");
        EXPECT_FALSE(Render::decodeDds(file.data(), file.size(), Render::DecodeTarget{}, image, error));
    }
}

} // namespace
