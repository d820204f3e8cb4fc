#include "Core/Files/DiskPath.h"

#include "Core/Util/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

namespace Core {

namespace {

// Case folding of one name: ASCII letters only. Names outside ASCII must match exactly, which is
// how the data is written anyway; the fallback is for A/a slips in other people's data.
std::string foldCase(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool existsOnDisk(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// One folder's names by folded spelling, with the folder's change time at listing.
struct FolderListing
{
    struct timespec changed{};
    std::unordered_map<std::string, std::string> byFoldedName;
};

class ListingCache
{
public:
    // The real spelling of name inside folder, or "" when no name matches without case.
    std::string findName(const std::string& folder, const std::string& name)
    {
        struct stat info;
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return {};
        std::lock_guard<std::mutex> guard(lock);
        FolderListing& listing = listings[folder];
        if (listing.changed.tv_sec != info.st_mtim.tv_sec || listing.changed.tv_nsec != info.st_mtim.tv_nsec
            || listing.byFoldedName.empty())
            reread(folder, info.st_mtim, listing);
        auto found = listing.byFoldedName.find(foldCase(name));
        return found == listing.byFoldedName.end() ? std::string() : found->second;
    }

    // True the first time a fallback for this requested path is seen.
    bool firstFallback(const std::string& requested)
    {
        std::lock_guard<std::mutex> guard(lock);
        return logged.insert(requested).second;
    }

    void clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        listings.clear();
        logged.clear();
    }

private:
    static void reread(const std::string& folder, const struct timespec& changed, FolderListing& listing)
    {
        listing.changed = changed;
        listing.byFoldedName.clear();
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string name = it->path().filename().string();
            // Two names differing only in case: the first listed wins, as good as any.
            listing.byFoldedName.emplace(foldCase(name), name);
        }
    }

    std::mutex lock;
    std::unordered_map<std::string, FolderListing> listings;
    std::set<std::string> logged;
};

ListingCache& cache()
{
    static ListingCache instance;
    return instance;
}

std::vector<std::string> splitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Walks the components, replacing each missing one by its case-insensitive match. Stops matching
// at the first component that has none (the rest is kept as written).
std::string matchWithoutCase(const std::string& path, bool& replaced)
{
    replaced = false;
    const bool absolute = !path.empty() && path[0] == '/';
    std::string resolved = absolute ? "/" : "";
    bool matching = true;
    for (const std::string& part : splitComponents(path)) {
        std::string candidate = resolved + part;
        if (matching && part != "." && part != ".." && !existsOnDisk(candidate)) {
            std::string real = cache().findName(resolved.empty() ? "." : resolved, part);
            if (real.empty())
                matching = false;
            else {
                candidate = resolved + real;
                replaced = true;
            }
        }
        resolved = candidate + "/";
    }
    if (!resolved.empty() && (path.empty() || path.back() != '/') && resolved != "/")
        resolved.pop_back();
    return resolved;
}

} // namespace

std::string resolveDiskPath(const std::string& path)
{
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.empty() || existsOnDisk(slashed))
        return slashed;
    bool replaced = false;
    std::string matched = matchWithoutCase(slashed, replaced);
    if (!replaced)
        return slashed;
    // Also when only the folders matched (a file about to be created there).
    if (cache().firstFallback(slashed))
        logMessage("File name matched without letter case: " + path + " -> " + matched);
    return matched;
}

void clearDiskPathCache()
{
    cache().clear();
}

} // namespace Core
