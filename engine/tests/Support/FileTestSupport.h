#pragma once
// Fixtures shared by the file-layer tests: a temporary working folder, tar packs and a captured log.
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Core/Files/PackManager.h"
#include "Render/Images/GfxFileInfo.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace filetest {

struct TarMember
{
    std::string name;
    std::string data;
};

// One 512-byte header: the name, and the size as eleven octal digits and a zero byte.
inline std::string tarHeader(const std::string& name, std::size_t size)
{
    std::string header(512, '\0');
    header.replace(0, std::min<std::size_t>(name.size(), 100), name.substr(0, 100));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%011zo", size);
    header.replace(124, 11, digits, 11);
    header.replace(257, 5, "ustar");
    return header;
}

inline std::string tarBytes(const std::vector<TarMember>& members, bool endBlocks = true)
{
    std::string bytes;
    for (const TarMember& member : members) {
        bytes += tarHeader(member.name, member.data.size());
        bytes += member.data;
        bytes.append((512 - member.data.size() % 512) % 512, '\0');
    }
    if (endBlocks)
        bytes.append(1024, '\0');
    return bytes;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder under the temporary directory (TMPDIR), removed with its contents afterwards.
class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "qd-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            folder = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

// An environment variable set (or, with null, unset) for a scope; its old value is put back.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name))
            saved = old, hadValue = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (hadValue)
            setenv(name.c_str(), saved.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name;
    std::string saved;
    bool hadValue = false;
};

// A fresh temporary folder made the working folder; the old one, the language folder and the
// process's pack manager are put back afterwards. The picture sizes measured so far are forgotten
// on the way in and out: they are kept by relative path, which names other pictures in another
// folder.
class TempWorkingFolder
{
public:
    TempWorkingFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qd-files-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        Core::LocaleSettings::reset();
        Core::PackManager::replaceInstance(std::make_unique<Core::PackManager>());
        Render::clearImageInfoCache();
    }
    ~TempWorkingFolder()
    {
        Core::PackManager::replaceInstance(std::make_unique<Core::PackManager>());
        Core::LocaleSettings::reset();
        Render::clearImageInfoCache();
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    const std::filesystem::path& path() const { return folder; }
    // Indexes the working folder's packs as the program does at start-up.
    Core::PackManager& indexPacks()
    {
        Core::PackManager::replaceInstance(std::make_unique<Core::PackManager>("."));
        return Core::PackManager::instance();
    }

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

// Sends the process's log to a file for the test's lifetime.
class LogCapture
{
public:
    explicit LogCapture(const std::filesystem::path& file) : file(file)
    {
        Core::Log::instance().open(file.string(), true);
    }
    ~LogCapture() { Core::Log::instance().close(); }
    std::string text() const { return readFile(file); }
    std::size_t count(const std::string& piece) const
    {
        const std::string all = text();
        std::size_t found = 0;
        for (std::size_t at = all.find(piece); at != std::string::npos; at = all.find(piece, at + 1))
            ++found;
        return found;
    }

private:
    std::filesystem::path file;
};

} // namespace filetest
