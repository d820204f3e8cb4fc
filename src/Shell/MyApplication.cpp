#include "Shell/MyApplication.h"

#include "Core/App/Window.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Platform/WindowUtilities.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameTypes.h"
#include "Shell/ScriptInterface/GameLuaApi.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"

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
    // The demo's log function, then the game's interface around the engine's.
    Lua::module(Lua::mainState)[Lua::def("WriteLog", [](const std::string& text) { Core::Log::instance().write(text); })];
    ScriptInterface::RegisterGameLuaApi(Lua::mainState, gameInfo, [this] { Core::Application::RegisterLuaApi(); });
}

void MyApplication::RegisterTypes() { RegisterGameTypes(); }

namespace {

// A screensaver run has a start script per scene (none for another scene name); a game run has
// "start.lua".
std::string startScript()
{
    if (!gameInfo.IsScreenSaver())
        return "start.lua";
    const std::string scene = gameInfo.getGlobalString("ScreensaverMode", "");
    return scene == "hall" ? "start_ss_hall.lua" : scene == "garden" ? "start_ss_garden.lua" : "";
}

} // namespace

void MyApplication::LoadResources()
{
    // Until the game's own scripts exist, the data folder's start script is the whole game.
    const std::string script = startScript();
    if (!script.empty() && Core::fileExists(script))
        Lua::DoFile(script);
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

void MyApplication::PostDraw()
{
    ScriptInterface::RunDeferredWork();
    testHooks.OnFrameDrawn();
}
