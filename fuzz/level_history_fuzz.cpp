// The level history file: the input is the file, read as the level start reads it.
#include "FuzzSupport.h"
#include "Levels/ISpyLevelHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("history.dat", data, size);
    ISpyLevelHistory history;
    history.Load("history.dat", ISpyLevelHistory::kVersion);
    history.getGroupAge("spoons");
    return 0;
}
