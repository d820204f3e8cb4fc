#pragma once
// Small Ogg encoders for our own content and test files: Vorbis sound (libvorbisenc) and Theora
// video (libtheoraenc). Only the tools and the tests link these; the game never does.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace oggencode {

// 16-bit interleaved PCM as an Ogg Vorbis file (quality -0.1 .. 1.0).
std::vector<unsigned char> encodeVorbis(const std::vector<std::int16_t>& pcm, int channels, int sampleRate,
                                        float quality = 0.1f);

// A sine tone, interleaved over the channels; seconds long at the given amplitude (0..1).
std::vector<std::int16_t> sineTone(double frequency, double seconds, int sampleRate, int channels, double amplitude);

struct TheoraVideo
{
    int frameWidth = 64;   // multiples of 16
    int frameHeight = 48;
    int pictureWidth = 64; // the visible part, at pictureX, pictureY
    int pictureHeight = 48;
    int pictureX = 0;
    int pictureY = 0;
    int fpsNumerator = 10;
    int fpsDenominator = 1;
    int frameCount = 10;
    // The luma of every pixel of frame n; chroma is neutral.
    std::function<unsigned char(int frame)> luma = [](int frame) { return static_cast<unsigned char>(16 + frame * 20); };
};

// A 4:2:0 Theora video without sound as an Ogg file.
std::vector<unsigned char> encodeTheora(const TheoraVideo& video);

// One 4:2:0 picture of a coded frame: luma frameWidth × frameHeight, chroma half that in both
// directions, rows top first.
struct YuvPicture
{
    std::vector<unsigned char> y, cb, cr;
};

// A grey picture of one luma (chroma neutral) for a width × height frame.
inline YuvPicture greyPicture(int width, int height, unsigned char luma)
{
    const auto area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return YuvPicture{std::vector<unsigned char>(area, luma), std::vector<unsigned char>(area / 4, 128),
                      std::vector<unsigned char>(area / 4, 128)};
}

struct MovieContent
{
    int frameWidth = 64;   // multiples of 16
    int frameHeight = 48;
    int pictureWidth = 64;
    int pictureHeight = 48;
    int fpsNumerator = 10;
    int fpsDenominator = 1;
    int frameCount = 10;
    int quality = 32;      // Theora quality 0..63
    // Frame n's picture.
    std::function<YuvPicture(int frame)> picture;
    // The sound track (16-bit interleaved); none when empty.
    std::vector<std::int16_t> pcm;
    int channels = 1;
    int sampleRate = 22050;
    float soundQuality = 0.0f;
};

// A Theora video with a Vorbis track as one Ogg file, pages of the two streams interleaved by time.
std::vector<unsigned char> encodeMovie(const MovieContent& movie);

} // namespace oggencode
