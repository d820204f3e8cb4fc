#include "Shell/GameApplication.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Demo/DemoButton.h"
#include "GUI/WidgetFactory.h"
#include "Lua/Binding.h"
#include "Lua/LuaHost.h"

GameApplication::GameApplication() : Core::Application(nullptr, 0, false, nullptr)
{
    applicationName = "Quillmere Dunmarrow";
    windowName = "Quillmere Dunmarrow";
    settingsRegistryKey = "Quorvel Entertainment\\Quillmere Dunmarrow";
    screenWidth = 800;
    screenHeight = 600;
}

void GameApplication::RegisterLuaApi()
{
    // The game's own script functions first, then the engine's.
    Lua::module(Lua::mainState)[Lua::def("WriteLog", [](const std::string& text) { Core::Log::instance().write(text); })];
    Core::Application::RegisterLuaApi();
}

void GameApplication::RegisterWidgetTypes()
{
    GUI::WidgetFactory::RegisterWidgetType("DemoButton", GUI::WidgetFactory::creatorOf<Demo::DemoButton>());
    Core::Application::RegisterWidgetTypes();
}

void GameApplication::LoadResources()
{
    // Until the game's own start-up scripts exist, the data folder's "start.lua" is the whole game.
    if (Core::fileExists("start.lua"))
        Lua::DoFile("start.lua");
}

void GameApplication::Update(float dt) { testHooks.OnFrameUpdate(); }

void GameApplication::PostDraw() { testHooks.OnFrameDrawn(); }
