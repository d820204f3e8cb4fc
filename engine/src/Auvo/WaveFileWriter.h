#pragma once
// A 16-bit PCM WAV file written while it grows: after every append the header's sizes are brought
// up to date and the file flushed, so that a reader finds a whole file at any moment, also after
// the program was stopped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Auvo {

class WaveFileWriter
{
public:
    // Creates (or empties) the file; a failure is logged and the writer stays closed.
    WaveFileWriter(const std::string& path, int channels, int sampleRate);
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    bool IsOpen() const { return file != nullptr; }
    // Interleaved samples (frames x channels values); false when the file could not take them.
    bool Append(const std::int16_t* samples, std::size_t count);
    std::uint32_t GetDataBytes() const { return dataBytes; }

private:
    bool writeHeader();

    std::FILE* file = nullptr;
    std::string path;
    int channels = 0;
    int sampleRate = 0;
    std::uint32_t dataBytes = 0;
};

} // namespace Auvo
