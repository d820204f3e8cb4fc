// The settings file ("Settings.xml" in the start folder), read by the game's start-up.
#include "FuzzSupport.h"
#include "Shell/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("Settings.xml", data, size);
    SettingsFile file;
    if (file.open("") != SettingsFile::Status::Ok)
        return 0;
    GameSettings settings;
    std::string missing;
    if (file.readEarly(settings, missing))
        file.readLate(settings, missing);
    return 0;
}
