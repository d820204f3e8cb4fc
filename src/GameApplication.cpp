#include "GameApplication.h"

#include "Core/FileUtils.h"
#include "Lua/LuaHost.h"

GameApplication::GameApplication() : Core::Application(nullptr, 0, false, nullptr)
{
    applicationName = "Quillmere Dunmarrow";
    windowName = "Quillmere Dunmarrow";
    settingsRegistryKey = "Quorvel Entertainment\\Quillmere Dunmarrow";
    screenWidth = 800;
    screenHeight = 600;
}

void GameApplication::LoadResources()
{
    // Until the game's own start-up scripts exist, the data folder's "start.lua" is the whole game.
    if (Core::fileExists("start.lua"))
        Lua::DoFile("start.lua");
}
