#include "Platform/WindowUtilities.h"

#include "Platform/NativeWindow.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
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
std::string raiseSocketPath;

// How long a second start waits for a busy first instance to make room for its knock.
constexpr std::chrono::milliseconds kKnockPatience {500};
constexpr std::chrono::milliseconds kKnockRetry {20};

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
    raiseSocketPath = path;
}

// A second start: knock once on the first instance's socket, never waiting long. A first instance
// that takes no knocks for a while (busy, stopped) lets only a few wait in its queue; a blocking
// connect would then wait for ever, so the socket does not block and a full queue is tried again
// for half a second at most.
void askToRaise(const std::string& path)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + kKnockPatience;
    bool connected = false;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            connected = true;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (errno == EINPROGRESS) {
            pollfd ready {fd, POLLOUT, 0};
            int failure = 0;
            socklen_t size = sizeof failure;
            connected = left.count() > 0 && ::poll(&ready, 1, static_cast<int>(left.count())) == 1
                        && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
            break;
        }
        if ((errno != EAGAIN && errno != EINTR) || left <= std::chrono::milliseconds::zero())
            break; // nobody listens, or the first instance stays too busy: the lock has said enough
        ::poll(nullptr, 0, static_cast<int>(std::min(left, kKnockRetry).count()));
    }
    if (connected)
        (void)::send(fd, "raise\n", 6, MSG_DONTWAIT | MSG_NOSIGNAL);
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

void stopTakingRaiseRequests()
{
    if (raiseListener < 0)
        return;
    ::close(raiseListener);
    raiseListener = -1;
    ::unlink(raiseSocketPath.c_str());
    raiseSocketPath.clear();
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

// A request, not a command: the desktop may refuse to raise a window it did not give the focus
// to (its focus-stealing prevention), so a second start may leave the first window where it was.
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
