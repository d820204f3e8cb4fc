#pragma once
// The player's files (the saved game, the level histories, the statistics tables) are written to
// "<name>.tmp" and renamed over "<name>" once whole. A kill inside such a save leaves the temporary
// beside the intact old file; nothing ever reads it, so it goes at the next start, before the saved
// game is read.
#include <string>

// Removes every regular file named "<something>.tmp" in the user folder, in its "levels" folder and
// in the statistics folders under "Log" (one line in the log each). Other files, folders and links
// are never touched. Returns how many were removed.
int removeLeftoverTemporaries(const std::string& userFolder);
