/*
 * Serves one content file through a single reading interface, whichever source answered. Opening
 * releases the old source, asks PackedData first and falls back to a disk handle. Reading, the end
 * test, size and rewind then check the in-memory source before the handle, so that order decides
 * which one is used. The memory side keeps its own position; the disk side leaves it to the C
 * library.
 */
#include "Core/Files/FileStream.h"

#include "Core/Files/FileUtils.h"

#include <algorithm>
#include <cstring>

namespace Core {

namespace {

bool isLineBreak(int c)
{
    return c == '\n' || c == '\r';
}

} // namespace

// ---- PackedData ----

bool PackedData::open(const std::string& path)
{
    release();
    if (wholeFile) {
        std::size_t length = 0;
        ownedBuffer = readWholeFile(path, &length, 0);
        // Sizes and positions are 32-bit here, so a longer file is dropped rather than cut. An
        // empty file also ends here, as readWholeFile returns null for it; FileStream::open then
        // opens it as a disk handle.
        if (!ownedBuffer || length > UINT32_MAX) {
            ownedBuffer.reset();
            return false;
        }
        data = reinterpret_cast<const unsigned char*>(ownedBuffer.get());
        size = static_cast<std::uint32_t>(length);
        return true;
    }
    PackManager& packs = PackManager::instance();
    if (!packs.isReady())
        return false;
    PackedView view = packs.lookup(path);
    if (!view)
        return false;
    name = path;
    data = view.data;
    size = view.size;
    return true;
}

void PackedData::release()
{
    // Frees only a whole-file buffer; a packed view points into the pack's mapping, which this
    // class does not own.
    ownedBuffer.reset();
    data = nullptr;
    size = 0;
    position = 0;
    name.clear();
}

// ---- FileStream ----

bool FileStream::open(const std::string& path)
{
    close();
    if (packed.open(path))
        return true;
    return openDiskFile(path);
}

bool FileStream::openDiskFile(const std::string& path)
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    file = openLocalisedFile(path, "rb");
    return file != nullptr;
}

void FileStream::close()
{
    packed.release();
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

std::size_t FileStream::read(void* buffer, std::size_t count)
{
    if (packed.hasData()) {
        // The min keeps the unsigned subtraction from wrapping if position lies past size. With
        // size 10, position 8 and count 5, 2 bytes are copied and position becomes 10.
        const std::size_t available = packed.size - std::min(packed.position, packed.size);
        const std::size_t taken = std::min(count, available);
        if (taken > 0)
            std::memcpy(buffer, packed.data + packed.position, taken);
        packed.position += static_cast<std::uint32_t>(taken);
        return taken;
    }
    if (file)
        return std::fread(buffer, 1, count, file);
    return 0;
}

// In memory: bytes up to a line break; then the whole run of line breaks that follows is consumed,
// so empty lines are skipped (data that starts with a break gives one empty line first).
std::string FileStream::readMemoryLine()
{
    std::string line;
    std::uint32_t& at = packed.position;
    while (at < packed.size && !isLineBreak(packed.data[at]))
        line.push_back(static_cast<char>(packed.data[at++]));
    while (at < packed.size && isLineBreak(packed.data[at]))
        ++at;
    return line;
}

// On disk: leading line breaks are skipped, then characters up to a line break (consumed).
std::string FileStream::readDiskLine()
{
    // For "a\r\nb" the first call returns "a" and consumes only the "\r"; the next call skips the
    // "\n" before reading "b".
    int c = std::fgetc(file);
    while (c != EOF && isLineBreak(c))
        c = std::fgetc(file);
    std::string line;
    while (c != EOF && !isLineBreak(c)) {
        line.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    return line;
}

std::string FileStream::readLine()
{
    if (packed.hasData())
        return readMemoryLine();
    if (file)
        return readDiskLine();
    return {};
}

bool FileStream::eof() const
{
    if (packed.hasData())
        return packed.position >= packed.size;
    // feof turns true only after a read has run into the end, whereas the memory test above is
    // true as soon as the last byte is consumed.
    if (file)
        return std::feof(file) != 0;
    return true;
}

std::size_t FileStream::size() const
{
    if (packed.hasData())
        return packed.size;
    if (!file)
        return 0;
    const long saved = std::ftell(file);
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    // Puts the caller's position back, so asking for the size does not move later reads.
    std::fseek(file, saved < 0 ? 0 : saved, SEEK_SET);
    return length < 0 ? 0 : static_cast<std::size_t>(length);
}

void FileStream::rewind()
{
    if (packed.hasData())
        packed.position = 0;
    else if (file)
        std::rewind(file);
}

} // namespace Core
