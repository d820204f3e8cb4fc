#pragma once
// The shipped saved-game template "GameInfo.xml" and the player's copy of it in the user folder:
// the copy is made when missing and replaced when its "version" differs from the template's. A
// replaced copy is kept beside it as a backup, so a version change never loses a player's progress.
#include <string>

struct SavedGameVersion
{
    bool readable = false;  // the file exists and is XML
    std::string revision;   // the root's "revision", "" when absent
    int version = 0;        // "version" of the root's first "GameInfo" child, 0 when absent
};

SavedGameVersion readSavedGameVersion(const std::string& path);

enum class TemplateResult {
    Copied,     // there was no copy: the template was copied
    Kept,       // same version: the player's copy stays
    Replaced,   // another version: the old copy became the backup, the template was copied
    Failed,     // the copy could not be made; whatever was there stays
    NoTemplate, // the template is missing or not XML: nothing was touched
};

// backupPath, when given, receives the backup's path for Replaced.
TemplateResult installSavedGameTemplate(const std::string& templatePath, const std::string& userCopyPath,
                                        std::string* backupPath = nullptr);

// The backup's name for a copy of the given version: "GameInfo.xml" becomes "GameInfo.v3.bak.xml".
std::string savedGameBackupPath(const std::string& userCopyPath, int version);
