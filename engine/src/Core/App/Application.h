#pragma once
// The one application object: the main window, the frame timer, the cursor and the per-key scripts;
// the start-up sequence, the main loop and the shut-down. The game derives its application from this
// class and overrides the hooks; the engine calls them in a fixed order. The global `application`
// points at the one instance from its construction on.
#include "Core/App/Timer.h"

#include <array>
#include <atomic>
#include <string>
#include <thread>

class LayerObject;
class TiXmlElement;

namespace Core {

class Cursor;
class LoadScreen;
class Window;

class Application
{
public:
    static constexpr int keyScriptCount = 91; // virtual-key codes 0..90

    // instance: an opaque handle kept for the game; showCommand: kept for the game (the window is
    // always shown).
    Application(void* instance, int showCommand, bool fullScreen, LoadScreen* loadScreen);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // --- Hooks, in the order the engine's table of them has always had ----------------------------
    virtual void Update(float dt) {}
    virtual void RegisterLuaApi();
    virtual void OnLoadingStep();
    virtual void RegisterWidgetTypes();
    // One layered-animation object from an element, owned by the caller; null for unknown elements
    // and for elements without "name".
    virtual LayerObject* CreateLayerObject(TiXmlElement* element);
    virtual void OnWindowModeChange(bool toFullScreen) {}
    virtual void Init() {}
    virtual void AfterInit() {}
    virtual void LoadResources() {}
    virtual void PreDraw() {}
    virtual void Draw();
    virtual void PostDraw() {}
    virtual void DrawPauseOverlay();
    virtual void DrawBorders() {}
    virtual void DrawDebugInfo() {}
    virtual void SetPaused(bool paused);
    virtual void OnLoadingFinished();
    virtual void AfterWindowModeChange() {}
    virtual bool SpareQuery() { return false; }

    // --- Life -------------------------------------------------------------------------------------
    // Start-up. Returns when loading has finished, or has been handed to the loader thread, or when
    // Stop was called during Init.
    void Start(bool useLoaderThread);
    // The main loop; returns when it has stopped, after destroying the window.
    void Run();
    // Ends the main loop. While loading is still going on the process ends at once (exit code 0).
    void Stop();
    // Closes the main window; closing it stops the loop.
    void CloseWindow();
    // Called by the game after Run and before destruction.
    void Shutdown();

    // Reads "KeyMap.xml" (when present) into keyScripts.
    void LoadKeyMap();
    // Drawn or system cursor, and the cursor step of the frame.
    void updateCursorMode();
    void drawCursor();

    // The frame timer reads this clock (tests give their own; it also serves the limiter's sleep).
    void setClock(Clock& clock);
    // Above 0: every frame counts as this many seconds of game time, whatever the wall clock says,
    // and the limiter never sleeps (whole-program tests then see the same game at any machine speed).
    // Films then play by game time too.
    void setFixedFrameStep(float seconds);
    float getFixedFrameStep() const { return fixedFrameStep; }
    // Under a fixed step: the next frame counts as the longest frame a slow machine may have.
    void countNextFrameAsLongest() { nextFrameLongest = true; }
    // The time of the frame that starts now (the fixed step, or the wall time since the last call,
    // at most longest) for loops of their own such as the splashes'; restarts the timer.
    float takeFrameTime(float longest);
    // The time of the frame being run, before the time factor: what a real sound device plays
    // meanwhile (the fixed step, or the wall time measured and capped).
    float getFrameTime() const { return frameTime; }
    Timer& getTimer() { return timer; }
    // The thread that made the application: the one that runs the main loop and owns its timer.
    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }

    Window* getWindow() const { return window; }
    Cursor* getCursor() const { return cursor; }
    // Takes ownership; the game replaces the engine's cursor by its own before Start.
    void setCursor(Cursor* newCursor);
    int getFps() const { return fps; }
    // Only values above 0 are taken.
    void setMaxFps(int value)
    {
        if (value > 0)
            maxFps = value;
    }

    // --- State: the game sets the settings between construction and Start -------------------------
    bool loading = true;           // until the loading hook has finished
    float carriedTime = 0.0f;      // seconds measured before the last limiter sleep
    float sleepTime = 0.0f;        // limiter sleep wanted, then measured
    void* instance = nullptr;
    int showCommand = 0;
    bool fullScreen = false;       // kept equal to the window's mode
    bool customCursorShown = false;
    int fps = 0;
    // Counted by whichever thread loads (the loader thread when streaming), read by the main thread
    // for the loading screen's progress.
    std::atomic<int> loadingSteps {0};
    bool running = false;
    std::array<std::string, keyScriptCount> keyScripts;
    LoadScreen* loadScreen = nullptr; // not owned
    bool saveCaches = true;
    bool customCursorEnabled = false;
    bool showDebugInfo = false;
    bool paused = false;
    bool initialising = false;
    int maxFps = 100;              // 0 or less: no limit
    std::string settingsRegistryKey = "Please change setting reg key";
    std::string applicationName = "Please change application name";
    std::string windowName = "Please change window name";
    int screenWidth = 1024;
    int screenHeight = 768;
    bool ignoreDesktopAspect = false;

private:
    const std::thread::id mainThread = std::this_thread::get_id();
    float fixedFrameStep = 0.0f;
    // The game time the fixed steps have added up to (read by film decoders, on any thread).
    std::atomic<std::int64_t> fixedStepMicroseconds{0};
    // Adds a frame's fixed step to the game time above; gives the step back.
    float countFixedStep(float seconds);
    bool nextFrameLongest = false;
    float frameTime = 0.0f;
    void logSystemInformation();
    void runFrame(float& fpsAccumulator, int& frameCounter);
    float measureFrameTime();
    void limitFrameRate();
    void drawBorderPass();
    bool takeWindowEvent();
    void flushPendingControllers();

    Window* window = nullptr;
    Cursor* cursor = nullptr;
    Timer timer;
};

// The one application (null before its construction).
extern Application* application;

// The loader thread's body: loads the resources and finishes loading, off the main thread.
void ThreadResourceLoader(Application* app);

} // namespace Core
