#pragma once
// Listing the files that match a wildcard pattern, on disk and in the tar packs. Used for the
// frame folders of animations and to find the packs themselves.
#include <cstdint>
#include <string>
#include <vector>

// Which entries of a listing pass: those whose attribute bits & mask equal value. The default
// (0, 0) lets every entry through.
struct FileFilter
{
    static constexpr std::uint32_t kDirectory = 0x10;
    static constexpr std::uint32_t kReadOnly = 0x01;
    static constexpr std::uint32_t kHidden = 0x02;
    static constexpr std::uint32_t kArchive = 0x20; // set on every plain file

    std::uint32_t mask = 0;
    std::uint32_t value = 0;

    bool matches(std::uint32_t attributes) const { return (attributes & mask) == value; }
    // This filter, also dropping folders (with value 0: plain files only).
    FileFilter filesOnly() const { return FileFilter{mask | kDirectory, value}; }
};

// Disk entries matching pattern ("anim\walk\*.png", "*.tar"): the folder part (up to the last "\"
// or "/") names the folder, the rest is matched against each entry's name with the engine's
// wildcard rules ("?" one character, "*" one or more), without regard to letter case, as the
// platform's own file search does. Results are the folder part as written + the entry's name,
// sorted by name. "." and ".." are not listed.
std::vector<std::string> ListFiles(const std::string& pattern, FileFilter filter = FileFilter{});

// Packed files matching pattern (the filter does not apply to them); empty without packs.
std::vector<std::string> ListPackFiles(const std::string& pattern, FileFilter filter = FileFilter{});

// ListFiles followed by ListPackFiles; a file in both places is listed twice.
std::vector<std::string> ListAllFiles(const std::string& pattern, FileFilter filter = FileFilter{});
