#include "Shell/GameState/KeptFiles.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// "YYYYMMDD-HHMMSS" of now, local time.
std::string timeTag()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::string numbered(const std::string& stem, int n, const std::string& extension)
{
    return n == 0 ? stem + extension : stem + "-" + std::to_string(n) + extension;
}

// Far more than two files a second could ever need; a folder that refuses every name ends it.
constexpr int kMostNumbers = 10000;

} // namespace

std::string keepFileAside(const std::string& path, std::string& error)
{
    const std::string stem = path + ".corrupt-" + timeTag();
    for (int n = 0; n < kMostNumbers; ++n) {
        const std::string target = numbered(stem, n, "");
        // A hard link is made only when the name is free: nothing is ever replaced.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
            error = std::strerror(errno);
            return "";
        }
        // A folder without hard links: a rename onto a name that is checked free first.
        std::error_code code;
        if (fs::exists(target, code))
            continue;
        fs::rename(path, target, code);
        if (code) {
            error = code.message();
            return "";
        }
        return target;
    }
    error = "no free name beside it";
    return "";
}

std::string copyToFreeName(const std::string& path, const std::string& stem, const std::string& extension,
                           std::string& error)
{
    for (int n = 0; n < kMostNumbers; ++n) {
        const std::string target = numbered(stem, n, extension);
        std::error_code code;
        if (fs::exists(target, code))
            continue;
        // Without overwrite_existing the copy fails rather than replace a file made meanwhile.
        if (fs::copy_file(path, target, code))
            return target;
        if (code == std::errc::file_exists)
            continue;
        error = code.message();
        return "";
    }
    error = "no free name beside it";
    return "";
}
