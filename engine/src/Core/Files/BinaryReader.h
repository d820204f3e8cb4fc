#pragma once
// Reads back, field by field, what BinaryWriter wrote. A read that runs past the end of the data
// yields zeros (an empty string), stays at the end and marks the reader failed, so a truncated
// or damaged file never makes the program read outside its data.
#include <cstdint>
#include <string>
#include <vector>

class BinaryReader
{
public:
    BinaryReader() = default;

    // The whole disk file (language folder first; packs are not consulted). False when the file
    // is missing or empty; the reader is then left as it was. The read position is not reset.
    bool LoadFile(const std::string& path);
    // Reads from bytes already in memory (the position is not reset).
    void setData(std::vector<uint8_t> bytes) { data = std::move(bytes); }

    int readByte();          // 0..255
    bool readBool();         // any non-zero byte is true
    int32_t readInt32();
    float readFloat();
    // An int32 byte count n, then n bytes; the text ends at the first zero byte among them.
    std::string readString();

    // False once any read has run past the end of the data.
    bool isOk() const { return ok; }
    bool atEnd() const { return position >= data.size(); }
    uint32_t getPosition() const { return position; }
    void setPosition(uint32_t value) { position = value; }
    std::size_t size() const { return data.size(); }
    const std::vector<uint8_t>& getData() const { return data; }

private:
    // True when count bytes remain at the position; otherwise marks the failure and moves to the end.
    bool take(std::size_t count);

    uint32_t position = 0;
    std::vector<uint8_t> data;
    bool ok = true;
};
