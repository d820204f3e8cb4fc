// The butler's settings file: a fuzzed "Velmer_Settings.xml" read by a butler of the garden and one
// of the hall (twice each, as the scenes read it again), then his frame, a walk and his drawing run
// on whatever the file gave him.
#include "FuzzSupport.h"

#include "Characters/LittlePeople.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("Velmer_Settings.xml", data, size);
    for (const bool inGarden : {true, false}) {
        LittlePeople butler("LittlePeople", inGarden);
        butler.LoadSettings();
        butler.heldObject = inGarden ? "Broom" : "";
        for (int direction = 0; direction < 8; ++direction)
            butler.SetWalkAnimation(direction, 7.5f);
        butler.IsOtherDropPoint(5, 6);
        butler.Update(0.25f);
        butler.Draw();
    }
    return 0;
}
