#pragma once
// The program's objects in their order: the game's first (the game state, then the user folder and
// distributor texts), then the engine's (Core/App/EngineObjects.h). Called first thing in main, so
// the game state exists before anything else runs and is destroyed after every engine object.
#include "Core/App/EngineObjects.h"

// The hook hears each object's name right after it is built (tests watch the tear-down with it).
void createProgramObjects(Core::EngineObjectBuilt builtHook = nullptr);
