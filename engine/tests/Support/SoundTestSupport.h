#pragma once
// Sound fixtures: OpenAL Soft's wave output read back, Ogg files made by our encoders, and the
// measures the tests take of a recording (level in a time window, level of one frequency).
//
// OpenAL Soft reads its configuration once per process, so the test program points it, before any
// test runs, at a configuration whose output is a WAV file in a private folder. Each open of the
// device starts that file afresh; closing the device completes it.
#include "OggEncode.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

inline std::filesystem::path& outputFolder()
{
    static std::filesystem::path folder;
    return folder;
}

inline std::filesystem::path waveFile() { return outputFolder() / "output.wav"; }

// Run once by the test program before the first test.
inline void installWaveOutput()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qd-sound-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    outputFolder() = pattern;
    const std::filesystem::path config = outputFolder() / "alsoft.conf";
    std::ofstream(config) << "[general]\n"
                             "drivers = wave\n"
                             "channels = stereo\n"
                             "sample-type = int16\n"
                             "frequency = 44100\n"
                             "hrtf = false\n"
                             "output-limiter = false\n"
                             "dither = false\n"
                             "[wave]\n"
                             "file = "
                          << waveFile().string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(outputFolder(), ignored);
    });
}

struct Wave
{
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples; // interleaved

    double seconds() const { return channels && rate ? static_cast<double>(samples.size()) / channels / rate : 0.0; }
};

inline Wave readWave(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Wave wave;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](std::size_t at) {
        std::uint16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0)
        return wave;
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id = bytes.substr(at, 4);
        std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ")
        {
            wave.channels = u16(body + 2);
            wave.rate = static_cast<int>(u32(body + 4));
        }
        else if (id == "data")
        {
            size = std::min(size, bytes.size() - body);
            wave.samples.resize(size / 2);
            std::memcpy(wave.samples.data(), bytes.data() + body, wave.samples.size() * 2);
        }
        at = body + size + (size & 1);
    }
    return wave;
}

// Root mean square of all channels between two times, as a fraction of full scale.
inline double level(const Wave& wave, double from, double to)
{
    const std::size_t begin = static_cast<std::size_t>(std::max(0.0, from) * wave.rate) * wave.channels;
    const std::size_t end = std::min(wave.samples.size(), static_cast<std::size_t>(to * wave.rate) * wave.channels);
    if (end <= begin)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(wave.samples[i]) * wave.samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin)) / 32768.0;
}

// Amplitude of one frequency in the first channel between two times (Goertzel).
inline double toneLevel(const Wave& wave, double frequency, double from, double to)
{
    const std::size_t begin = static_cast<std::size_t>(std::max(0.0, from) * wave.rate);
    const std::size_t end = std::min(wave.samples.size() / wave.channels, static_cast<std::size_t>(to * wave.rate));
    if (end <= begin)
        return 0.0;
    const double w = 2.0 * M_PI * frequency / wave.rate;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = begin; i < end; ++i)
    {
        const double s = wave.samples[i * wave.channels] / 32768.0 + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(end - begin);
}

// The first time at which the level of a 10 ms window exceeds the threshold; -1 when never.
inline double firstSoundAfter(const Wave& wave, double from, double threshold)
{
    for (double t = from; t + 0.01 <= wave.seconds(); t += 0.005)
        if (level(wave, t, t + 0.01) > threshold)
            return t;
    return -1.0;
}

// The first time after from at which a 10 ms window is at most the threshold; -1 when never.
inline double firstQuietAfter(const Wave& wave, double from, double threshold)
{
    for (double t = from; t + 0.01 <= wave.seconds(); t += 0.005)
        if (level(wave, t, t + 0.01) <= threshold)
            return t;
    return -1.0;
}

// About when the level of one frequency first falls below the fraction of its reference level
// after from (a step down shows once it fills a fifth of the 50 ms window); -1 when never.
inline double firstToneDropAfter(const Wave& wave, double frequency, double from, double reference, double fraction)
{
    for (double t = from; t + 0.05 <= wave.seconds(); t += 0.005)
        if (toneLevel(wave, frequency, t, t + 0.05) < fraction * reference)
            return t + 0.04;
    return -1.0;
}

// The end of the last 10 ms window whose level exceeds the threshold; -1 when none does.
inline double lastSound(const Wave& wave, double threshold)
{
    for (double t = wave.seconds() - 0.01; t >= 0.0; t -= 0.005)
        if (level(wave, t, t + 0.01) > threshold)
            return t + 0.01;
    return -1.0;
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes)
{
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An Ogg Vorbis sine tone at 44100 Hz.
inline std::vector<unsigned char> toneOgg(double frequency, double seconds, double amplitude = 0.5, int channels = 1)
{
    return oggencode::encodeVorbis(oggencode::sineTone(frequency, seconds, 44100, channels, amplitude), channels, 44100, 0.4f);
}

// Byte offsets of the Ogg pages of a file.
inline std::vector<std::size_t> pageOffsets(const std::vector<unsigned char>& bytes)
{
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, "OggS", 4) == 0)
            offsets.push_back(at);
    return offsets;
}

} // namespace soundtest
