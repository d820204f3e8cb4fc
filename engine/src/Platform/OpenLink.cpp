#include "Platform/OpenLink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "Core/Util/Log.h"

extern char** environ;

namespace Platform {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool hasNoControlOrSpace(const std::string& address)
{
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F)
            return false;
    return true;
}

// xdg-open may take its time (it can wait for the browser), so its end is waited for on a thread of
// its own: the frame never blocks, and a finished child does not stay behind as a zombie.
void reapWhenItEnds(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool startXdgOpen(const std::string& address)
{
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        logError("Link", "xdg-open could not be started for " + address);
        return false;
    }
    reapWhenItEnds(child);
    return true;
}

} // namespace

bool isOpenableLink(const std::string& address)
{
    if (!startsWithNoCase(address, "http://") && !startsWithNoCase(address, "https://"))
        return false;
    return hasNoControlOrSpace(address);
}

bool openLink(const std::string& address)
{
    if (!isOpenableLink(address)) {
        logError("Link", "Not opened (only http and https addresses are): \"" + address + "\"");
        return false;
    }
    return startXdgOpen(address);
}

bool openFileAddress(const std::string& address)
{
    if (!startsWithNoCase(address, "file:///") || !hasNoControlOrSpace(address)) {
        logError("Link", "Not opened (not a local file address): \"" + address + "\"");
        return false;
    }
    return startXdgOpen(address);
}

} // namespace Platform
