/*
 * Decodes little-endian fields from a byte vector at a moving position. Reads go through take(),
 * which on a shortage clears ok and moves to the end, so a caller can read a whole batch and check
 * isOk() once afterwards.
 */
#include "Core/Files/BinaryReader.h"

#include <cstring>

#include "Core/Files/FileUtils.h"

bool BinaryReader::LoadFile(const std::string& path) {
    std::size_t length = 0;
    std::unique_ptr<char[]> bytes = Core::readWholeFile(path, &length);
    if (!bytes || length == 0) return false;
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.get());
    data.assign(begin, begin + length);
    return true;
}

bool BinaryReader::take(std::size_t count) {
    // The position is tested first because setPosition() can put it past the end, where the
    // unsigned subtraction would wrap to a huge count.
    if (position <= data.size() && count <= data.size() - position) return true;
    ok = false;
    position = static_cast<uint32_t>(data.size());
    return false;
}

int BinaryReader::readByte() {
    if (!take(1)) return 0;
    return data[position++];
}

bool BinaryReader::readBool() { return readByte() != 0; }

int32_t BinaryReader::readInt32() {
    if (!take(4)) return 0;
    const uint8_t* p = data.data() + position;
    // Built by shifts, so the machine's byte order does not matter: bytes 01 02 00 00 give 1 + 2 *
    // 256 = 513.
    const uint32_t bits = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    position += 4;
    return static_cast<int32_t>(bits);
}

float BinaryReader::readFloat() {
    const int32_t bits = readInt32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string BinaryReader::readString() {
    const int32_t length = readInt32();
    if (length < 0) {
        // A negative count cannot come from the writer: the data is damaged.
        ok = false;
        position = static_cast<uint32_t>(data.size());
        return std::string();
    }
    if (length == 0 || !take(static_cast<std::size_t>(length))) return std::string();
    const char* begin = reinterpret_cast<const char*>(data.data() + position);
    // Moves past the full stored length even if the text ends earlier at a zero byte, so the next
    // field starts in the right place.
    position += static_cast<uint32_t>(length);
    return std::string(begin, strnlen(begin, static_cast<std::size_t>(length)));
}
