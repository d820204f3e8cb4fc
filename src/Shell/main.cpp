// Quillmere Dunmarrow: started in the game's data folder (the folder of "Settings.xml"), runs the
// start-up sequence, the game and its shut-down. SIGINT and SIGTERM close the game in order once its
// main loop runs, as closing its window does, and end it at once before that; a frame that does not
// take the request within a few seconds, or a second signal, ends it at once too. A crash leaves a
// report in the player's folder.
#include "Platform/CrashHandler.h"
#include "Platform/StopSignals.h"
#include "Shell/CommandLine.h"
#include "Shell/GameStartup.h"
#include "Shell/ProgramObjects.h"
#include "Shell/StartupGameState.h"

int main(int argc, char** argv)
{
    createProgramObjects();
    Platform::installCrashHandler();
    Platform::installStopSignalHandlers();
    Platform::startStopWatchdog();
    return RunGame(CommandLine::fromArguments(argc, argv), startupGameState());
}
