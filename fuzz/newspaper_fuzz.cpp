// The newspaper's settings ("Newspaper_Settings.xml"): the input is the file; every page is shown
// in turn, flies in, is clicked and flies out (updated and drawn all the way), a few pages are
// asked for by name, and the developer reload runs in the middle of a flight.
#include "FuzzSupport.h"
#include "Core/App/Message.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/Newspaper.h"

namespace {

void flyThrough(Newspaper& paper)
{
    for (int frame = 0; frame < 12 && paper.GetState() != Newspaper::Idle; ++frame) {
        paper.Update(0.2f);
        paper.Draw();
        paper.MouseDown(IPoint(400, 300));
        if (frame == 3)
            paper.OnKeyPress(Message("KeyPress", "112"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    gameInfo.setGlobalBool("DevMode", true);
    fuzz::writeFile("Newspaper_Settings.xml", data, size);
    Newspaper paper;
    for (int page = 0; page < 4; ++page) {
        paper.ShowNext(0.1f);
        flyThrough(paper);
    }
    for (const char* name : {"", "a", "n", "FirstNews", "EveningNews"})
        if (paper.ShowByName(name, 0.0f))
            flyThrough(paper);
    return 0;
}
