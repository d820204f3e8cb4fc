#include "Platform/WindowUtilities.h"

#include "Platform/NativeWindow.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

namespace {

// The lock name comes from the game; keep the file name to a safe set of characters.
std::string safeFileName(const std::string& name)
{
    std::string result;
    for (unsigned char c : name)
        result += (std::isalnum(c) || c == '-' || c == '_' || c == '.') && c != '/' ? char(c) : '_';
    if (result.empty() || result == "." || result == "..")
        result = "instance";
    return result;
}

std::filesystem::path lockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return runtime;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return cache;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache";
    return std::filesystem::temp_directory_path();
}

} // namespace

bool isAnotherInstanceRunning(const std::string& lockName)
{
    std::error_code error;
    const std::filesystem::path folder = lockFolder();
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (safeFileName(lockName) + ".lock")).string();
    // The descriptor stays open (and so the lock held) for the life of the process on purpose.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false; // no lock possible: better a second instance than none at all
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return false;
    ::close(fd);
    return true;
}

void centreWindow(NativeWindow& window) { window.centre(); }

void bringWindowToFront(NativeWindow& window)
{
    window.show();
    window.raise();
}

float getDpiScale() { return 1.0f; }

} // namespace Platform
