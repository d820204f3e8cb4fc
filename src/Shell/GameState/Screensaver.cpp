// The screensaver options and its registration with the system. Linux has no system screensaver
// registry: the registration ("SCRNSAVE.EXE"), whether it is active ("ScreenSaveActive") and the
// time-out ("ScreenSaveTimeOut") live in the key/value file "screensaver.ini" of the registry-values
// folder, beside the installer's "InstallPath". No ".scr" file is written: the registered name only
// tells which scene was chosen. Whatever runs a screensaver there starts the game with
// "/screensaver_hall" or "/screensaver_garden".
#include "Shell/GameState/GameInfo.h"

#include <filesystem>

#include "Platform/Folders.h"
#include "Shell/GameState/KeyValueFile.h"

namespace {

const char* const kHallScreensaverFile = "Hall From Quillmere Auvo Screensaver.scr";
const char* const kGardenScreensaverFile = "Garden From Quillmere Auvo Screensaver.scr";
const char* const kRegisteredKey = "SCRNSAVE.EXE";

// The working folder without its last component: the folder the screensaver files are put in.
std::string gameFolderParent()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    const std::size_t cut = folder.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : folder.substr(0, cut);
}

std::string joined(const std::string& folder, const char* file)
{
    return folder + "/" + file;
}

} // namespace

std::string GameInfo::getScreensaverFile() const
{
    return screensaverFile.empty() ? Platform::registryFolder() + "screensaver.ini" : screensaverFile;
}

void GameInfo::CheckInstallSS()
{
    KeyValueFile file(getScreensaverFile());
    file.Load();
    const std::string registered = file.Get(kRegisteredKey, "");
    if (registered.empty()) {
        setGlobalBool("enableScreenSaver", false);
        return;
    }
    // The installer's folder counts as much as the game folder's parent: installation prefers it.
    for (const std::string& folder : {gameFolderParent(), file.Get("InstallPath", "")}) {
        if (folder.empty())
            continue;
        if (registered == joined(folder, kGardenScreensaverFile)) {
            setGlobalBool("enableScreenSaver", true);
            setGlobalString("ScreensaverMode", "garden");
            return;
        }
        if (registered == joined(folder, kHallScreensaverFile)) {
            setGlobalBool("enableScreenSaver", true);
            setGlobalString("ScreensaverMode", "hall");
            return;
        }
    }
    setGlobalBool("enableScreenSaver", false);
}

void GameInfo::InstallScreensaver(bool install)
{
    KeyValueFile file(getScreensaverFile());
    file.Load();
    if (!install) {
        file.Set(kRegisteredKey, "");
        file.Set("ScreenSaveActive", "0");
        file.Save();
        return;
    }
    const char* name = getGlobalString("ScreensaverMode", "") == "garden" ? kGardenScreensaverFile : kHallScreensaverFile;
    const std::string installPath = file.Get("InstallPath", "");
    file.Set(kRegisteredKey, joined(installPath.empty() ? gameFolderParent() : installPath, name));
    file.Set("ScreenSaveActive", "1");
    // The user's own time-out stays; without one the screensaver starts after a minute.
    if (!file.Has("ScreenSaveTimeOut"))
        file.Set("ScreenSaveTimeOut", "60");
    file.Save();
}

void GameInfo::setEnableSS(bool on)
{
    if (!getGlobalBool("enableScreenSaver", false) && !on)
        return;
    setGlobalBool("enableScreenSaver", on);
    InstallScreensaver(on);
}
