/*
 * Resolves the developer data folder from the settings and redirects reads and writes of data
 * files to it in a "DevMode" run. Reading falls back quietly to the given path, while a refused
 * write is logged with its reason and returns false. Both normalise slashes first, because the
 * path checks look for "/" alone.
 */
#include "Shell/DevDataFolder.h"

#include "Core/Files/BinaryWriter.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/UserFolder.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string slashed(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// A relative path that stays below its folder.
bool staysInside(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return false;
    // Compared part by part, so "maps/../x" is refused while a name that merely contains dots,
    // such as "a..b", passes.
    for (const auto& part : fs::path(path))
        if (part == "..")
            return false;
    return true;
}

bool isInside(const fs::path& path, const fs::path& folder)
{
    // Whole path parts are compared, not characters: "/game/data2" does not lie inside
    // "/game/data", as a plain text prefix test would claim. The folder itself counts as inside.
    const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

void refuse(const std::string& dataPath, const std::string& why)
{
    logError("DevData", "Not written: " + dataPath + " (" + why + ")");
}

} // namespace

std::string DevDataFolder()
{
    std::string folder = slashed(gameInfo.GetGlobalStringOrEmpty("devDataFolder"));
    // A shipped game names a folder in the player's own data folder: the installation (or the
    // repository it was built from) is never written.
    if (folder.rfind(kUserDataMark, 0) == 0) {
        const std::string user = userDataFolderText();
        // An empty result makes reads use the original path and writes be refused.
        if (user.empty())
            return "";
        std::string rest = folder.substr(std::char_traits<char>::length(kUserDataMark));
        // With the user folder "/users/me", "%UserData%/DevData" leaves "/DevData"; dropping its
        // slash and joining gives "/users/me/DevData", and the final slash is added below.
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        folder = user + (user.back() == '/' ? "" : "/") + rest;
    }
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string DevDataReadPath(const std::string& dataPath)
{
    const std::string folder = DevDataFolder();
    const std::string path = slashed(dataPath);
    if (!gameInfo.getBool("DevMode") || folder.empty() || !staysInside(path))
        return dataPath;
    return Core::fileExistsOnDisk(folder + path) ? folder + path : dataPath;
}

bool WriteDevDataFile(const std::string& dataPath, const std::string& bytes)
{
    const std::string folder = DevDataFolder();
    const std::string path = slashed(dataPath);
    if (!gameInfo.getBool("DevMode"))
        return refuse(dataPath, "DevMode is off"), false;
    if (folder.empty())
        return refuse(dataPath, "no devDataFolder setting"), false;
    if (!staysInside(path))
        return refuse(dataPath, "the path leaves the developer folder"), false;
    std::error_code error;
    // The target need not exist yet, which weakly_canonical allows. Resolving links and relative
    // parts on both sides is what makes the comparison with the data folder meaningful.
    const fs::path target = fs::weakly_canonical(fs::absolute(folder + path, error), error);
    const fs::path data = fs::weakly_canonical(fs::current_path(error), error);
    if (error || isInside(target, data))
        return refuse(dataPath, "the developer folder lies in the game's data folder"), false;
    // Folders are made after the checks, so a refused path creates none.
    fs::create_directories(target.parent_path(), error);
    BinaryWriter writer;
    writer.getBuffer().assign(bytes.begin(), bytes.end());
    return writer.writeToFile(target.string());
}
