#include "Shell/ProgramObjects.h"

#include "Core/App/EngineObjects.h"
#include "Shell/StartupGameState.h"
#include "Shell/UserFolder.h"

void createProgramObjects()
{
    (void)startupGameState();
    (void)userDataFolderText();
    (void)distributorText();
    Core::createEngineObjects();
}
