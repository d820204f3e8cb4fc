/*
 * Installs the shipped saved game over the player's file only after the old one has been kept
 * under another name. Both files are first reduced to a small version record, and comparing the
 * two records decides between keeping, replacing and moving aside. Each write to the player's file
 * goes through one helper that swaps in a finished copy, so the steps must stay in this order:
 * check the template, keep the old file, then copy.
 */
#include "Shell/SavedGameTemplate.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Shell/GameState/KeptFiles.h"
#include "Xml/TinyXml.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Copies through a temporary file and a rename, so the target is either the old file or a whole copy.
bool copyReplacing(const std::string& from, const std::string& to)
{
    const std::string temporary = to + ".tmp";
    std::error_code error;
    // A leftover from an interrupted run must go first, because copy_file without options fails
    // when its target exists.
    fs::remove(temporary, error);
    if (!fs::copy_file(from, temporary, error)) {
        logError("GameInfo", "Cannot copy " + from + " to " + temporary + ": " + error.message());
        return false;
    }
    // The temporary file lies beside the target, so the rename stays within one folder and needs
    // no second copy of the data.
    fs::rename(temporary, to, error);
    if (error) {
        logError("GameInfo", "Cannot rename " + temporary + " to " + to + ": " + error.message());
        // This call overwrites the error code, so the reason for the failed rename is logged
        // before it.
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

SavedGameVersion readSavedGameVersion(const std::string& path)
{
    SavedGameVersion result;
    std::size_t size = 0;
    const std::unique_ptr<char[]> text = Core::readWholeFile(path, &size, 1);
    if (!text || size == 0) {
        result.problem = text ? "empty" : "cannot be read";
        return result;
    }
    Xml::TiXmlDocument document;
    // The length is passed on explicitly, so a zero byte in the file does not silently cut the
    // text short.
    document.ParseText(std::string(text.get(), size));
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root) {
        result.problem = document.Error() ? document.ErrorText() : "no element";
        return result;
    }
    // From here on the file counts as readable, even if it has neither a revision nor a "GameInfo"
    // element; those fields then keep their defaults.
    result.readable = true;
    if (const char* revision = root->Attribute("revision"))
        result.revision = revision;
    if (const TiXmlElement* info = root->FirstChildElement("GameInfo"))
        result.version = ParseInt(info->Attribute("version"));
    return result;
}

namespace {

// "GameInfo.xml" and version 3: "GameInfo.v3.bak" and ".xml".
std::pair<std::string, std::string> backupStemAndExtension(const std::string& userCopyPath, int version)
{
    fs::path path(userCopyPath);
    const std::string extension = path.extension().string();
    // Without an argument this strips the extension. Stem and extension stay apart so that a
    // number can go between them.
    path.replace_extension();
    return {path.string() + ".v" + std::to_string(version) + ".bak", extension};
}

} // namespace

std::string savedGameBackupPath(const std::string& userCopyPath, int version)
{
    const auto [stem, extension] = backupStemAndExtension(userCopyPath, version);
    std::string path = stem + extension;
    std::error_code error;
    // Tries the plain name first, then "-1", "-2" and so on. The name is only computed, not
    // reserved, so it holds just until another file takes it.
    for (int n = 1; fs::exists(path, error); ++n)
        path = stem + "-" + std::to_string(n) + extension;
    return path;
}

TemplateResult installSavedGameTemplate(const std::string& templatePath, const std::string& userCopyPath,
                                        TemplateReport* report)
{
    // A caller that wants no report gets a throwaway one, so the code below can fill it without
    // testing for null.
    TemplateReport ignored;
    TemplateReport& out = report ? *report : ignored;
    const SavedGameVersion shipped = readSavedGameVersion(templatePath);
    if (!shipped.readable) {
        // Copying a broken template over nothing would only hide the real fault.
        logError("GameInfo", "The saved-game template " + templatePath + " is missing or not XML");
        return TemplateResult::NoTemplate;
    }
    std::error_code error;
    if (!fs::exists(userCopyPath, error))
        return copyReplacing(templatePath, userCopyPath) ? TemplateResult::Copied : TemplateResult::Failed;

    const SavedGameVersion current = readSavedGameVersion(userCopyPath);
    if (!current.readable) {
        // Nothing of it can be used, but the player may want it looked at: it goes aside, under a
        // name of its own each time, and the game starts from the template.
        std::string problem;
        const std::string kept = keepFileAside(userCopyPath, problem);
        if (kept.empty()) {
            out.problem = "the unreadable saved game " + userCopyPath + " (" + current.problem
                          + ") could not be moved aside: " + problem;
            return TemplateResult::Failed;
        }
        // Filled in before the template is copied, so even a Failed result from the next step
        // tells where the old file went.
        out.keptAs = kept;
        out.problem = current.problem;
        return copyReplacing(templatePath, userCopyPath) ? TemplateResult::KeptAside : TemplateResult::Failed;
    }
    // A copy without a version counts as version 0, as it always has.
    if (current.version == shipped.version)
        return TemplateResult::Kept;

    // Any difference counts, not just an older copy: with a template of version 3, a player's copy
    // of version 5 is kept as "GameInfo.v5.bak.xml" and replaced.
    const auto [stem, extension] = backupStemAndExtension(userCopyPath, current.version);
    std::string problem;
    const std::string backup = copyToFreeName(userCopyPath, stem, extension, problem);
    // Without a backup the player's file must stay as it is, so this return has to come before the
    // replacement.
    if (backup.empty()) {
        out.problem = "cannot keep the old saved game as " + stem + extension + ": " + problem;
        return TemplateResult::Failed;
    }
    if (!copyReplacing(templatePath, userCopyPath)) {
        out.problem = "cannot copy " + templatePath + " to " + userCopyPath;
        return TemplateResult::Failed;
    }
    out.keptAs = backup;
    return TemplateResult::Replaced;
}
