#include "Shell/MyApplication.h"

#include "Core/App/Window.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Platform/WindowUtilities.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameState/GameStateBindings.h"
#include "Shell/GameTypes.h"

MyApplication::MyApplication(bool fullScreen) : Core::Application(nullptr, 0, fullScreen, nullptr)
{
    applicationName = "Quillmere Dunmarrow";
    windowName = "QuillmereDunmarrowWindowClass";
    settingsRegistryKey = "Quorvel Entertainment\\Quillmere Dunmarrow";
    screenWidth = 800;
    screenHeight = 600;
}

void MyApplication::RegisterLuaApi()
{
    // The game's own script functions first, then the engine's.
    Lua::module(Lua::mainState)[Lua::def("WriteLog", [](const std::string& text) { Core::Log::instance().write(text); })];
    GameState::RegisterClasses(Lua::mainState);
    Core::Application::RegisterLuaApi();
    GameState::SetGlobals(Lua::mainState, gameInfo);
}

void MyApplication::RegisterTypes() { RegisterGameTypes(); }

void MyApplication::LoadResources()
{
    // Until the game's own start-up scripts exist, the data folder's "start.lua" is the whole game.
    if (Core::fileExists("start.lua"))
        Lua::DoFile("start.lua");
}

void MyApplication::Update(float dt)
{
    // A second start of the game knocks instead of opening a window of its own.
    if (Platform::takeRaiseRequest()) {
        Core::Log::instance().write("A second start asked for the window", "Blue");
        if (Core::Window* window = getWindow())
            Platform::bringWindowToFront(window->native());
    }
    testHooks.OnFrameUpdate();
}

void MyApplication::PostDraw() { testHooks.OnFrameDrawn(); }
