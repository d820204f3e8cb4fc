// The level history file: the input is the file, read as the level start reads it, then aged and
// written as the level end writes it (ages at the int limit included).
#include "FuzzSupport.h"
#include "Levels/ISpyLevelHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("history.dat", data, size);
    ISpyLevelHistory history;
    history.Load("history.dat", ISpyLevelHistory::kVersion);
    history.getGroupAge("spoons");
    history.addPurchase("cup");
    history.Write();
    return 0;
}
