// The key/value file of the screensaver's registration ("screensaver.ini" in the registry-values
// folder), read at every start by the screensaver check.
#include "FuzzSupport.h"
#include "Shell/GameState/KeyValueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    KeyValueFile file("screensaver.ini");
    file.Parse(std::string(reinterpret_cast<const char*>(data), size));
    (void)file.Get("SCRNSAVE.EXE", "");
    return 0;
}
