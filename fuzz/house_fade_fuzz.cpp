// "HouseFade.xml", the house plan's settings: the input is the file, read by a new plan, which then
// opens, lights its room, flies in, freezes and is drawn at every step.
#include "FuzzSupport.h"

#include "Core/App/Message.h"
#include "Hall/HouseFade.h"
#include "Shell/GameState/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("HouseFade.xml", data, size);
    HouseFade::state() = HouseFade::State();
    gameInfo.setLocalString("LevelName", "Kitchen");
    HouseFade plan("HouseFade");
    plan.Draw();
    for (const char* command : {"Init", "ToScale", "UPLOADING"}) {
        plan.AcceptMessage(Message(command));
        for (int frame = 0; frame < 8; ++frame) {
            plan.Update(0.2f);
            plan.Draw();
        }
    }
    return 0;
}
