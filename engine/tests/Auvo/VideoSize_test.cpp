// Films whose header claims pictures too large to show: sides above the device's largest texture,
// or frames with more pixels than one drawn frame's time can decode and convert (8192 x 8192 once
// stalled the game and its stop). They are refused before anything is made for them, with a log
// line, and give a finished stream without a texture; films within both limits still open.
#include "Auvo/OggDecoder.h"
#include "Auvo/VideoStream.h"
#include "OggEncode.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/YuvTexture.h"
#include "SoundTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSizeSide = 32;

std::vector<unsigned char> smallFilm()
{
    oggencode::MovieContent movie;
    movie.frameWidth = movie.frameHeight = movie.pictureWidth = movie.pictureHeight = kSizeSide;
    movie.frameCount = 2;
    movie.picture = [](int) { return oggencode::greyPicture(kSizeSide, kSizeSide, 100); };
    return oggencode::encodeMovie(movie);
}

// The Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, unreflected, from 0.
std::uint32_t oggChecksum(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void putBigEndian(unsigned char* at, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        at[i] = static_cast<unsigned char>(value & 0xFF);
}

// The film with its Theora identification header claiming a frame and picture of width x height
// (multiples of 16); the page's checksum is made again, so that the header reads as sound.
std::vector<unsigned char> claiming(std::vector<unsigned char> film, int width, int height)
{
    std::size_t page = 0;
    while (page + 27 <= film.size() && std::memcmp(&film[page], "OggS", 4) == 0) {
        const std::size_t segments = film[page + 26];
        const std::size_t body = page + 27 + segments;
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i)
            bodySize += film[page + 27 + i];
        if (body + 22 <= film.size() && std::memcmp(&film[body], "\x80theora", 7) == 0) {
            unsigned char* header = &film[body];
            putBigEndian(header + 10, static_cast<std::uint32_t>(width / 16), 2);
            putBigEndian(header + 12, static_cast<std::uint32_t>(height / 16), 2);
            putBigEndian(header + 14, static_cast<std::uint32_t>(width), 3);
            putBigEndian(header + 17, static_cast<std::uint32_t>(height), 3);
            header[20] = header[21] = 0;
            std::memset(&film[page + 22], 0, 4);
            const std::uint32_t crc = oggChecksum(&film[page], 27 + segments + bodySize);
            for (int i = 0; i < 4; ++i)
                film[page + 22 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
            return film;
        }
        page = body + bodySize;
    }
    ADD_FAILURE() << "no Theora header in the film";
    return film;
}

// A device without GL that says how large a texture it takes.
class LimitedDevice : public Render::RecordingDevice
{
public:
    explicit LimitedDevice(int largest) : largest(largest) {}
    int GetMaxTextureSize() override { return largest; }

private:
    int largest;
};

class VideoSizeTest : public soundtest::SoundFixture
{
protected:
    ~VideoSizeTest() override { Render::device = saved; }
    Render::RenderDeviceInterface* saved = Render::device;
};

} // namespace

TEST_F(VideoSizeTest, FramesLargerThanTheDeviceOrTheFrameBudgetAreRefusedWithALogLine)
{
    struct Case {
        const char* name;
        int width, height;
        int deviceLimit; // 0: the device does not say
        bool played;
    };
    const Case cases[] = {
        {"8192 x 8192 (the budget)", 8192, 8192, 0, false},
        {"8192 x 8192 on a device that takes it", 8192, 8192, 16384, false},
        {"a side above the device's", 4096, 16, 2048, false},
        {"one row more than the budget", 2048, 2064, 0, false},
        {"the budget exactly", 2048, 2048, 2048, true},
        {"within both", 1024, 512, 2048, true},
        {"as made", kSizeSide, kSizeSide, 2048, true},
    };
    const std::vector<unsigned char> film = smallFilm();
    for (const Case& c : cases) {
        LimitedDevice limited(c.deviceLimit);
        Render::device = &limited;
        soundtest::writeBytes("big.ogv", claiming(film, c.width, c.height));
        const std::string line = "'big.ogv' is not played: its frames of " + std::to_string(c.width) + " x "
                                 + std::to_string(c.height) + " pixels are larger than the device takes";
        const std::size_t before = log.count(line);
        {
            Auvo::VideoStream video("big.ogv", false, false, true);
            EXPECT_EQ(video.hasDecoder(), c.played) << c.name;
            EXPECT_EQ(video.getTexture() != nullptr, c.played) << c.name;
            EXPECT_EQ(log.count(line), before + (c.played ? 0 : 1)) << c.name << "\n" << log.text();
            if (!c.played) {
                video.SetPause(false);
                video.Update(0.1f);
                EXPECT_TRUE(video.IsFinished()) << c.name;
            }
        }
        Render::device = saved;
    }
}
