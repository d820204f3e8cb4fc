/*
 * Finds files by wildcard on disk and in the packs. A disk pattern is split into a folder, whose
 * entries are read, and a name pattern tested against each entry; survivors pass the attribute
 * filter, are sorted and get the folder prefix back. The pack side hands the whole pattern to
 * PackManager, and the combined listing appends its results to the disk ones.
 */
#include "Core/Files/ListFiles.h"

#include "Core/Files/DiskPath.h"
#include "Core/Files/PackManager.h"
#include "Core/Util/StringUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Builds the filter's attribute bits from what the platform offers: a leading dot means hidden,
// and an entry this process may not write counts as read-only.
std::uint32_t attributesOf(const std::filesystem::directory_entry& entry, const std::string& name)
{
    std::error_code error;
    std::uint32_t attributes = entry.is_directory(error) ? FileFilter::kDirectory : FileFilter::kArchive;
    if (!name.empty() && name[0] == '.')
        attributes |= FileFilter::kHidden;
    if (::access(entry.path().c_str(), W_OK) != 0)
        attributes |= FileFilter::kReadOnly;
    return attributes;
}

} // namespace

std::vector<std::string> ListFiles(const std::string& pattern, FileFilter filter)
{
    const std::size_t lastSeparator = pattern.find_last_of("\\/");
    // For "anim\walk\*.png" dir is "anim\walk\" and the name pattern is "*.png". dir keeps its
    // separator so that it can be put back in front of the names unchanged.
    const std::string dir = lastSeparator == std::string::npos ? std::string() : pattern.substr(0, lastSeparator + 1);
    const std::string namePattern = asciiLower(pattern.substr(dir.size()));
    const std::string folder = dir.empty() ? std::string(".") : Core::resolveDiskPath(dir);

    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return {};
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!wildcardMatch(namePattern, asciiLower(name)))
            continue;
        if (filter.matches(attributesOf(entry, name)))
            names.push_back(name);
    }
    // Directory iteration has no fixed order. The sort compares bytes, so upper-case ASCII names
    // come before lower-case ones.
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = dir + name;
    return names;
}

std::vector<std::string> ListPackFiles(const std::string& pattern, FileFilter)
{
    const Core::PackManager& packs = Core::PackManager::instance();
    if (!packs.isReady())
        return {};
    return packs.listFiles(pattern);
}

std::vector<std::string> ListAllFiles(const std::string& pattern, FileFilter filter)
{
    std::vector<std::string> files = ListFiles(pattern, filter);
    std::vector<std::string> packed = ListPackFiles(pattern, filter);
    files.insert(files.end(), packed.begin(), packed.end());
    return files;
}
