// The level list ("Levels.xml") as the level screen reads it with its settings: the level map, the
// variants and the iteration lists, and the editor's level list it fills. Then a collector level
// and a normal level start, the level sequence over the iteration lists (the next variant, its
// level, the start, the end and the finish, a new stage), and a choice in the editor's level list.
#include "FuzzSupport.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "Shell/GameState/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(ISpyWidget::kLevelListFile, data, size);
    ISpyWidget screen("ISpyField", nullptr);
    screen.ReadSettings();
    for (const auto& [name, variant] : screen.getLevelVariants())
    {
        screen.StartCollectorLevel(variant.collector);
        screen.StartLevel(variant.first);
    }
    for (int levelNumber : {0, 1, 5, 9})
    {
        gameInfo.setLocalInt("LevelNumber", levelNumber);
        gameInfo.setLocalInt("AbsoluteLevelNumber", levelNumber);
        for (const char* command : {"SetNextLevelName", "preinit level", "init level", "OnHideCrossISpy", "Find Item",
                                    "end level", "FastFinishLevel", "StartNewIter"})
            screen.AcceptMessage(Message(command));
    }
    gameInfo.setLocalString("LevelName", "");
    ISpyField& field = screen.getField();
    editMode = true;
    for (const IPoint& at : {IPoint(140, 580), IPoint(140, 560), IPoint(200, 540)})
    {
        field.MouseDown(at);
        field.MouseUp(at);
    }
    screen.Draw();
    resetLevelGlobals();
    return 0;
}
