/*
 * Builds the user's data and settings paths from the XDG variables or the home folder, creates the
 * application's own folders on request, and describes the system through uname.
 */
#include "Platform/Folders.h"

#include "Core/Util/Log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Platform {

namespace {

// An unset or empty HOME falls back to the password database, then to /tmp, so the result is never
// null.
std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
std::string baseFolder(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    // A relative or empty value counts as unset: "data" is ignored, while "/srv/data" becomes
    // "/srv/data/".
    std::string folder = value && value[0] == '/' ? std::string(value) : homeFolder() + "/" + fallbackUnderHome;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string createdFolder(const std::string& folder)
{
    // With an error code, a file system failure is logged instead of thrown. A folder that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        logError("Folders", "Cannot create folder " + folder + ": " + error.message());
    return folder;
}

} // namespace

std::string dataHomeFolder()
{
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

std::string applicationSubfolder()
{
    return "Quorvel Entertainment/Quillmere Dunmarrow/";
}

std::string userDataFolder()
{
    return createdFolder(baseFolder("XDG_DATA_HOME", ".local/share") + applicationSubfolder());
}

std::string registryFolder()
{
    return createdFolder(baseFolder("XDG_CONFIG_HOME", ".config") + applicationSubfolder());
}

std::string operatingSystemDescription()
{
    utsname names {};
    if (uname(&names) != 0)
        return "Unknown";
    return std::string(names.sysname) + " " + names.release + " " + names.version;
}

} // namespace Platform
