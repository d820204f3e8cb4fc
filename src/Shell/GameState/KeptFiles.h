#pragma once
// The player's files that the game cannot use are kept, never overwritten: an unreadable saved game
// is moved aside under a name that no file has yet, and an older version's saved game is copied to
// a backup name that no file has yet, so that a second damaged file or a second version change
// keeps the first one too.
#include <string>

// Moves path to path + ".corrupt-" + the local time "YYYYMMDD-HHMMSS", with "-1", "-2" ... added
// when a file of that name exists (two in one second). Never replaces a file. Returns the new
// name; "" with error set when the file could not be moved (it stays where it was).
std::string keepFileAside(const std::string& path, std::string& error);

// Copies path to stem + extension, or to the first free stem + "-1" + extension, stem + "-2" +
// extension ... Never replaces a file. Returns the name written; "" with error set on failure.
std::string copyToFreeName(const std::string& path, const std::string& stem, const std::string& extension,
                           std::string& error);
