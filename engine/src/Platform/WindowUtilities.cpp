#include "Platform/WindowUtilities.h"

#include "Platform/NativeWindow.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

int raiseListener = -1;

bool socketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false; // too long for a socket name: the request is only a courtesy
    path.copy(address.sun_path, path.size());
    return true;
}

// The first instance: listen for second starts. A stale socket file of a dead holder is replaced,
// which is safe because the lock is ours.
void listenForRaiseRequests(const std::string& path)
{
    if (raiseListener >= 0)
        return; // one listener per process
    sockaddr_un address;
    if (!socketAddress(path, address))
        return;
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    raiseListener = fd;
}

// A second start: knock once on the first instance's socket.
void askToRaise(const std::string& path)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        (void)!::write(fd, "raise\n", 6);
    ::close(fd);
}

} // namespace

bool takeRaiseRequest()
{
    if (raiseListener < 0)
        return false;
    const int connection = ::accept4(raiseListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0)
        return false;
    ::close(connection); // what was sent does not matter: every knock asks for the same
    return true;
}

bool isAnotherInstanceRunning(const std::string& lockName)
{
    std::error_code error;
    const std::filesystem::path folder = lockFolder();
    std::filesystem::create_directories(folder, error);
    const std::string base = (folder / safeFileName(lockName)).string();
    const std::string path = base + ".lock";
    // The descriptor stays open (and so the lock held) for the life of the process on purpose.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false; // no lock possible: better a second instance than none at all
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        listenForRaiseRequests(base + ".socket");
        return false;
    }
    ::close(fd);
    askToRaise(base + ".socket");
    return true;
}

void centreWindow(NativeWindow& window) { window.centre(); }

void bringWindowToFront(NativeWindow& window)
{
    window.show();
    window.raise();
}

namespace {

float injectedDpi = 0.0f;

} // namespace

void injectDisplayDpi(float dpi) { injectedDpi = dpi > 0.0f ? dpi : 0.0f; }

float getDpiScale()
{
    const float dpi = injectedDpi > 0.0f ? injectedDpi : displayDpi();
    return dpi > 0.0f ? dpi / 96.0f : 1.0f;
}

} // namespace Platform
