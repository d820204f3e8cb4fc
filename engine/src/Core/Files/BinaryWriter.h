#pragma once
// Builds the program's own little-endian binary files field by field (particle systems, level
// history). No alignment, no padding, no header; BinaryReader reads the fields back in order.
#include <cstdint>
#include <string>
#include <vector>

class BinaryWriter
{
public:
    // Typical particle and history files fit in this without reallocating.
    static constexpr std::size_t RESERVED_BYTES = 102400;

    BinaryWriter();

    void writeByte(int value);          // the low 8 bits
    void writeBool(bool value);         // 1 or 0
    void writeInt32(int32_t value);     // little-endian two's complement
    void writeFloat(float value);       // the IEEE bit pattern as an int32
    // The int32 byte length, then the bytes; bytes after an embedded zero are written as zeros.
    void writeString(const std::string& text);

    bool isEmpty() const { return buffer.empty(); }
    std::size_t size() const { return buffer.size(); }
    const std::vector<uint8_t>& getBuffer() const { return buffer; }
    std::vector<uint8_t>& getBuffer() { return buffer; }
    void clear() { buffer.clear(); }

    // Writes every byte to path (through a temporary file in the same folder, then renamed over
    // the old file, so a failed save never leaves a half-written file). False, logged, when the
    // file cannot be created or the bytes cannot all be written.
    bool writeToFile(const std::string& path) const;

private:
    std::vector<uint8_t> buffer;
};
