#include "Auvo/WaveFileWriter.h"

#include "Core/Util/Log.h"

#include <cstring>
#include <limits>

namespace Auvo {

namespace {

constexpr long kHeaderBytes = 44;

void putU32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void putU16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

} // namespace

WaveFileWriter::WaveFileWriter(const std::string& path, int channels, int sampleRate)
    : path(path), channels(channels), sampleRate(sampleRate)
{
    file = std::fopen(path.c_str(), "wb");
    if (!file || !writeHeader())
    {
        logError("WaveFileWriter", "Can't write the sound file: " + path);
        if (file)
            std::fclose(file);
        file = nullptr;
    }
}

WaveFileWriter::~WaveFileWriter()
{
    if (file)
        std::fclose(file);
}

bool WaveFileWriter::writeHeader()
{
    // Little-endian RIFF: "fmt " (PCM, 16 bits) and the "data" chunk that follows to the end.
    unsigned char header[kHeaderBytes] = {};
    std::memcpy(header, "RIFF", 4);
    putU32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putU32(header + 16, 16);
    putU16(header + 20, 1);
    putU16(header + 22, static_cast<std::uint16_t>(channels));
    putU32(header + 24, static_cast<std::uint32_t>(sampleRate));
    putU32(header + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
    putU16(header + 32, static_cast<std::uint16_t>(channels * 2));
    putU16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    putU32(header + 40, dataBytes);
    return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, file) == sizeof header &&
           std::fseek(file, 0, SEEK_END) == 0 && std::fflush(file) == 0;
}

bool WaveFileWriter::Append(const std::int16_t* samples, std::size_t count)
{
    if (!file)
        return false;
    const std::size_t bytes = count * 2;
    // RIFF sizes are 32 bits: a file that would outgrow them takes nothing more.
    if (bytes > std::numeric_limits<std::uint32_t>::max() - 36 - dataBytes)
        return false;
    // The samples are the machine's int16 values; WAV wants little-endian, which x86 and ARM are.
    if (std::fwrite(samples, 2, count, file) != count)
        return false;
    dataBytes += static_cast<std::uint32_t>(bytes);
    return writeHeader();
}

} // namespace Auvo
