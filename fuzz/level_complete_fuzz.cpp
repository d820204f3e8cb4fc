// The level-complete title's animation ("LevelComplete.xml", the letter texts' kind 15): read for a
// letter, which then plays through its whole time.
#include "FuzzSupport.h"
#include "Shop/LetterText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(LetterText::kLevelCompleteFile, data, size);
    LetterText::ForgetLevelComplete();
    LetterText letter("A", IPoint(400, 300), IPoint(0, 0), 0.0f, 1.0f);
    letter.SetAnimation(15);
    LetterText::Frame frame;
    for (int step = 0; step <= 10; ++step)
    {
        letter.getFrame(frame);
        letter.Update(0.1f);
    }
    return 0;
}
