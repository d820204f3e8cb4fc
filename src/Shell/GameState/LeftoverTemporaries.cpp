#include "Shell/GameState/LeftoverTemporaries.h"

#include "Core/Util/Log.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".tmp";

bool isLeftover(const fs::directory_entry& entry)
{
    std::error_code error;
    // symlink_status: a link is never followed, and never removed.
    if (!fs::is_regular_file(entry.symlink_status(error)))
        return false;
    const std::string name = entry.path().filename().string();
    const std::size_t suffix = std::char_traits<char>::length(kSuffix);
    return name.size() > suffix && name.compare(name.size() - suffix, suffix, kSuffix) == 0;
}

int removeIn(const fs::path& folder)
{
    std::error_code error;
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        if (!isLeftover(entry))
            continue;
        const std::uintmax_t size = entry.file_size(error);
        const std::string bytes = error ? std::string("unknown size") : std::to_string(size) + " bytes";
        if (fs::remove(entry.path(), error) && !error)
        {
            logMessage("Removed " + entry.path().string() + " (" + bytes + "), the leftover of a save cut short");
            ++removed;
        }
        else
            logError("Saved game", "Cannot remove the leftover " + entry.path().string() + ": " + error.message());
    }
    return removed;
}

// The folders the player's files are saved in: the user folder (the saved game), "levels" (the
// level histories) and each player's folder under "Log" (the statistics tables).
std::vector<fs::path> playerFileFolders(const fs::path& user)
{
    std::vector<fs::path> folders {user, user / "levels", user / "Log"};
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(user / "Log", error))
        if (fs::is_directory(entry.symlink_status(error)))
            folders.push_back(entry.path());
    return folders;
}

} // namespace

int removeLeftoverTemporaries(const std::string& userFolder)
{
    if (userFolder.empty())
        return 0; // no user folder: the working folder is not the player's
    int removed = 0;
    for (const fs::path& folder : playerFileFolders(fs::path(userFolder)))
        removed += removeIn(folder);
    return removed;
}
