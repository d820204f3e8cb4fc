// The Ogg decoder on files made by our own encoders: Vorbis sound decoded whole and block by block,
// Theora frames handed out by a clock the test drives, and broken files that must fail cleanly.
#include "Auvo/OggDecoder.h"
#include "Core/Files/FileStream.h"
#include "Support/FileTestSupport.h"
#include "Support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <cstring>

namespace {

using Auvo::OggDecoder;

struct Decoded
{
    bool opened = false;
    Auvo::AudioFormat format;
    std::vector<std::int16_t> pcm;
    int steps = 0;
};

// Opens a file and decodes it to its end (with a step limit, so a decoder that never ends fails).
Decoded decodeAll(const std::string& path)
{
    Decoded result;
    std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(true, false);
    result.opened = decoder->Open(path);
    if (!result.opened)
        return result;
    result.format = decoder->GetAudioFormat();
    while (!decoder->IsEOF() && result.steps < 10000)
    {
        decoder->Decode();
        ++result.steps;
        std::size_t size = 0;
        if (const unsigned char* block = decoder->GetAudio(size))
        {
            const std::size_t at = result.pcm.size();
            result.pcm.resize(at + size / 2);
            std::memcpy(result.pcm.data() + at, block, size);
        }
    }
    return result;
}

class OggDecoderTest : public ::testing::Test
{
protected:
    filetest::TempWorkingFolder folder;
};

TEST_F(OggDecoderTest, DecodesVorbisToTheSamplesEncoded)
{
    // Two seconds of stereo: several blocks of at most one second each, every sample handed out once.
    soundtest::writeBytes("tone.ogg", soundtest::toneOgg(441.0, 2.0, 0.5, 2));
    std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(true, false);
    ASSERT_TRUE(decoder->Open(std::string("tone.ogg")));
    EXPECT_TRUE(decoder->HasAudio());
    EXPECT_FALSE(decoder->HasVideo());
    EXPECT_EQ(decoder->GetPath(), "tone.ogg");
    const Auvo::AudioFormat format = decoder->GetAudioFormat();
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.sampleRate, 44100);
    EXPECT_EQ(format.bits, 16);
    EXPECT_EQ(decoder->GetVideoInfo().width, 0);

    std::size_t total = 0, largest = 0;
    int blocks = 0;
    while (!decoder->IsEOF())
    {
        decoder->Decode();
        EXPECT_EQ(decoder->GetVideoFrame(), nullptr); // audio only: never a frame
        std::size_t size = 0;
        if (decoder->GetAudio(size))
        {
            ++blocks;
            total += size;
            largest = std::max(largest, size);
        }
    }
    EXPECT_TRUE(decoder->IsAudioEnded());
    EXPECT_TRUE(decoder->IsVideoEnded());
    EXPECT_GE(blocks, 2);
    EXPECT_LE(largest, 44100u * 2 * 2);
    EXPECT_NEAR(static_cast<double>(total) / 4, 2.0 * 44100, 2048.0);

    // The tone is there: 441 Hz in the middle, at about the encoded amplitude.
    const Decoded whole = decodeAll("tone.ogg");
    soundtest::Wave wave{2, 44100, whole.pcm};
    EXPECT_NEAR(soundtest::toneLevel(wave, 441.0, 0.5, 1.5), 0.5, 0.05);
    EXPECT_LT(soundtest::toneLevel(wave, 1000.0, 0.5, 1.5), 0.02);
}

TEST_F(OggDecoderTest, BrokenSoundFilesFailOrEndCleanly)
{
    const std::vector<unsigned char> good = soundtest::toneOgg(440.0, 8.0);
    const std::vector<std::size_t> pages = soundtest::pageOffsets(good);
    ASSERT_GE(pages.size(), 5u) << "the sound must span several pages";

    auto truncated = [&](std::size_t size) { return std::vector<unsigned char>(good.begin(), good.begin() + size); };
    auto corrupted = [&](std::size_t at) {
        std::vector<unsigned char> bytes = good;
        bytes[at] ^= 0x5a; // the page's checksum no longer matches
        return bytes;
    };
    std::vector<unsigned char> text(3000, 'x');

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        bool opens;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"not ogg", text, false},
        {"cut inside the headers", truncated(pages[1] + 20), false},
        {"bad checksum on a header page", corrupted(pages[1] + 40), false},
        {"cut in the middle of the sound", truncated(good.size() / 2), true},
        {"bad checksum on a sound page", corrupted(pages[3] + 40), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        soundtest::writeBytes("broken.ogg", c.bytes);
        const Decoded result = decodeAll("broken.ogg");
        EXPECT_EQ(result.opened, c.opens);
        if (c.opens)
        {
            EXPECT_LT(result.steps, 10000); // it reaches its end
            EXPECT_LT(result.pcm.size(), 8u * 44100u);
        }
    }

    std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(true, false);
    EXPECT_FALSE(decoder->Open(std::string("missing.ogg")));
    EXPECT_FALSE(decoder->Open(static_cast<Core::FileStream*>(nullptr)));
}

// --- Theora ---------------------------------------------------------------------------------------

class TheoraTest : public OggDecoderTest
{
protected:
    std::unique_ptr<OggDecoder> open(bool dropLateFrames, const oggencode::TheoraVideo& video = {})
    {
        soundtest::writeBytes("video.ogg", oggencode::encodeTheora(video));
        std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(dropLateFrames, false);
        decoder->SetClock([this] { return now; });
        EXPECT_TRUE(decoder->Open(std::string("video.ogg")));
        return decoder;
    }
    // The frame's number, from its luma (16 + 20 per frame).
    static int frameNumber(const Auvo::VideoFrame* frame)
    {
        const Auvo::VideoPlane& y = frame->planes[0];
        const int value = y.data[(y.height / 2) * y.stride + y.width / 2];
        return (value - 16 + 10) / 20;
    }
    // Steps until a frame is handed out (or the file ends): its number, or -1.
    int nextFrame(OggDecoder& decoder)
    {
        for (int step = 0; step < 200 && !decoder.IsEOF(); ++step)
        {
            decoder.Decode();
            if (const Auvo::VideoFrame* frame = decoder.GetVideoFrame())
                return frameNumber(frame);
        }
        return -1;
    }
    std::int64_t now = 5000;
};

TEST_F(TheoraTest, ReadsTheHeadersOfTheVisiblePicture)
{
    oggencode::TheoraVideo video;
    video.frameWidth = 80;
    video.frameHeight = 64;
    video.pictureWidth = 70;
    video.pictureHeight = 50;
    video.pictureX = 4;
    video.pictureY = 6;
    video.fpsNumerator = 25;
    std::unique_ptr<OggDecoder> decoder = open(false, video);
    EXPECT_TRUE(decoder->HasVideo());
    EXPECT_FALSE(decoder->HasAudio());
    const Auvo::VideoInfo info = decoder->GetVideoInfo();
    EXPECT_EQ(info.width, 70);
    EXPECT_EQ(info.height, 50);
    EXPECT_EQ(info.offsetX, 4);
    EXPECT_EQ(info.offsetY, 6);
    EXPECT_DOUBLE_EQ(info.framesPerSecond, 25.0);
    EXPECT_EQ(decoder->GetAudioFormat().channels, 0);
    EXPECT_EQ(decoder->GetVideoFrameNow(), nullptr); // nothing decoded yet
}

TEST_F(TheoraTest, HandsOutEachFrameWhenItsTimeHasCome)
{
    // 10 fps: frame n is due at n x 100 ms of the decoder's clock.
    std::unique_ptr<OggDecoder> decoder = open(false);
    EXPECT_EQ(nextFrame(*decoder), 0);
    for (int step = 0; step < 5; ++step)
    {
        decoder->Decode();
        EXPECT_EQ(decoder->GetVideoFrame(), nullptr) << "frame 1 before its time";
    }
    now += 99;
    decoder->Decode();
    EXPECT_EQ(decoder->GetVideoFrame(), nullptr);
    now += 1;
    EXPECT_EQ(nextFrame(*decoder), 1);
    ASSERT_NE(decoder->GetVideoFrameNow(), nullptr);
    EXPECT_EQ(frameNumber(decoder->GetVideoFrameNow()), 1);

    // Without dropping, a slow reader still gets every frame, each as soon as asked.
    now += 900;
    for (int expected = 2; expected < 10; ++expected)
        EXPECT_EQ(nextFrame(*decoder), expected);
    now += 500;
    EXPECT_EQ(nextFrame(*decoder), -1);
    EXPECT_TRUE(decoder->IsEOF());
    EXPECT_TRUE(decoder->IsVideoEnded());
}

// A decoder without a clock of its own reads the default one (the game's test clock sets it, so that
// a film plays by game time however slowly the frames come).
TEST_F(TheoraTest, ADecoderWithoutItsOwnClockReadsTheDefaultClock)
{
    soundtest::writeBytes("video.ogg", oggencode::encodeTheora({}));
    OggDecoder::SetDefaultClock([this] { return now; });
    std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(false, false);
    ASSERT_TRUE(decoder->Open(std::string("video.ogg")));
    EXPECT_EQ(nextFrame(*decoder), 0);
    decoder->Decode();
    EXPECT_EQ(decoder->GetVideoFrame(), nullptr) << "frame 1 before the default clock moved";
    now += 100;
    EXPECT_EQ(nextFrame(*decoder), 1);
    OggDecoder::SetDefaultClock(nullptr);
}

TEST_F(TheoraTest, DropsLateFramesWhenAsked)
{
    std::unique_ptr<OggDecoder> decoder = open(true);
    EXPECT_EQ(nextFrame(*decoder), 0);
    now += 500; // frames 1 to 4 are late by now
    EXPECT_EQ(nextFrame(*decoder), 5);
}

TEST_F(TheoraTest, AStallOverASecondIsNotPlayedTime)
{
    // Paused (not updated) for two seconds, the video goes on where it stopped; after half a
    // second it has moved on by half a second.
    std::unique_ptr<OggDecoder> decoder = open(true);
    EXPECT_EQ(nextFrame(*decoder), 0);
    now += 2000;
    EXPECT_EQ(nextFrame(*decoder), -1) << "frame 1 isn't due yet: the stall is skipped";
    now += 100;
    EXPECT_EQ(nextFrame(*decoder), 1);
    now += 500;
    EXPECT_EQ(nextFrame(*decoder), 6);
}

TEST_F(TheoraTest, BrokenHeadersGiveNoVideo)
{
    std::vector<unsigned char> good = oggencode::encodeTheora({});
    const std::vector<std::size_t> pages = soundtest::pageOffsets(good);
    ASSERT_GE(pages.size(), 3u);
    // The second page holds the comment and setup headers; garble the setup header's content and
    // give the page a valid checksum again, so that the header itself is what fails.
    std::vector<unsigned char> badSetup = good;
    {
        ogg_page page;
        const std::size_t at = pages[1];
        const int segments = badSetup[at + 26];
        page.header = badSetup.data() + at;
        page.header_len = 27 + segments;
        long bodyLength = 0;
        for (int i = 0; i < segments; ++i)
            bodyLength += badSetup[at + 27 + i];
        page.body = badSetup.data() + at + page.header_len;
        page.body_len = bodyLength;
        for (long i = bodyLength - 200; i < bodyLength; ++i)
            page.body[i] ^= 0xa5;
        ogg_page_checksum_set(&page);
    }
    soundtest::writeBytes("setup.ogg", badSetup);
    soundtest::writeBytes("short.ogg", std::vector<unsigned char>(good.begin(), good.begin() + pages[1] + 30));

    for (const char* file : {"setup.ogg", "short.ogg"})
    {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(true, false);
        EXPECT_FALSE(decoder->Open(std::string(file)));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(std::string(file) == "setup.ogg" ? "Error parsing Theora stream headers; corrupt stream?"
                                                               : "End of file while searching for codec headers."),
                  std::string::npos)
            << errors;
        EXPECT_EQ(decoder->GetVideoFrameNow(), nullptr);
    }
}

} // namespace
