/*
 * Carries the game from its start through the splashes and loading into normal frames, on top of
 * Core::Application. RunSplashes runs the preload script on a worker thread when streaming, else
 * on the calling thread, and pumps its own small frame loop until preloadDone is set and the
 * splash phase is over. Without streaming it also makes a load screen, owned through
 * mainThreadLoadScreen, with loadScreen as a second pointer to it; both must be cleared together.
 * The remaining methods are hooks for the frame, the pause, the window mode and the scripts.
 */
#include "Shell/MyApplication.h"

#include "Core/App/ControllerManager.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/App/Window.h"
#include "Core/Resources/ResourceFactory.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Platform/Events.h"
#include "Platform/WindowUtilities.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/Cursor/MyCursor.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/GameTypes.h"
#include "Shell/Transitions/JingleController.h"
#include "Shell/Splash/NoTreadLoadSreen.h"
#include "Shell/Splash/SplashesWidget.h"
#include "Shell/ScriptInterface/GameLuaApi.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"
#include "Shell/TarnelResourceFactory.h"

#include <thread>

namespace {

constexpr float kLongestSplashFrame = 0.1f;

// Sends a command to a widget of a layer, when both exist.
void sendToWidget(const std::string& layerName, const std::string& widgetName, const Message& message)
{
    // A missing layer or widget drops the message silently, so callers can send without knowing
    // which screens are loaded.
    if (!Core::GUIManager::hasLayer(layerName))
        return;
    Layer* layer = Core::GUIManager::getLayer(layerName);
    if (GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr)
        widget->AcceptMessage(message);
}

} // namespace

MyApplication::MyApplication(bool fullScreen) : Core::Application(nullptr, 0, fullScreen, nullptr)
{
    applicationName = "Quillmere Dunmarrow";
    windowName = "QuillmereDunmarrowWindowClass";
    settingsRegistryKey = "Quorvel Entertainment\\Quillmere Dunmarrow";
    screenWidth = 800;
    screenHeight = 600;
    setCursor(new MyCursor);
    setFixedFrameStep(testHooks.fixedFrameStep());
    // The factory already in place is freed before the pointer is replaced; otherwise it would
    // leak.
    delete resourceFactory;
    resourceFactory = new TarnelResourceFactory;
    // These strings and the digit separator are set ahead of UpdateTexts, so that the names are in
    // place when the texts are brought up to date.
    gameInfo.setString("local:ActivePlayer", gameInfo.getName());
    gameInfo.setString("local:DogName", gameInfo.GetDogName());
    gameInfo.setString("local:NoSuchText", "");
    Render::setDigitGroupSeparator(" ");
    Core::ResourceManagerImpl::instance().UpdateTexts();
}

MyApplication::~MyApplication()
{
    // OnExit and OnLoadingFinished set the pointer to null after deleting, so whatever runs later
    // deletes null, which does nothing.
    delete mainThreadLoadScreen;
    mainThreadLoadScreen = nullptr;
}

void MyApplication::Start(bool streamingOn)
{
    // Stored before the base class starts, since RunSplashes chooses between worker thread and
    // direct call by it.
    streaming = streamingOn;
    Core::Application::Start(streamingOn);
    customCursorEnabled = gameInfo.isCustomCursor();
}

void MyApplication::OnExit()
{
    delete mainThreadLoadScreen;
    mainThreadLoadScreen = nullptr;
    // loadScreen may point to the object just deleted, so it is cleared as well.
    loadScreen = nullptr;
}

void MyApplication::RegisterLuaApi()
{
    // The demo's log function, then the game's interface around the engine's.
    // The registrations are joined by the binding's comma operator, in parentheses of their own.
    Lua::module(Lua::mainState)[(Lua::def("WriteLog", [](const std::string& text) { Core::Log::instance().write(text); }),
                                 // Estate objects start jingles from the game's code; the demo's
                                 // transition screen has no such object and starts one by script.
                                 Lua::def("DemoStartJingle", [](const std::string& name) { StartJingle(name, 0.7f, 0.5f, true); }))];
    // Under the test clock a test moves game time on by whole long frames, as a slow frame would.
    if (getFixedFrameStep() > 0.0f)
        Lua::module(Lua::mainState)[Lua::def("TestLongFrame", [] { Core::application->countNextFrameAsLongest(); })];
    // The engine's registration is passed as a callback and not called here, which leaves its
    // place in the order to RegisterGameLuaApi.
    ScriptInterface::RegisterGameLuaApi(Lua::mainState, gameInfo, [this] { Core::Application::RegisterLuaApi(); });
}

void MyApplication::RegisterTypes() { RegisterGameTypes(); }

// --- Splash phase ---------------------------------------------------------------------------------

void MyApplication::ThreadPreloadLoader::operator()()
{
    runScripts({"Preload_Start.lua"});
    // Reached even when the script fails, because runScripts logs and goes on. Without this store
    // the loop in RunSplashes would not end. It comes last, as it tells the other thread that the
    // preload is over.
    done->store(true);
    done = nullptr;
}

bool MyApplication::HasSplashWidget()
{
    if (!Core::GUIManager::hasLayer("Splashes"))
        return false;
    const Layer* layer = Core::GUIManager::getLayer("Splashes");
    // The type is checked too: a widget of that name but another class, like a missing one, counts
    // as no splash widget.
    return layer && dynamic_cast<SplashesWidget*>(layer->getWidget("Splashes")) != nullptr;
}

void MyApplication::RunSplashes()
{
    applyTestDrawing();
    Core::GUIManager::LoadLayers("Splashes.xml");
    if (HasSplashWidget()) {
        Core::screen->pushLayer("Splashes");
    } else {
        // Nothing would ever end the splash phase: the game goes on as with no splashes.
        logError("Splashes", "Splashes.xml is missing, unreadable or without the layer \"Splashes\" and its widget "
                             "\"Splashes\": the game starts without splashes");
        // pumpSplashFrame copies initialising into firstPass, so with false here the loop lasts
        // just until the preload is done, with one pass at least.
        initialising = false;
    }
    runScripts({"gui.lua"});
    // Restarted after the layers and gui.lua have loaded, so that their loading time does not
    // count as the first frame.
    getTimer().restart();
    if (streaming) {
        // Must come before the thread starts; set afterwards, it could wipe out the true of a
        // quick preload and the loop would wait forever.
        preloadDone.store(false);
        // The preload may upload textures: a worker context must be ready before the thread starts.
        if (Render::device)
            Render::device->PrepareWorkerContext();
        // The thread is detached and not joined, and preloadDone is the sign of its end. It writes
        // to a member of this object, so the loop below waits for it even after a quit.
        std::thread(ThreadPreloadLoader {&preloadDone}).detach();
    } else {
        // Runs the script to its end right here, so preloadDone is already true when the loop
        // begins and only the splash phase keeps it going.
        ThreadPreloadLoader {&preloadDone}();
        mainThreadLoadScreen = new NoTreadLoadSreen;
        loadScreen = mainThreadLoadScreen;
        mainThreadLoadScreen->Begin();
        mainThreadLoadScreen->Step();
    }
    // Starts as true so that one pass takes place; from then on it mirrors initialising.
    bool firstPass = true;
    while (firstPass || !preloadDone.load())
        pumpSplashFrame(firstPass);
    // Takes the layers off the screen first, then tells the splash widget to release; without that
    // widget the message goes nowhere.
    Core::screen->Clear();
    sendToWidget("Splashes", "Splashes", Message("Release"));
}

void MyApplication::pumpSplashFrame(bool& firstPass)
{
    // Read at the start of the pass: when initialising is cleared during Update below, one more
    // pass follows before the loop can end.
    firstPass = initialising;
    AnswerSecondStarts();
    Platform::WindowEvent event;
    // A pass handles either one event or one frame, so waiting events are worked off before the
    // next picture is drawn.
    if (Platform::pollWindowEvent(event)) {
        if (Core::Cursor* cursor = getCursor())
            cursor->SetNormal();
        if (event.type == Platform::WindowEventType::Quit) {
            running = false;
            // Ends the splash phase at once, although RunSplashes still waits for a preload that
            // is running.
            firstPass = false;
        } else if (Core::Window* window = getWindow()) {
            window->handleEvent(event);
        }
        return;
    }
    // While the device is lost neither time nor drawing advances here; events are still answered
    // by the part above.
    if (Render::device && Render::device->IsDeviceLost())
        return;
    Core::Window* window = getWindow();
    if (window && window->isSwitchRequested()) {
        // A windowed game goes to full screen and the reverse. The request is cleared afterwards,
        // or the mode would flip again on the next pass.
        const bool toFullScreen = window->isWindowed();
        OnWindowModeChanged(toFullScreen);
        window->setWindowed(toFullScreen ? 0 : 1);
        window->clearSwitchRequest();
    }
    // Takes in controllers that are waiting before Update; the second flush at the end catches
    // those added during this frame.
    if (Core::controllerManager.hasPendingControllers())
        Core::controllerManager.flushPending();
    const float dt = takeFrameTime(kLongestSplashFrame);
    Core::screen->Update(dt);
    testHooks.OnSplashFrame(dt);
    drawSplashFrame();
    if (Core::controllerManager.hasPendingControllers())
        Core::controllerManager.flushPending();
}

void MyApplication::drawSplashFrame()
{
    Render::RenderDeviceInterface* device = Render::device;
    // Without a device the layers still get their Draw call, but no frame is opened or presented.
    if (!device) {
        Core::screen->Draw();
        return;
    }
    device->BeginFrame();
    device->SetFullViewport();
    device->Begin2D();
    if (device->IsScreenNarrowerThanDevice()) {
        // The logical screen centred between two side bars, which the splashes draw into.
        const FRect area = device->GetDeviceRectInLogical();
        // If the area runs from 100 to 900, the projection is 1000 wide and the shift by 100
        // leaves a bar of 100 on either side of the 800 wide screen. The projection is set before
        // the shift, and the viewport is then widened so that the bars can be drawn into.
        device->SetOrthoProjection(area.xStart + area.xEnd, static_cast<float>(screenHeight), -1000.0f, 1000.0f);
        device->Translate(math::Vector3(area.xStart, 0.0f, 0.0f));
        device->ResetViewportToDevice();
    }
    Core::screen->Draw();
    device->End2D();
    device->EndFrame();
    device->Present();
}

// --- Loading --------------------------------------------------------------------------------------

void MyApplication::PushLoadScreen()
{
    if (Layer* layer = Core::GUIManager::getLayer("LoadScreen"))
        Core::screen->pushLayer(layer);
}

std::vector<std::string> MyApplication::gameScriptOrder(bool screensaver, const std::string& screensaverMode)
{
    std::vector<std::string> files = {
        "history.lua",        "Dialog_Logic.lua",        "Velmer.lua",        "Person_Logic.lua",
        "TalkAbsent.lua",     "TalkAppear.lua",          "TalkGood.lua",      "Velmer_ActiveTalk.lua",
        "SkeletalAnimation.lua", "GameQuestLuaApi.lua",  "GameQuests.lua",    "GameQuest1.lua",
        "GameQuest2.lua",     "GameQuest3.lua",          "GameQuest4.lua",
    };
    // The start script goes last, after the scripts it may build on. In screensaver mode a name
    // other than "hall" or "garden" adds none, and the list stays at its 15 common files.
    if (!screensaver)
        files.push_back("start.lua");
    else if (screensaverMode == "hall")
        files.push_back("start_ss_hall.lua");
    else if (screensaverMode == "garden")
        files.push_back("start_ss_garden.lua");
    return files;
}

void MyApplication::runScripts(const std::vector<std::string>& files)
{
    // Strictly in list order. A failing script is logged and the next one still runs, so one
    // broken file does not stop the start.
    for (const std::string& file : files) {
        if (!Lua::DoFile(file))
            logError("LUA", "Script " + file + " failed; loading goes on");
    }
}

void MyApplication::RunGameScripts()
{
    // The mode falls back to an empty string, which matters in screensaver mode alone; a normal
    // start ignores it.
    runScripts(gameScriptOrder(gameInfo.IsScreenSaver(), gameInfo.getGlobalString("ScreensaverMode", "")));
}

void MyApplication::OnLoadingFinished()
{
    Core::Application::OnLoadingFinished();
    // Only the main thread ever made one (no streaming): the loader thread never gets here with one.
    if (mainThreadLoadScreen) {
        // Cleared before the delete, so it does not point to a dead object. The loading screen
        // calls this on "LoadingFinished" and again on "ShutDown"; the second call finds null and
        // skips the block.
        loadScreen = nullptr;
        delete mainThreadLoadScreen;
        mainThreadLoadScreen = nullptr;
    }
}

// --- Frame hooks ----------------------------------------------------------------------------------

void MyApplication::AnswerSecondStarts()
{
    // Works off the waiting requests in one go. Both Update and the splash loop call this, because
    // the splash loop runs its own frames without calling Update.
    while (Platform::takeRaiseRequest()) {
        Core::Log::instance().write("A second start asked for the window", "Blue");
        if (Core::Window* window = Core::application ? Core::application->getWindow() : nullptr)
            Platform::bringWindowToFront(window->native());
    }
}

void MyApplication::Update(float dt)
{
    gameInfo.AddTime(dt);
    AnswerSecondStarts();
    // The hook comes before applyTestDrawing, which then asks it whether this frame is to be
    // drawn. It receives getFrameTime(), not the dt that advances the game time.
    testHooks.OnFrameUpdate(getFrameTime());
    applyTestDrawing();
}

void MyApplication::applyTestDrawing()
{
    // Note the negation: the device is told to drop drawing when the hooks say that this frame is
    // not drawn.
    if (Render::device)
        Render::device->SetScreenDrawsDropped(!testHooks.drawsThisFrame());
}

void MyApplication::PostDraw()
{
    // Work put off by the scripts runs after the picture is finished, and the test hook follows
    // it, so the hook sees its results.
    ScriptInterface::RunDeferredWork();
    testHooks.OnFrameDrawn();
}

void MyApplication::OnWindowModeChanged(bool toFullScreen)
{
    if (gameInfo.IsScreenSaver() && !gameInfo.getGlobalBool("ScreensaverFromGame", false)) {
        // A screensaver started by the system ends on a key instead of changing its mode.
        logError("ERROR", "alt+enter");
        Core::MessageManagerImpl::putMessage(Message("CloseWindow"));
        return;
    }
    // Stored as a game variable first; the options switch is then set to match, provided that the
    // "Shop" layer exists.
    gameInfo.setGlobalBool("FullScreen", toFullScreen);
    if (Core::GUIManager::hasLayer("Shop"))
        sendToWidget("Options", "Fullscreen", Message("SetState", toFullScreen ? "1" : "0"));
}

void MyApplication::SetPaused(bool value)
{
    Core::Application::SetPaused(value);
    // A film that is playing has to be halted separately; without a movie player layer the message
    // is dropped.
    sendToWidget("MoviePlayer", "MoviePlayerWidget", Message(value ? "Pause" : "Unpause"));
}

void MyApplication::DrawPauseOverlay()
{
    // An empty source means that the text has not been fetched yet. It is copied once and kept; if
    // it is not found, the next call tries again.
    if (pauseText.getSource().empty())
        if (TText* text = Core::ResourceManagerImpl::instance().getText("PAUSED"))
            pauseText = *text;
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->EnableTexturing(false);
    // Black at 175 of 255 darkens the picture to about a third. The colour must return to white
    // before the text, which would otherwise be drawn in the same dark tint.
    device->SetColor(Color(0, 0, 0, 175));
    Render::DrawRect(IRect(0, 0, screenWidth, screenHeight));
    device->SetColor(Color(255, 255, 255, 255));
    device->EnableTexturing(true);
    Render::BindFont("BigMoney");
    Render::PrintStringF(screenWidth / 2.0f, screenHeight / 2.0f, pauseText.getText(), 1.0f, 2, false, true);
}

void MyApplication::DrawDebugInfo()
{
    // The variable is read on each call, so the display follows a change of DevMode at once.
    if (!gameInfo.getGlobalBool("DevMode", false))
        return;
    Render::BindFont("arial");
    Render::PrintStringF(780.0f, 580.0f, "fps " + std::to_string(getFps()), 1.0f, 1, false, true);
    // Without a device the memory is shown as 0.
    const unsigned memory = Render::device ? Render::device->GetUsedTextureMemoryMB() : 0;
    Render::PrintStringF(780.0f, 555.0f, "mem " + std::to_string(memory), 1.0f, 1, false, true);
}
