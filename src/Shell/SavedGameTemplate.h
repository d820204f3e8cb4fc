#pragma once
// The shipped saved-game template "GameInfo.xml" and the player's copy of it in the user folder:
// the copy is made when missing and replaced when its "version" differs from the template's. A
// replaced copy is kept beside it as a backup, so a version change never loses a player's progress;
// a copy that cannot be read at all (cut short, garbage, nested too deep) is moved aside under a
// name of its own and the template takes its place. No kept file is ever overwritten.
#include <string>

struct SavedGameVersion
{
    bool readable = false;  // the file exists and is XML
    std::string problem;    // why it is not readable ("" when it is)
    std::string revision;   // the root's "revision", "" when absent
    int version = 0;        // "version" of the root's first "GameInfo" child, 0 when absent
};

SavedGameVersion readSavedGameVersion(const std::string& path);

enum class TemplateResult {
    Copied,     // there was no copy: the template was copied
    Kept,       // same version: the player's copy stays
    Replaced,   // another version: the old copy became the backup, the template was copied
    KeptAside,  // the copy was unreadable: it was moved aside, the template was copied
    Failed,     // the copy could not be made; whatever was there stays
    NoTemplate, // the template is missing or not XML: nothing was touched
};

// What the start-up logs once its log is open (the template is handled before that).
struct TemplateReport
{
    std::string keptAs;  // Replaced: the backup; KeptAside: where the unreadable copy went
    std::string problem; // KeptAside: why it was unreadable; Failed: what failed
};

TemplateResult installSavedGameTemplate(const std::string& templatePath, const std::string& userCopyPath,
                                        TemplateReport* report = nullptr);

// The backup's name for a copy of the given version: "GameInfo.xml" becomes "GameInfo.v3.bak.xml"
// (or "GameInfo.v3.bak-1.xml" ... when that is taken by an earlier backup).
std::string savedGameBackupPath(const std::string& userCopyPath, int version);
