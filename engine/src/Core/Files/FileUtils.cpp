/*
 * Wraps the C library, POSIX and std::filesystem calls for disk files so that each disk path is
 * resolved before the system sees it. Failures come back as false or null. Localised opening tries
 * the language copy and then the plain path, and whole-file reading builds on it. Only the two
 * tests that ask PackManager look beyond the disk.
 */
#include "Core/Files/FileUtils.h"

#include "Core/Files/DiskPath.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Files/PackManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>

namespace Core {

std::string languageFolder()
{
    return LocaleSettings::getLanguageFolder();
}

std::FILE* openDiskFile(const std::string& path, const char* mode)
{
    if (path.empty())
        return nullptr;
    return std::fopen(resolveDiskPath(path).c_str(), mode);
}

// The choice rests on whether the open succeeds, not on an existence test, so with a writing mode
// the file is made in the language folder whenever it can be opened there.
std::FILE* openLocalisedFile(const std::string& path, const char* mode)
{
    const std::string folder = languageFolder();
    if (!folder.empty()) {
        if (std::FILE* file = openDiskFile(folder + path, mode))
            return file;
    }
    return openDiskFile(path, mode);
}

bool fileExistsOnDisk(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(resolveDiskPath(path).c_str(), &info) == 0;
}

bool setCurrentDirectory(const std::string& path)
{
    return !path.empty() && ::chdir(resolveDiskPath(path).c_str()) == 0;
}

bool copyFile(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    // With the error code passed in, a failed copy is reported as false instead of being thrown.
    std::error_code error;
    return std::filesystem::copy_file(resolveDiskPath(from), resolveDiskPath(to),
                                      std::filesystem::copy_options::none, error)
        && !error;
}

bool deleteFile(const std::string& path)
{
    if (path.empty())
        return false;
    const std::string resolved = resolveDiskPath(path);
    struct stat info;
    // Files only, as on Windows: a folder is not deleted by this.
    return ::stat(resolved.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::unlink(resolved.c_str()) == 0;
}

bool createDirectory(const std::string& path)
{
    // The process's umask decides the rights; nothing is widened for other users.
    return !path.empty() && ::mkdir(resolveDiskPath(path).c_str(), 0777) == 0;
}

bool createDirectories(const std::string& path)
{
    // For "a/b/c" the loop makes "a" and "a/b", and the final call makes "a/b/c". Results in the
    // loop are ignored because a parent that already exists also gives false. The i > 0 test skips
    // the empty prefix before a leading slash.
    for (size_t i = 0; i < path.size(); ++i) {
        if ((path[i] == '\\' || path[i] == '/') && i > 0)
            createDirectory(path.substr(0, i));
    }
    return createDirectory(path);
}

bool isPackedFile(const std::string& path)
{
    PackManager& packs = PackManager::instance();
    return packs.isReady() && packs.hasFile(path);
}

bool fileExists(const std::string& path)
{
    return isPackedFile(path) || fileExistsOnDisk(path);
}

std::unique_ptr<char[]> readWholeFile(const std::string& path, std::size_t* size, std::size_t extra)
{
    // Cleared first, so the caller sees 0 on every failure path.
    if (size)
        *size = 0;
    std::FILE* file = openLocalisedFile(path, "rb");
    if (!file)
        return nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    std::unique_ptr<char[]> buffer;
    if (length > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        const auto byteCount = static_cast<std::size_t>(length);
        // nothrow turns a failed allocation into a null result. A 5-byte file with extra 1 gets 6
        // bytes: 5 are read, the last is set to zero, and size reports 5.
        buffer.reset(new (std::nothrow) char[byteCount + extra]);
        if (buffer && std::fread(buffer.get(), 1, byteCount, file) == byteCount) {
            std::fill(buffer.get() + byteCount, buffer.get() + byteCount + extra, '\0');
            if (size)
                *size = byteCount;
        } else {
            buffer.reset();
        }
    }
    std::fclose(file);
    return buffer;
}

} // namespace Core
