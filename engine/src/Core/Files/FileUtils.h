#pragma once
// Disk files of the game's data: existence, copy, delete, folders, whole-file reads. Every path goes
// through resolveDiskPath (backslashes, letter case). Content that may also be packed is read
// through FileStream or the XML loader instead; readWholeFile reads the disk only.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace Core {

// The language folder ("ru/" and the like) that localised copies are looked up under, or "" when
// none is chosen.
std::string languageFolder();

// Opens a disk file with fopen's mode, through resolveDiskPath. Null when it cannot be opened.
std::FILE* openDiskFile(const std::string& path, const char* mode);
// The same, trying language folder + path first when a language folder is chosen.
std::FILE* openLocalisedFile(const std::string& path, const char* mode);

bool fileExistsOnDisk(const std::string& path);      // a file or folder of that name exists
bool setCurrentDirectory(const std::string& path);
bool copyFile(const std::string& from, const std::string& to); // fails when the target exists
bool deleteFile(const std::string& path);
// Creates one folder with the default permissions; false when it exists already or cannot be made.
bool createDirectory(const std::string& path);
// Creates every folder along the path; the result is that of the last one (false when it existed).
bool createDirectories(const std::string& path);
bool isPackedFile(const std::string& path);          // held by a tar pack
bool fileExists(const std::string& path);            // packed or on disk, no language folder

// The whole disk file (language folder first), with extra zero bytes after it (extra = 1 makes a
// zero-terminated text). Null for a missing, empty or unreadable file. size, when given, receives
// the file's length without the extra bytes.
std::unique_ptr<char[]> readWholeFile(const std::string& path, std::size_t* size = nullptr, std::size_t extra = 0);

} // namespace Core
