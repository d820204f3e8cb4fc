// The ambient sound lists ("GardenSounds.txt", "HallWay.txt", a level's "soundFile"): read, then
// every entry started and run for a while, stopped by name and all at once (sounds off).
#include "FuzzSupport.h"
#include "Estate/AmbientSoundSet.h"
#include "Shell/GameState/GameInfo.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    AmbientSoundSet set;
    set.Read(in);
    gameInfo.setLocalBool("PlayBuildSound", size % 2 == 0);
    set.StartUnbound();
    set.StartAll();
    for (int step = 0; step < 20; ++step)
        set.Update(0.5f);
    if (set.GetCount() > 0) {
        set.StartForPurchase(set.GetEntries()[0].purchase);
        set.Stop(set.GetEntries()[0].sample);
    }
    set.StopAll();
    return 0;
}
