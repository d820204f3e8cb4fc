// The saved game's version as the start-up reads it, and the template handling around it: the
// input is the player's copy, replaced by a fixed template when its version differs.
#include "FuzzSupport.h"
#include "Shell/SavedGameTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("Template.xml", "<root revision='r1'><GameInfo version='7'/></root>");
    fuzz::writeFile("GameInfo.xml", data, size);
    readSavedGameVersion("GameInfo.xml");
    installSavedGameTemplate("Template.xml", "GameInfo.xml");
    return 0;
}
