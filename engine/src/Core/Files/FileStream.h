#pragma once
// A small read-only stream over one content file: a packed file viewed in place, a whole disk file
// held in memory, or an open disk file. open() tries the packs first (language folder first inside
// each pack), then the disk.
#include "Core/Files/PackManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Core {

// The in-memory source of a FileStream.
class PackedData
{
public:
    // wholeFile: load the whole disk file into memory instead of viewing a packed file.
    explicit PackedData(bool wholeFile) : wholeFile(wholeFile) {}
    PackedData(const PackedData&) = delete;
    PackedData& operator=(const PackedData&) = delete;

    // Releases what is held, then loads path; false when no data came.
    bool open(const std::string& path);
    void release();

    bool hasData() const { return data != nullptr; }
    bool isWholeFile() const { return wholeFile; }
    const std::string& getName() const { return name; }

    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t position = 0;

private:
    bool wholeFile;
    std::string name;
    std::unique_ptr<char[]> ownedBuffer;
};

class FileStream
{
public:
    struct DiskOnly {};

    explicit FileStream(bool wholeFile = false) : packed(wholeFile) {}
    FileStream(const std::string& path, bool wholeFile) : packed(wholeFile) { open(path); }
    // Opens the disk file only (language folder first).
    FileStream(const std::string& path, DiskOnly) : packed(false) { openDiskFile(path); }
    ~FileStream() { close(); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Packs (or the whole disk file in whole-file mode) first, then the open disk file.
    bool open(const std::string& path);
    bool openDiskFile(const std::string& path);
    void close();

    bool isOpen() const { return packed.hasData() || file != nullptr; }
    std::size_t read(void* buffer, std::size_t count);
    // The next line without its line break; "" when nothing is open. See the .cpp for how runs of
    // line breaks are treated.
    std::string readLine();
    bool eof() const;
    std::size_t size() const;
    void rewind();

private:
    std::string readMemoryLine();
    std::string readDiskLine();

    std::FILE* file = nullptr;
    PackedData packed;
};

} // namespace Core
