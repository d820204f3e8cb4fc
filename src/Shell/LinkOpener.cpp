/*
 * Opens web addresses and files of the data folder through the platform, after checking them.
 * openWebLink takes only addresses the platform calls openable; openDataPath has dataPathAddress
 * turn a path into a file address or give a reason for refusal. Both end in launch, which does no
 * checking of its own, so a new route to it must check first. Callers reach the current opener
 * through linkOpener, and setLinkOpener can put another in its place.
 */
#include "Shell/LinkOpener.h"

#include "Core/Util/Log.h"
#include "Platform/OpenLink.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    // Only the text is lowered, so the suffix must already be lower case: "Photo.JPG" matches
    // ".jpg", but a suffix ".JPG" would match nothing. New entries in the extension table must
    // follow this.
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

// The kinds of file the extras hand to the desktop: pictures, sounds, films and documents. Anything
// else (programs, scripts, desktop entries, shortcuts, web pages) could run code, whatever its mode.
const char* const kOpenableExtensions[] = {
    ".png", ".jpg", ".jpeg", ".gif", ".bmp", ".webp", ".tif", ".tiff",          // pictures
    ".ogg", ".oga", ".opus", ".mp3", ".wav", ".flac", ".m4a",                   // sounds
    ".ogv", ".webm", ".mp4", ".m4v", ".mkv", ".avi", ".mov", ".mpg", ".mpeg",  // films
    ".txt", ".pdf", ".rtf", ".odt",                                             // documents
};

bool hasOpenableExtension(const std::string& fileName)
{
    for (const char* extension : kOpenableExtensions)
        if (fileName.size() > std::strlen(extension) && endsWithNoCase(fileName, extension))
            return true;
    return false;
}

bool isInsideFolder(const fs::path& target, const fs::path& folder)
{
    // Compares whole path components, since a text prefix would take "/data2/a.png" as inside
    // "/data". The folder itself counts as inside. Both paths must be resolved beforehand, as ".."
    // would be compared as an ordinary name.
    auto t = target.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++t)
        if (f->empty())
            continue; // a trailing separator of the folder
        else if (t == target.end() || *t != *f)
            return false;
    return true;
}

// Percent-encodes all but letters, digits, "-._~" and '/', so the address holds no space or
// character a desktop handler could read another way.
std::string fileAddress(const std::string& absolutePath)
{
    static const char* hex = "0123456789ABCDEF";
    std::string address = "file://";
    for (unsigned char c : absolutePath)
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
            address += static_cast<char>(c);
        else
            address += std::string{'%', hex[c >> 4], hex[c & 15]};
    return address;
}

class PlatformLinkOpener : public LinkOpener
{
protected:
    bool launch(const std::string& address) override
    {
        // rfind with position 0 tests only the start of the address.
        return address.rfind("file://", 0) == 0 ? Platform::openFileAddress(address) : Platform::openLink(address);
    }
};

PlatformLinkOpener platformOpener;
LinkOpener* currentOpener = &platformOpener;

} // namespace

bool LinkOpener::openWebLink(const std::string& address)
{
    if (!Platform::isOpenableLink(address)) {
        logError("Link", "Refused (not an http or https address): \"" + address + "\"");
        return false;
    }
    return launch(address);
}

bool LinkOpener::openDataPath(const std::string& path)
{
    std::string reason;
    const std::string address = dataPathAddress(path, dataFolder(), reason);
    if (address.empty()) {
        logError("Link", "Refused \"" + path + "\": " + reason);
        return false;
    }
    return launch(address);
}

std::string LinkOpener::dataPathAddress(const std::string& path, const std::string& dataFolder, std::string& reason)
{
    std::string slashed = path;
    // Paths may be written with backslashes, which this platform would take as part of a file
    // name.
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    // The comma sets the reason first and then returns the empty address; the refusals below do
    // the same. An embedded null character would make stat see a shorter path than the one
    // checked.
    if (slashed.empty() || slashed.find('\0') != std::string::npos)
        return reason = "empty path", "";
    std::error_code error;
    // The folder is resolved like the target, or a link in its own path would make every
    // comparison fail.
    const fs::path folder = fs::weakly_canonical(fs::absolute(dataFolder, error), error);
    // Symbolic links are followed, so a link that points out of the folder is caught too.
    const fs::path target = fs::weakly_canonical(folder / fs::path(slashed).relative_path(), error);
    // With the folder "/game", "Docs/../../x.txt" resolves to "/x.txt" and is refused. A path with
    // a leading slash is refused too, rather than read as relative to the folder.
    if (error || fs::path(slashed).has_root_directory() || !isInsideFolder(target, folder))
        return reason = "it is not inside the data folder", "";
    struct stat info {};
    // Resolving accepts names that do not exist, so existence needs this separate test.
    if (::stat(target.c_str(), &info) != 0)
        return reason = "it does not exist", "";
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return reason = "it is neither a file nor a folder", "";
    // Only files are tested, because on a folder the execute bits mean permission to enter it.
    if (S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        return reason = "it is an executable", "";
    // Judges the resolved name: a link "a.png" that leads to "run.sh" is refused.
    if (S_ISREG(info.st_mode) && !hasOpenableExtension(target.filename().string()))
        return reason = "it is not a picture, sound, film or document", "";
    return fileAddress(target.string());
}

std::string LinkOpener::dataFolder() const
{
    // The data folder is the working directory at the time of the call; the error code keeps a
    // failure from throwing.
    std::error_code error;
    return fs::current_path(error).string();
}

LinkOpener& linkOpener()
{
    return *currentOpener;
}

void setLinkOpener(LinkOpener* opener)
{
    // Null brings the platform's opener back. The pointer is only borrowed, so a replacement must
    // live until it is replaced in turn.
    currentOpener = opener ? opener : &platformOpener;
}
