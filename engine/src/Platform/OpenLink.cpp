#include "Platform/OpenLink.h"

#include <spawn.h>

#include <cctype>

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

// Not waited for: links are opened as the game exits, and the exit reaps the child.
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
