// The hidden-object level's settings ("ISpySettings.xml"), read by the level screen (the default
// count, the scale curves, the click moderator), which then starts a level, takes misses and
// plays it for a few frames.
#include "FuzzSupport.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(ISpyWidget::kSettingsFile, data, size);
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
    resetLevelGlobals();
    return 0;
}
