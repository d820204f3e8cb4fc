#include "Core/Files/ZipArchive.h"

#include "Core/Files/DiskPath.h"
#include "Core/Util/Log.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <stdexcept>

namespace Core {

namespace {

constexpr int kIgnoreCase = 2; // unzLocateFile: compare names without letter case

} // namespace

struct ZipArchive::Handle
{
    unzFile file = nullptr;
};

ZipArchive::ZipArchive() = default;

ZipArchive::ZipArchive(const std::string& path)
{
    open(path);
}

ZipArchive::~ZipArchive()
{
    close();
}

void ZipArchive::open(const std::string& path)
{
    close();
    unzFile file = path.empty() ? nullptr : unzOpen64(resolveDiskPath(path).c_str());
    if (!file)
        throw std::runtime_error("cannot open file " + path);
    handle = std::make_unique<Handle>();
    handle->file = file;
}

void ZipArchive::close()
{
    if (handle) {
        unzClose(handle->file);
        handle.reset();
    }
}

bool ZipArchive::isOpen() const
{
    return handle != nullptr;
}

template <class Byte>
void ZipArchive::readMember(const std::string& name, std::vector<Byte>& buffer, std::size_t extra)
{
    if (!handle)
        throw std::runtime_error("archive is not opened");
    unzFile file = handle->file;
    if (unzLocateFile(file, name.c_str(), kIgnoreCase) != UNZ_OK)
        throw std::runtime_error("cannot locate file " + name);
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw std::runtime_error("cannot get info for file " + name);
    if (unzOpenCurrentFile(file) != UNZ_OK)
        throw std::runtime_error("cannot open file " + name);

    // The stated size comes from the archive, so it is not trusted for the allocation: the member
    // is read in chunks and must then come out at exactly that size. Room for it is reserved up to
    // a bound and each chunk asks only for what is still stated (then one byte more, which must not
    // come), so a small member does not zero and copy a whole chunk's worth of buffer.
    const ZPOS64_T length = info.uncompressed_size;
    constexpr ZPOS64_T kChunk = 64 * 1024;
    constexpr ZPOS64_T kTrustedReserve = 64 * 1024 * 1024;
    buffer.clear();
    buffer.reserve(static_cast<std::size_t>(std::min(length, kTrustedReserve)) + 1 + extra);
    std::size_t total = 0;
    for (;;) {
        const auto want = static_cast<std::size_t>(total < length ? std::min(kChunk, length - total) : 1);
        buffer.resize(total + want);
        const int read = unzReadCurrentFile(file, buffer.data() + total, static_cast<unsigned>(want));
        if (read == 0)
            break;
        if (read < 0 || total + static_cast<std::size_t>(read) > length) {
            unzCloseCurrentFile(file);
            throw std::runtime_error("cannot read file " + name);
        }
        total += static_cast<std::size_t>(read);
    }
    if (total != length) {
        unzCloseCurrentFile(file);
        throw std::runtime_error("cannot read file " + name);
    }
    buffer.resize(total);
    buffer.resize(total + extra, Byte(0));
    if (unzCloseCurrentFile(file) != UNZ_OK)
        throw std::runtime_error("cannot close file " + name);
}

void ZipArchive::readFile(const std::string& name, std::vector<unsigned char>& buffer, std::size_t extra)
{
    readMember(name, buffer, extra);
}

void ZipArchive::readFile(const std::string& name, std::vector<char>& buffer, std::size_t extra)
{
    readMember(name, buffer, extra);
}

bool readZipMember(const std::string& archivePath, const std::string& name, std::vector<unsigned char>& buffer,
                   std::size_t extra)
{
    try {
        ZipArchive archive(archivePath);
        archive.readFile(name, buffer, extra);
        return true;
    } catch (const std::exception& error) {
        logError("ZIP", archivePath + ": " + error.what());
        buffer.clear();
        return false;
    }
}

} // namespace Core
