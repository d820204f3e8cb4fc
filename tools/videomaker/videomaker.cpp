// videomaker: writes the demo's video, a short Ogg Theora film with a Vorbis sound track: a ball
// crossing a background whose colours drift, over a little tune. Small on purpose (128 × 96,
// 10 frames per second, 3 seconds).
//
//     build/bin/videomaker [file]      (default data/video/demo.ogv)
//     build/bin/videomaker --tv [folder]   (default data/Movie): the hall TV's six channels
//     build/bin/videomaker --story [folder]   (default data/Movie): the story movie and the closing film
#include "OggEncode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "ToolUsage.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr int kFps = 10;
constexpr int kFrames = 30;
constexpr int kRate = 22050;

unsigned char byte(double value)
{
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

oggencode::YuvPicture picture(int frame)
{
    oggencode::YuvPicture p;
    p.y.resize(std::size_t(kWidth) * kHeight);
    p.cb.resize(p.y.size() / 4);
    p.cr.resize(p.y.size() / 4);
    const double t = double(frame) / kFrames;
    // The ball crosses from left to right and bounces once.
    const double ballX = 16 + t * (kWidth - 32);
    const double ballY = kHeight * 0.5 + 24 * std::sin(t * 2 * M_PI);
    for (int row = 0; row < kHeight; ++row)
        for (int col = 0; col < kWidth; ++col)
        {
            const double d = std::hypot(col - ballX, row - ballY);
            const bool inBall = d < 12;
            p.y[std::size_t(row) * kWidth + col] = inBall ? byte(235 - d * 4) : byte(60 + row * 0.6 + 20 * std::sin(t * 6 + col * 0.05));
        }
    for (int row = 0; row < kHeight / 2; ++row)
        for (int col = 0; col < kWidth / 2; ++col)
        {
            const double d = std::hypot(col * 2 - ballX, row * 2 - ballY);
            const std::size_t i = std::size_t(row) * (kWidth / 2) + col;
            if (d < 12)
            {
                p.cb[i] = 90;    // a warm yellow ball
                p.cr[i] = 170;
            }
            else
            {
                p.cb[i] = byte(128 + 50 * std::cos(t * 2 * M_PI + col * 0.04));
                p.cr[i] = byte(128 + 40 * std::sin(t * 2 * M_PI + row * 0.06));
            }
        }
    return p;
}

// A three-second tune: one soft note per ball bounce-quarter.
std::vector<std::int16_t> tune()
{
    // Notes above the music loop's, so that a test can tell the film's sound from the music.
    const double notes[] = {880.0, 987.77, 1174.66, 987.77, 880.0, 1174.66};
    const double noteLength = 0.5;
    std::vector<std::int16_t> pcm;
    for (double note : notes)
        for (int i = 0; i < int(noteLength * kRate); ++i)
        {
            const double t = double(i) / kRate;
            const double envelope = std::min(1.0, t * 100.0) * std::exp(-t * 4.0);
            pcm.push_back(static_cast<std::int16_t>(std::lround(0.4 * envelope * std::sin(2 * M_PI * note * t) * 32767.0)));
        }
    return pcm;
}

// The hall TV's films: channel n is a 64 × 48 picture of n bars on a background of its own hue,
// 5 frames a second, 2 + (n mod 4) seconds long, over a steady tone of 3150 + 200 × (n − 1) Hz, so
// that a recording tells the channels apart.
constexpr int kTvWidth = 64;
constexpr int kTvHeight = 48;

double tvTone(int channel) { return 3150.0 + 200.0 * (channel - 1); }

oggencode::YuvPicture tvPicture(int channel, int frame)
{
    oggencode::YuvPicture p;
    p.y.resize(std::size_t(kTvWidth) * kTvHeight);
    p.cb.assign(p.y.size() / 4, byte(128 + 60 * std::cos(channel)));
    p.cr.assign(p.y.size() / 4, byte(128 + 60 * std::sin(channel)));
    for (int row = 0; row < kTvHeight; ++row)
        for (int col = 0; col < kTvWidth; ++col)
        {
            const bool bar = (col + frame * 2) % (kTvWidth / channel) < 4;
            p.y[std::size_t(row) * kTvWidth + col] = bar ? 230 : 110;
        }
    return p;
}

bool writeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes)
{
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
    {
        std::fprintf(stderr, "videomaker: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("videomaker: %s (%zu bytes)\n", file.c_str(), bytes.size());
    return true;
}

bool writeTvChannels(const std::filesystem::path& folder)
{
    bool ok = true;
    for (int channel = 1; channel <= 6; ++channel)
    {
        const double seconds = 2.0 + channel % 4;
        oggencode::MovieContent movie;
        movie.frameWidth = movie.pictureWidth = kTvWidth;
        movie.frameHeight = movie.pictureHeight = kTvHeight;
        movie.fpsNumerator = 5;
        movie.frameCount = int(seconds * 5);
        movie.quality = 16;
        movie.picture = [channel](int frame) { return tvPicture(channel, frame); };
        movie.pcm = oggencode::sineTone(tvTone(channel), seconds, kRate, 1, 0.4);
        movie.sampleRate = kRate;
        movie.soundQuality = -0.1f;
        ok &= writeFile(folder / ("tv" + std::to_string(channel) + ".ogg"), oggencode::encodeMovie(movie));
    }
    return ok;
}

// The story movie ("Movie/story.ogg") and the closing film ("Movie/movie_trial.ogg"): 10 s each of a
// 64 × 48 picture, 5 frames a second, a band sweeping across a hue of the film's own, over a steady
// tone (1320 Hz the story, 1760 Hz the close) that a recording can pick out.
bool writeStoryFilms(const std::filesystem::path& folder)
{
    struct Film
    {
        const char* file;
        double tone;
        unsigned char cb, cr;
    };
    const Film films[] = {{"story.ogg", 1320.0, 160, 100}, {"movie_trial.ogg", 1760.0, 100, 160}};
    bool ok = true;
    for (const Film& film : films)
    {
        constexpr double seconds = 10.0;
        oggencode::MovieContent movie;
        movie.frameWidth = movie.pictureWidth = kTvWidth;
        movie.frameHeight = movie.pictureHeight = kTvHeight;
        movie.fpsNumerator = 5;
        movie.frameCount = int(seconds * 5);
        movie.quality = 16;
        movie.picture = [film](int frame) {
            oggencode::YuvPicture p;
            p.y.resize(std::size_t(kTvWidth) * kTvHeight);
            p.cb.assign(p.y.size() / 4, film.cb);
            p.cr.assign(p.y.size() / 4, film.cr);
            for (int row = 0; row < kTvHeight; ++row)
                for (int col = 0; col < kTvWidth; ++col)
                    p.y[std::size_t(row) * kTvWidth + col] = std::abs(col - (frame * 3) % kTvWidth) < 6 ? 220 : 90;
            return p;
        };
        movie.pcm = oggencode::sineTone(film.tone, seconds, kRate, 1, 0.4);
        movie.sampleRate = kRate;
        movie.soundQuality = -0.1f;
        ok &= writeFile(folder / film.file, oggencode::encodeMovie(movie));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (answeredHelp(argc, argv,
                     "usage: videomaker [FILE.ogv]     the demo video (data/video/demo.ogv)\n"
                     "       videomaker --story [FOLDER]  the story films (data/Movie)\n"
                     "       videomaker --tv [FOLDER]     the television channels (data/Movie)\n"))
        return 0;
    if (argc > 1 && std::string(argv[1]) == "--story")
        return writeStoryFilms(argc > 2 ? argv[2] : "data/Movie") ? 0 : 1;
    if (argc > 1 && std::string(argv[1]) == "--tv")
        return writeTvChannels(argc > 2 ? argv[2] : "data/Movie") ? 0 : 1;
    const std::filesystem::path file = argc > 1 ? argv[1] : "data/video/demo.ogv";
    oggencode::MovieContent movie;
    movie.frameWidth = movie.pictureWidth = kWidth;
    movie.frameHeight = movie.pictureHeight = kHeight;
    movie.fpsNumerator = kFps;
    movie.frameCount = kFrames;
    movie.quality = 24;
    movie.picture = picture;
    movie.pcm = tune();
    movie.sampleRate = kRate;
    return writeFile(file, oggencode::encodeMovie(movie)) ? 0 : 1;
}
