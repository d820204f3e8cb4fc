#pragma once
// The game's application: the engine's application with the game's settings and hooks. The engine
// owns the window, the device, the main loop and the order of the frame; the game takes part at
// fixed points: the splash phase (initialisation), the loading layer, the game scripts (resource
// loading), the pause and developer overlays, the window-mode switch and the pause.
#include "Core/App/Application.h"
#include "Demo/TestHooks.h"
#include "Render/Text/TText.h"

#include <atomic>
#include <string>
#include <vector>

class NoTreadLoadSreen;

class MyApplication : public Core::Application
{
public:
    explicit MyApplication(bool fullScreen = false);
    ~MyApplication() override;

    // Remembers the "loadStream" switch, runs the engine's start-up with it, then takes the custom
    // cursor option of the active player. Returns after the splash phase and, without streaming,
    // after loading.
    void Start(bool streaming);
    // At shut-down: a loading screen left over from a loading that never finished goes.
    void OnExit();

    // The engine's hooks under the game's names.
    void RegisterTypes();
    void OnWindowModeChanged(bool toFullScreen);
    void RunSplashes();
    void PushLoadScreen();
    void RunGameScripts();

    // The game scripts in the order they run, then the start script: "start.lua", or in screensaver
    // mode "start_ss_hall.lua" / "start_ss_garden.lua" for the modes "hall" / "garden" (another
    // mode runs no start script).
    static std::vector<std::string> gameScriptOrder(bool screensaver, const std::string& screensaverMode);
    // Runs each file, each in a protected call: a script that is missing, does not compile or fails
    // while it runs is reported, and the next one runs.
    static void runScripts(const std::vector<std::string>& files);

    // A second start of the game knocks on this one's socket instead of opening a window of its own:
    // every knock waiting is taken, logged and answered by raising the window. Called every frame of
    // the main loop, the splash phase and the main-thread loading screen, so that second starts
    // never pile up while this one is busy.
    static void AnswerSecondStarts();
    // True when "Splashes.xml" gave the layer "Splashes" with its splash widget "Splashes": only
    // that widget ends the splash phase.
    static bool HasSplashWidget();

    // Runs "Preload_Start.lua" (on the preload thread when streaming), then sets the flag.
    struct ThreadPreloadLoader
    {
        std::atomic<bool>* done;
        void operator()();
    };

    void Update(float dt) override;
    // Under QD_TEST_DRAW_EVERY, whether the coming frame's draws reach the screen.
    void applyTestDrawing();
    void RegisterLuaApi() override;
    void RegisterWidgetTypes() override { RegisterTypes(); }
    void OnWindowModeChange(bool toFullScreen) override { OnWindowModeChanged(toFullScreen); }
    void Init() override { RunSplashes(); }
    void AfterInit() override { PushLoadScreen(); }
    void LoadResources() override { RunGameScripts(); }
    void PostDraw() override;
    void DrawPauseOverlay() override;
    void DrawDebugInfo() override;
    void SetPaused(bool paused) override;
    void OnLoadingFinished() override;

    bool isStreaming() const { return streaming; }
    bool isPreloadDone() const { return preloadDone.load(); }

private:
    void pumpSplashFrame(bool& firstPass);
    void drawSplashFrame();

    TText pauseText;
    NoTreadLoadSreen* mainThreadLoadScreen = nullptr;
    bool streaming = false;
    std::atomic<bool> preloadDone {true};
    Demo::TestHooks testHooks;
};
