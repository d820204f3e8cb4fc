#pragma once
// The developer data folder: the one place where the developer tools of a "DevMode" run (the level
// and estate editors, the complexity maps) write data, and where such a run reads level and
// complexity files first. Named by the setting "devDataFolder" (a path, relative to the data
// folder or absolute; a path that begins with "%UserData%" lies in the player's data folder, as
// the shipped settings' "%UserData%/DevData" does). It is never the game's own data folder or a folder inside it, so a shipped
// or packed data folder is never written; files are written to a temporary file and renamed.
#include <string>

// The start of a "devDataFolder" that stands for the player's data folder.
inline constexpr const char* kUserDataMark = "%UserData%";

// The folder with a trailing "/", or "" when the setting is empty.
std::string DevDataFolder();

// With "DevMode" and a developer folder that holds the file: that copy; otherwise the data path.
std::string DevDataReadPath(const std::string& dataPath);

// Writes bytes to dataPath (a relative data path, "\\" or "/") under the developer folder, making
// its folders. False, logged, without "DevMode", without a folder, for a path that leaves the
// folder, for a folder inside the game's data folder, or when the write failed.
bool WriteDevDataFile(const std::string& dataPath, const std::string& bytes);
