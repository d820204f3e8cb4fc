// The hidden-object level's settings ("ISpySettings.xml"), read by the level screen (the default
// count, the scale curves, the click moderator, the interface panels, with "DevMode" the editor's
// toolbar and types), which then starts a level, takes misses and plays it for a few frames, sends
// its panels out and in, and is clicked, keyed and drawn in edit mode.
#include "FuzzSupport.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "Shell/GameState/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(ISpyWidget::kSettingsFile, data, size);
    gameInfo.setGlobalBool("DevMode", true);
    ISpyWidget screen("ISpyField", nullptr);
    screen.ReadSettings();
    screen.AcceptMessage(Message("init level"));
    screen.AcceptMessage(Message("OnHideCrossISpy"));
    for (int click = 0; click < 4; ++click)
    {
        screen.MouseDown(IPoint(400, 300));
        screen.Update(0.1f);
    }
    screen.Draw();
    for (const char* slide : {"Out", "In"})
    {
        screen.AcceptMessage(Message(slide));
        screen.Update(0.5f);
        screen.Draw();
        screen.MouseMove(IPoint(675, 16));
        screen.MouseDown(IPoint(675, 16));
        screen.MouseUp(IPoint(675, 16));
    }
    editMode = true;
    for (const IPoint& at : {IPoint(10, 450), IPoint(40, 500), IPoint(100, 300)})
    {
        screen.MouseDown(at);
        screen.MouseUp(at);
    }
    for (int code : {-45, -46, -33, -34, 66})
        screen.AcceptMessage(Message("KeyPress", std::to_string(code)));
    screen.Draw();
    resetLevelGlobals();
    gameInfo.setGlobalBool("DevMode", false);
    return 0;
}
