#include "Core/App/Application.h"

#include "Anim/Layered/LayerObject.h"
#include "Auvo/Manager.h"
#include "Auvo/OggDecoder.h"
#include "Auvo/ResourceHooks.h"
#include "Core/App/ControllerManager.h"
#include "Core/Screens/Cursor.h"
#include "Core/App/EffectObserver.h"
#include "Core/Files/FileUtils.h"
#include "Core/App/InputState.h"
#include "Core/App/LoadScreen.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThreadManager.h"
#include "Lua/ScriptInterface.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceFactory.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Resources/ScreenTextures.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/App/TimeMachine.h"
#include "Core/App/Window.h"
#include "Core/Screens/GUIManager.h"
#include "GUI/TimeFactor.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "GUI/WidgetSound.h"
#include "Platform/Events.h"
#include "Platform/Folders.h"
#include "Platform/PixelArea.h"
#include "math/Random.h"
#include "Platform/StopSignals.h"
#include "Platform/SystemCursor.h"
#include "Platform/SystemInfo.h"
#include "Render/Draw2D.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/Images/ImageScratch.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/TinyXml.h"
#include "math/Vector3.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

namespace Core {

Application* application = nullptr;

namespace {

// Any fixed value does; the C runtime starts from 1.
constexpr unsigned kFixedStepRandomSeed = 1;

constexpr float maxFrameTime = 0.1f;

// Blocks from this size up get a mapping of their own (a 256 x 256 picture and larger).
constexpr int kOwnMappingBytes = 256 * 1024;

// Points the image decoders at their two shared pixel areas, made once for the life of the process.
void pointScratchAreas()
{
    static std::uint8_t* const image = Platform::mapPixelArea(Render::kImageScratchSize);
    static std::uint8_t* const second = Platform::mapPixelArea(Render::kImageScratchSize);
    if (image && second)
        Render::setScratchBuffers(image, second, Render::kImageScratchSize);
    // Otherwise the decoders make their own areas on first use.
}

} // namespace

Application::Application(void* instance, int showCommand, bool fullScreen, LoadScreen* loadScreen)
    : instance(instance), showCommand(showCommand), fullScreen(fullScreen), loadScreen(loadScreen)
{
    // Pictures, sound buffers and device textures (in the process on a software GL driver) are
    // large blocks: a fixed threshold gives each its own mapping, returned to the system when it
    // is freed. glibc's sliding threshold would move them into the heap after the first free, and
    // a screen left would keep its size in the process for good.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    cursor = new Cursor;
    timer.seedRandom();
    application = this;
    pointScratchAreas();
    Render::LoadGfxFileInfo();
    delete resourceFactory; // a game replaces it by its own after this
    resourceFactory = new ResourceFactory;
}

Application::~Application()
{
    // The films' clock reads this application's game time.
    if (fixedFrameStep > 0.0f)
        Auvo::OggDecoder::SetDefaultClock(nullptr);
    if (GUI::Widget::getCursor() == cursor)
        GUI::Widget::setCursor(nullptr);
    delete cursor;
    cursor = nullptr;
    if (saveCaches)
    {
        Render::SaveGfxFileInfo();
        ResourceManagerImpl::instance().saveParticleGroups();
    }
    delete window; // normally already gone with Run
    window = nullptr;
    if (application == this)
        application = nullptr;
}

void Application::setClock(Clock& clock) { timer.setClock(clock); }

void Application::setCursor(Cursor* newCursor)
{
    if (!newCursor || newCursor == cursor)
        return;
    if (GUI::Widget::getCursor() == cursor)
        GUI::Widget::setCursor(newCursor);
    delete cursor;
    cursor = newCursor;
}

// --- Hooks with a default of their own ----------------------------------------------------------

void Application::RegisterLuaApi()
{
    Lua::RegisterEngineApi(Lua::mainState);
}

void Application::OnLoadingStep()
{
    ++loadingSteps;
    if (loadScreen)
        loadScreen->Step();
}

void Application::RegisterWidgetTypes()
{
    GUI::RegisterEngineWidgetTypes();
}

LayerObject* Application::CreateLayerObject(TiXmlElement* element)
{
    return makeLayerObject(element);
}

void Application::SetPaused(bool value)
{
    paused = value;
    Auvo::Manager::Instance().SetPause(value);
    if (!value)
        timer.restart(); // the inactive period is no frame time
}

void Application::OnLoadingFinished() { loading = false; }

// --- Start-up -----------------------------------------------------------------------------------

void Application::Start(bool useLoaderThread)
{
    Log::instance().write("Application start!", "Green");
    Auvo::Manager::Instance().StartUpdateThread();
    Auvo::connectResourceHooks(Auvo::Manager::Instance());
    GUI::setSamplePlayer([](const std::string& id) { Auvo::Manager::Instance().PlaySample(id, false); });
    loadingSteps = 0;
    RegisterWidgetTypes();
    Lua::Init(); // also gives the TimeMachine its chunk runner
    RegisterLuaApi();

    Render::setLogicalScreenSize(screenWidth, screenHeight);
    Render::setIgnoreDesktopAspect(ignoreDesktopAspect);
    Platform::setTypedCharacterCodePage(LocaleSettings::getCodepage());
    window = new Window(!fullScreen, applicationName, windowName);

    logSystemInformation();
    LoadKeyMap();

    customCursorShown = customCursorEnabled;
    cursor->Load();
    GUI::Widget::setCursor(cursor);
    Platform::setSystemCursor(Platform::SystemCursor::Arrow);
    updateCursorMode();

    running = true;
    initialising = true;
    Init();
    initialising = false;
    if (!running)
        return;
    AfterInit();

    if (useLoaderThread)
    {
        // The loader thread uploads textures through a context that only this thread can make.
        if (Render::device)
            Render::device->PrepareWorkerContext();
        std::thread(ThreadResourceLoader, this).detach();
    }
    else
    {
        LoadResources();
        OnLoadingFinished();
    }
    if (paused && !loading)
        Draw();
}

void ThreadResourceLoader(Application* app)
{
    app->getTimer().seedRandom();
    app->LoadResources();
    app->OnLoadingFinished();
}

void Application::logSystemInformation()
{
    Log& log = Log::instance();
    log.write("System information", "Blue");
    log.writePlain("OS: " + Platform::operatingSystemDescription());
    const Platform::MemoryStatus memory = Platform::physicalMemory();
    log.writePlain("Memory: " + std::to_string(memory.totalKiB) + "K total, " + std::to_string(memory.availableKiB) +
                   "K free");
    if (Render::device && window && window->isValid())
        Render::device->LogDriverInfo();
}

void Application::LoadKeyMap()
{
    const std::string file = "KeyMap.xml";
    if (!fileExists(file))
        return;
    Xml::TiXmlDocument document(file);
    if (!document.LoadFile())
    {
        Log::instance().error("ERROR", "Can't load KeyMap.xml!");
        return;
    }
    const TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return;
    for (const TiXmlElement* key = root->FirstChildElement("Key"); key; key = key->NextSiblingElement("Key"))
    {
        const char* name = key->Attribute("key");
        // The first character's code is the virtual-key code; an empty or missing "key" means 0.
        const int code = name ? static_cast<unsigned char>(name[0]) : 0;
        if (code >= keyScriptCount)
            continue;
        const char* script = key->Attribute("script");
        keyScripts[code] = script ? script : "";
    }
}

// --- Cursor -------------------------------------------------------------------------------------

void Application::updateCursorMode()
{
    if (fullScreen)
        customCursorShown = customCursorEnabled;
    else
        customCursorShown = customCursorEnabled && window && window->isMouseInClient();
    Platform::showSystemCursor(!customCursorShown);
}

void Application::drawCursor()
{
    const IPoint mouse = InputState::getMousePos();
    if (InputState::isLeftButtonDown() && cursor->IsActive())
        cursor->SetPressed();
    if (Render::device)
    {
        Render::device->EnableBlending(true);
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
    updateCursorMode();
    if (customCursorShown)
        cursor->Draw(mouse);
    else if (cursor->IsForbidden())
        Platform::setSystemCursor(Platform::SystemCursor::No);
    else if (cursor->IsHighlighted())
        Platform::setSystemCursor(Platform::SystemCursor::Hand);
    else
        Platform::setSystemCursor(Platform::SystemCursor::Arrow);
}

// --- The main loop ------------------------------------------------------------------------------

void Application::Run()
{
    if (!running)
        return;
    // From here on the loop looks at events every frame: a stop signal becomes a Close event.
    Platform::setStopEndsProcess(false);
    timer.restart();
    flushPendingControllers();
    controllerManager.addController(&effectObserver);
    float fpsAccumulator = 0.0f;
    int frameCounter = 0;
    fps = 0;

    while (running)
    {
        // Events first: a frame runs only when none is waiting.
        if (takeWindowEvent())
            continue;
        if (Render::device && Render::device->IsDeviceLost())
            continue; // the timer runs on; the next frame's time is capped
        runFrame(fpsAccumulator, frameCounter);
    }

    // The observer is a static object, only lent to the manager while the loop runs.
    controllerManager.release(&effectObserver);
    delete window;
    window = nullptr;
}

bool Application::takeWindowEvent()
{
    Platform::WindowEvent event;
    // While paused (and loaded) nothing moves: wait for the window to be wanted again.
    const bool wait = paused && !loading && running;
    const bool taken = wait ? Platform::waitWindowEvent(event) : Platform::pollWindowEvent(event);
    if (!taken)
        return false;
    cursor->SetNormal(); // the widgets' mouse handling sets the look again
    if (event.type == Platform::WindowEventType::Quit)
        running = false;
    else if (window)
        window->handleEvent(event);
    return true;
}

void Application::flushPendingControllers()
{
    if (controllerManager.hasPendingControllers())
        controllerManager.flushPending();
}

void Application::runFrame(float& fpsAccumulator, int& frameCounter)
{
    if (window && window->isSwitchRequested())
    {
        const bool toFullScreen = window->isWindowed();
        OnWindowModeChange(toFullScreen);
        window->setWindowed(toFullScreen ? 0 : 1);
        window->clearSwitchRequest();
    }
    screen->ProcessMessages();
    flushPendingControllers();

    frameTime = measureFrameTime();
    fpsAccumulator += frameTime;
    if (fpsAccumulator >= 1.0f)
    {
        fps = frameCounter;
        frameCounter = 0;
        fpsAccumulator -= 1.0f;
    }
    float dt = frameTime * GUI::TimeFactor::GetFactor();
    if (dt < 0.0f)
        dt = 0.0f;
    carriedTime = 0.0f;
    timer.restart();

    timeMachine.Update(dt);
    Update(dt);
    screen->Update(dt);
    controllerManager.Update(dt);
    if (!loading)
        LuaThreadManager::Global().Update(dt);
    cursor->Update(dt);

    flushPendingControllers();
    Draw();
    ++frameCounter;
    flushPendingControllers();

    MessageManagerImpl::flushPosted();
}

float Application::measureFrameTime()
{
    if (fixedFrameStep > 0.0f)
    {
        sleepTime = 0.0f;
        const bool longest = nextFrameLongest;
        nextFrameLongest = false;
        return countFixedStep(longest ? maxFrameTime : fixedFrameStep);
    }
    const float total = timer.elapsed() + carriedTime;
    const float work = total - sleepTime;
    if (maxFps > 0 && work < 1.0f / static_cast<float>(maxFps))
        sleepTime = 1.0f / static_cast<float>(maxFps) - work;
    else
        sleepTime = 0.0f;
    return total > maxFrameTime ? maxFrameTime : total;
}

// --- Drawing ------------------------------------------------------------------------------------

void Application::Draw()
{
    if (!window)
        return;
    Render::RenderDeviceInterface* device = Render::device;
    if (device)
    {
        device->ResetViewportToDevice();
        device->BeginFrame();
        device->SetFullViewport();
        device->Begin2D();
    }
    PreDraw();
    screen->Draw();
    PostDraw();
    if (paused && !loading)
        DrawPauseOverlay();
    drawBorderPass();
    drawCursor();
    if (showDebugInfo)
        DrawDebugInfo();
    if (device)
    {
        device->End2D();
        device->EndFrame();
        device->Present();
    }
    ScreenTextures::instance().frameDrawn();
    limitFrameRate();
}

void Application::drawBorderPass()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || !(device->IsScreenWiderThanDevice() || device->IsScreenNarrowerThanDevice()))
        return;
    // The whole display in logical units, bars included: the hook draws over the bars.
    const FRect area = device->GetDeviceRectInLogical();
    device->SetOrthoProjection(area.xEnd + area.xStart, area.yEnd + area.yStart, -1000.0f, 1000.0f);
    device->Translate(math::Vector3(area.xStart, area.yStart, 0.0f));
    device->ResetViewportToDevice();
    DrawBorders();
}

void Application::DrawPauseOverlay()
{
    // Darkens the whole logical screen: untextured black at alpha 175, then the colour back to white.
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->EnableTexturing(false);
    device->SetColor(Color(0, 0, 0, 175));
    Render::DrawRect(IRect(0, 0, screenWidth, screenHeight));
    device->SetColor(Color(255, 255, 255, 255));
    device->EnableTexturing(true);
}

void Application::setFixedFrameStep(float seconds)
{
    fixedFrameStep = seconds > 0.0f ? seconds : 0.0f;
    if (fixedFrameStep > 0.0f)
    {
        Auvo::OggDecoder::SetDefaultClock([this] { return fixedStepMicroseconds.load() / 1000; });
        // The same draws every run: a sound's variant or a customer's order chosen at random must
        // not make two runs of one test differ.
        math::srand(kFixedStepRandomSeed);
    }
    else
        Auvo::OggDecoder::SetDefaultClock(nullptr);
}

float Application::takeFrameTime(float longest)
{
    const float seconds = fixedFrameStep > 0.0f ? fixedFrameStep : timer.elapsed();
    timer.restart();
    frameTime = seconds > longest ? longest : seconds;
    return fixedFrameStep > 0.0f ? countFixedStep(frameTime) : frameTime;
}

float Application::countFixedStep(float seconds)
{
    fixedStepMicroseconds += static_cast<std::int64_t>(static_cast<double>(seconds) * 1e6);
    return seconds;
}

void Application::limitFrameRate()
{
    if (sleepTime <= 0.0f || fixedFrameStep > 0.0f)
    {
        sleepTime = 0.0f;
        return;
    }
    // The work so far is carried into the next frame's time; the sleep itself is measured.
    carriedTime += timer.elapsed();
    timer.restart();
    // Not truncated to whole milliseconds: at a limit of 1000 the wanted sleep is below one.
    timer.getClock().sleepSeconds(sleepTime);
    sleepTime = timer.elapsed();
}

// --- Stopping -----------------------------------------------------------------------------------

void Application::Stop()
{
    // A loader thread may still be working on the application: nothing can be shut down in order.
    if (loading)
        std::_Exit(0);
    running = false;
    initialising = false;
}

void Application::CloseWindow()
{
    // Closing the window is what stops the loop; the window itself goes when Run ends.
    Stop();
}

void Application::Shutdown()
{
    ResourceManagerImpl::instance().deleteAllTextures();
    Log::instance().write("Application shutdown!", "DarkBlue");
    Platform::showSystemCursor(true);
    GUIManager::clear();
    // The sound thread is joined here, not left running into the static objects' destruction.
    Auvo::Manager::Instance().Stop();
    Auvo::Manager::Instance().ReleaseAll();
}

} // namespace Core
