#include "GameApplication.h"

GameApplication::GameApplication() : Core::Application(nullptr, 0, false, nullptr)
{
    applicationName = "Quillmere Dunmarrow";
    windowName = "Quillmere Dunmarrow";
    settingsRegistryKey = "Quorvel Entertainment\\Quillmere Dunmarrow";
    screenWidth = 800;
    screenHeight = 600;
}
