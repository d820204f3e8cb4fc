// The saved game ("GameInfo.xml"): read into a game state, used through the level choice, written
// back and read again.
#include "FuzzSupport.h"
#include "Shell/GameState/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameInfo info;
    info.setSaveFolder("./");
    std::string reason;
    if (!info.LoadFromText(text, reason))
        return 0;
    info.ChooseNextLevel();
    info.GetRandomScene("");
    info.getGardenIter();
    if (!info.Save())
        return 0;
    GameInfo again;
    again.setSaveFolder("./");
    again.Load();
    return 0;
}
