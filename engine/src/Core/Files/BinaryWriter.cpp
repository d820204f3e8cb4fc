/*
 * Appends fields to a growing byte buffer and saves it in one go. Floats are copied bit for bit
 * into an integer, integers are split into bytes by shifts, and strings follow their length. A
 * save fills a temporary file, which takes the target's name only after writing, flushing, syncing
 * and closing have all succeeded.
 */
#include "Core/Files/BinaryWriter.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "Core/Files/DiskPath.h"
#include "Core/Util/Log.h"

BinaryWriter::BinaryWriter() { buffer.reserve(RESERVED_BYTES); }

void BinaryWriter::writeByte(int value) { buffer.push_back(static_cast<uint8_t>(value & 0xFF)); }

void BinaryWriter::writeBool(bool value) { buffer.push_back(value ? 1 : 0); }

void BinaryWriter::writeInt32(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    // Lowest byte first: 513 is written as 01 02 00 00.
    buffer.push_back(static_cast<uint8_t>(bits));
    buffer.push_back(static_cast<uint8_t>(bits >> 8));
    buffer.push_back(static_cast<uint8_t>(bits >> 16));
    buffer.push_back(static_cast<uint8_t>(bits >> 24));
}

void BinaryWriter::writeFloat(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    writeInt32(bits);
}

void BinaryWriter::writeString(const std::string& text) {
    writeInt32(static_cast<int32_t>(text.size()));
    // As a C string: everything from the first zero byte on is written as zeros.
    const std::size_t textLength = std::strlen(text.c_str());
    buffer.insert(buffer.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(textLength));
    // The zeros keep the byte count equal to the length already written: a 5-byte text with a zero
    // at index 2 gives two bytes and three zeros.
    buffer.insert(buffer.end(), text.size() - textLength, 0);
}

bool BinaryWriter::writeToFile(const std::string& path) const {
    if (path.empty()) {
        logError("BinaryWriter", "Cannot write a file without a name");
        return false;
    }
    const std::string target = Core::resolveDiskPath(path);
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        logError("BinaryWriter", "Cannot create file \"" + path + "\"");
        return false;
    }
    bool written = buffer.empty() || std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
    // The call stands before && so that it runs even after an earlier failure; the same order
    // below makes sure the file is closed.
    written = std::fflush(file) == 0 && written;
    // Synced before the rename, so the target name is not given to data still waiting to reach the
    // disk.
    written = ::fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    logError("BinaryWriter", "Cannot write file \"" + path + "\"");
    return false;
}
