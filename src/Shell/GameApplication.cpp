#include "Shell/GameApplication.h"

#include "Core/App/Window.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Demo/DemoAnimation.h"
#include "Demo/DemoParticles.h"
#include "Demo/DemoText.h"
#include "GUI/WidgetFactory.h"
#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Platform/WindowUtilities.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameState/GameStateBindings.h"

GameApplication::GameApplication(bool fullScreen) : Core::Application(nullptr, 0, fullScreen, nullptr)
{
    applicationName = "Quillmere Dunmarrow";
    windowName = "QuillmereDunmarrowWindowClass";
    settingsRegistryKey = "Quorvel Entertainment\\Quillmere Dunmarrow";
    screenWidth = 800;
    screenHeight = 600;
}

void GameApplication::RegisterLuaApi()
{
    // The game's own script functions first, then the engine's.
    Lua::module(Lua::mainState)[Lua::def("WriteLog", [](const std::string& text) { Core::Log::instance().write(text); })];
    GameState::RegisterClasses(Lua::mainState);
    Core::Application::RegisterLuaApi();
    GameState::SetGlobals(Lua::mainState, gameInfo);
}

void GameApplication::RegisterWidgetTypes()
{
    GUI::WidgetFactory::RegisterWidgetType("DemoAnimation", GUI::WidgetFactory::creatorOf<Demo::DemoAnimation>());
    GUI::WidgetFactory::RegisterWidgetType("DemoParticles", GUI::WidgetFactory::creatorOf<Demo::DemoParticles>());
    GUI::WidgetFactory::RegisterWidgetType("DemoText", GUI::WidgetFactory::creatorOf<Demo::DemoText>());
    Core::Application::RegisterWidgetTypes();
}

void GameApplication::LoadResources()
{
    // Until the game's own start-up scripts exist, the data folder's "start.lua" is the whole game.
    if (Core::fileExists("start.lua"))
        Lua::DoFile("start.lua");
}

void GameApplication::Update(float dt)
{
    // A second start of the game knocks instead of opening a window of its own.
    if (Platform::takeRaiseRequest()) {
        Core::Log::instance().write("A second start asked for the window", "Blue");
        if (Core::Window* window = getWindow())
            Platform::bringWindowToFront(window->native());
    }
    testHooks.OnFrameUpdate();
}

void GameApplication::PostDraw() { testHooks.OnFrameDrawn(); }
