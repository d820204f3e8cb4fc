/*
 * Calls the game's accessors purely for what they build, throws the results away, and names each
 * to the hook before the engine's objects follow.
 */
#include "Shell/ProgramObjects.h"

#include "Shell/StartupGameState.h"
#include "Shell/UserFolder.h"

void createProgramObjects(Core::EngineObjectBuilt builtHook)
{
    auto built = [builtHook](const char* name) {
        if (builtHook)
            builtHook(name);
    };
    (void)startupGameState();
    built("game state");
    (void)userDataFolderText();
    built("user folder text");
    (void)distributorText();
    built("distributor text");
    Core::createEngineObjects(builtHook);
}
