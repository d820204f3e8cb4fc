#include "Shell/SavedGameTemplate.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Xml/TinyXml.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Copies through a temporary file and a rename, so the target is either the old file or a whole copy.
bool copyReplacing(const std::string& from, const std::string& to)
{
    const std::string temporary = to + ".tmp";
    std::error_code error;
    fs::remove(temporary, error);
    if (!fs::copy_file(from, temporary, error)) {
        logError("GameInfo", "Cannot copy " + from + " to " + temporary + ": " + error.message());
        return false;
    }
    fs::rename(temporary, to, error);
    if (error) {
        logError("GameInfo", "Cannot rename " + temporary + " to " + to + ": " + error.message());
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
    if (!text)
        return result;
    Xml::TiXmlDocument document;
    document.ParseText(std::string(text.get(), size));
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root)
        return result;
    result.readable = true;
    if (const char* revision = root->Attribute("revision"))
        result.revision = revision;
    if (const TiXmlElement* info = root->FirstChildElement("GameInfo"))
        result.version = ParseInt(info->Attribute("version"));
    return result;
}

std::string savedGameBackupPath(const std::string& userCopyPath, int version)
{
    fs::path path(userCopyPath);
    const std::string extension = path.extension().string();
    path.replace_extension();
    return path.string() + ".v" + std::to_string(version) + ".bak" + extension;
}

TemplateResult installSavedGameTemplate(const std::string& templatePath, const std::string& userCopyPath,
                                        std::string* backupPath)
{
    const SavedGameVersion shipped = readSavedGameVersion(templatePath);
    if (!shipped.readable) {
        // Copying a broken template over nothing would only hide the real fault.
        logError("GameInfo", "The saved-game template " + templatePath + " is missing or not XML");
        return TemplateResult::NoTemplate;
    }
    std::error_code error;
    if (!fs::exists(userCopyPath, error))
        return copyReplacing(templatePath, userCopyPath) ? TemplateResult::Copied : TemplateResult::Failed;

    // An unreadable copy or one without a version counts as version 0, as it always has.
    const SavedGameVersion current = readSavedGameVersion(userCopyPath);
    if (current.version == shipped.version)
        return TemplateResult::Kept;

    const std::string backup = savedGameBackupPath(userCopyPath, current.version);
    fs::remove(backup, error);
    if (!fs::copy_file(userCopyPath, backup, error)) {
        logError("GameInfo", "Cannot keep the old saved game as " + backup + ": " + error.message());
        return TemplateResult::Failed;
    }
    if (!copyReplacing(templatePath, userCopyPath))
        return TemplateResult::Failed;
    if (backupPath)
        *backupPath = backup;
    return TemplateResult::Replaced;
}
