// The dog's settings file: a fuzzed "Animal_Settings.xml" read by a dog of the garden and one of
// the hall (twice each, as the message "LoadSettings" reads it again), then its walk sets, the tail
// it chases, a shopping walk, a frame and its drawing run on whatever the file gave it.
#include "FuzzSupport.h"

#include "Characters/Dog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("Animal_Settings.xml", data, size);
    for (const bool inGarden : {true, false}) {
        Dog dog("Dog", inGarden);
        dog.AcceptMessage(Message("LoadSettings"));
        for (int direction = 0; direction < 8; ++direction) {
            dog.moveMode = direction % 2 == 0 ? 2 : 3;
            dog.SetWalkAnimation(direction, 7.5f);
            dog.DrawWalkAnimation(direction);
        }
        dog.GoToTail();
        dog.AcceptMessage(Message("BeginShopping", "Mebel"));
        dog.Update(0.25f);
        dog.Draw();
    }
    return 0;
}
