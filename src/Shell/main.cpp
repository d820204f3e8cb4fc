// Quillmere Dunmarrow: starts the game in the current folder (the game's data folder), runs it until
// the player closes it or the process is asked to stop (SIGINT, SIGTERM), then shuts it down in order.
#include "Shell/GameApplication.h"

#include "Core/Util/Log.h"
#include "Platform/Folders.h"
#include "Platform/StopSignals.h"

int main()
{
    // Before anything else, so that a stop request at any time ends the loop in order.
    Platform::installStopSignalHandlers();

    // A fresh log per run until the game's settings decide ("clearLog").
    Core::Log::instance().open(Platform::userDataFolder() + "log.htm", true);

    GameApplication game;
    game.Start(false);
    game.showDebugInfo = true;
    game.setMaxFps(1000);
    game.Run();
    game.Shutdown();
    return 0;
}
