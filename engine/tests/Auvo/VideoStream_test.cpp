// Video streams: a Theora film with a Vorbis track plays its frames into the frame texture as their
// time comes and its sound reaches the output; files that are not films, or are cut short, give a
// stream without decoder that counts as finished.
#include "Auvo/OggDecoder.h"
#include "Auvo/VideoStream.h"
#include "OggEncode.h"
#include "Render/YuvTexture.h"
#include "SoundTestFixture.h"

#include <gtest/gtest.h>


namespace {

constexpr int kSide = 32;

// A film of frames whose luma is 20 + 20 × n, with a 1 kHz tone when asked.
std::vector<unsigned char> film(int frames, bool withSound)
{
    oggencode::MovieContent movie;
    movie.frameWidth = movie.frameHeight = movie.pictureWidth = movie.pictureHeight = kSide;
    movie.fpsNumerator = 10;
    movie.frameCount = frames;
    movie.quality = 48;
    movie.picture = [](int n) { return oggencode::greyPicture(kSide, kSide, static_cast<unsigned char>(20 + 20 * n)); };
    if (withSound)
        movie.pcm = oggencode::sineTone(1000.0, frames / 10.0, 22050, 1, 0.5);
    return oggencode::encodeMovie(movie);
}

class VideoStreamTest : public soundtest::SoundFixture
{
};

} // namespace

TEST_F(VideoStreamTest, PlaysEveryFrameInTimeAndItsSoundReachesTheOutput)
{
    soundtest::writeBytes("film.ogv", film(8, true));
    Auvo::VideoStream video("film.ogv", false, false, false);
    ASSERT_TRUE(video.hasDecoder());
    ASSERT_NE(video.getTexture(), nullptr);
    ASSERT_NE(video.getSource(), nullptr);
    EXPECT_EQ(video.getTexture()->width, kSide);

    std::int64_t now = 0;
    video.getDecoder()->SetClock([&now] { return now; });
    // Paused, nothing is decoded.
    video.Update(0.1f);
    EXPECT_FALSE(video.hasPicture());

    video.SetPause(false);
    std::vector<int> lumas;
    for (int step = 0; step < 600 && !video.IsFinished(); ++step)
    {
        video.Update(0.01f);
        now += 10;
        if (video.hasPicture())
        {
            const int luma = video.getTexture()->image.pixels[0];   // blue of a grey pixel
            if (lumas.empty() || lumas.back() != luma)
                lumas.push_back(luma);
        }
        renderFor(0.01); // the film's sound plays for as long as its clock moved
    }
    EXPECT_TRUE(video.IsFinished());
    // Every frame, in order (the encoder's rounding allows a step or two of luma).
    ASSERT_EQ(lumas.size(), 8u);
    for (size_t i = 0; i < lumas.size(); ++i)
        EXPECT_NEAR(lumas[i], 20 + 20 * int(i), 3) << "frame " << i;

    const soundtest::Wave wave = finish();
    EXPECT_GT(soundtest::toneLevel(wave, 1000.0, 0.0, wave.seconds()), 0.02);
}

TEST_F(VideoStreamTest, RestartPlaysFromTheBeginningWithANewTexture)
{
    soundtest::writeBytes("film.ogv", film(3, false));
    Auvo::VideoStream video("film.ogv", true, false, true);
    EXPECT_TRUE(video.isLooping());
    EXPECT_EQ(video.getSource(), nullptr);
    std::int64_t now = 0;
    video.getDecoder()->SetClock([&now] { return now; });
    video.SetPause(false);
    for (int step = 0; step < 200 && !video.IsFinished(); ++step, now += 50)
        video.Update(0.05f);
    EXPECT_TRUE(video.IsFinished());
    video.Restart();
    EXPECT_TRUE(video.IsPaused());
    EXPECT_FALSE(video.hasPicture());
    EXPECT_FALSE(video.IsFinished());
    EXPECT_NE(video.getTexture(), nullptr);
}

TEST_F(VideoStreamTest, FilesThatAreNotFilmsGiveAFinishedStream)
{
    const std::vector<unsigned char> good = film(3, true);
    soundtest::writeBytes("text.ogv", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'm'});
    soundtest::writeBytes("cut.ogv", std::vector<unsigned char>(good.begin(), good.begin() + 300));
    soundtest::writeBytes("sound.ogg", soundtest::toneOgg(440.0, 0.2));
    for (const char* path : {"text.ogv", "cut.ogv", "missing.ogv"})
    {
        Auvo::VideoStream video(path, false, false, true);
        EXPECT_FALSE(video.hasDecoder()) << path;
        EXPECT_EQ(video.getTexture(), nullptr);
        video.SetPause(false);
        video.Update(0.1f);
        video.Draw(0, 0, 10, 10);
        EXPECT_TRUE(video.IsFinished()) << path;
    }
    // Sound alone plays without a texture.
    Auvo::VideoStream sound("sound.ogg", false, false, true);
    EXPECT_TRUE(sound.hasDecoder());
    EXPECT_EQ(sound.getTexture(), nullptr);
    EXPECT_NE(sound.getSource(), nullptr);
}
