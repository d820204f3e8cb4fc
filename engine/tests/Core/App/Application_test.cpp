#include "Support/InputSupport.h"

#include "Core/App/Application.h"
#include "Core/App/ControllerManager.h"
#include "Core/App/IController.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/App/TimeMachine.h"
#include "Core/App/Timer.h"
#include "Core/App/Window.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThreadManager.h"
#include "Platform/Events.h"
#include "Platform/WindowUtilities.h"
#include "GUI/TimeFactor.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/ImageTestSupport.h"
#include "Support/LuaTestSupport.h"
#include "Core/App/InputState.h"
#include "Core/Screens/Cursor.h"
#include "Platform/SystemCursor.h"
#include "Render/Draw2D.h"
#include "math/Random.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <thread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Time that moves only when told to (and by one microsecond per reading, so that no reading is ever
// zero); sleeping moves it by the time slept.
class FakeClock : public Core::Clock
{
public:
    std::int64_t now = 1000000000;
    std::vector<double> sleeps;   // seconds

    std::int64_t nowTicks() override { return now += 1000; }
    std::int64_t ticksPerSecond() override { return 1000000000; }
    void sleepSeconds(double seconds) override
    {
        sleeps.push_back(seconds);
        now += static_cast<std::int64_t>(seconds * 1e9);
    }
    void advance(float seconds) { now += static_cast<std::int64_t>(seconds * 1e9); }
};

// An application whose frames do a given amount of work on the fake clock and stop after a number
// of frames; it writes down the dt of every update and the order of the hooks.
class TestApplication : public Core::Application
{
public:
    explicit TestApplication(FakeClock& clock) : Core::Application(nullptr, 0, false, nullptr)
    {
        saveCaches = false;
        screenWidth = 800;
        screenHeight = 600;
        setClock(clock);
    }

    std::function<void()> onInit;
    std::function<void(int frame)> onUpdate;
    std::vector<float> updates;
    std::vector<std::string> journal;
    int framesToRun = 5;
    bool afterInitCalled = false;

    void Init() override
    {
        if (onInit)
            onInit();
    }
    void AfterInit() override { afterInitCalled = true; }
    void Update(float dt) override
    {
        updates.push_back(dt);
        journal.push_back("app");
        if (onUpdate)
            onUpdate(static_cast<int>(updates.size()));
        if (static_cast<int>(updates.size()) >= framesToRun)
            Stop();
    }
    void PreDraw() override { journal.push_back("pre-draw"); }
    void PostDraw() override { journal.push_back("post-draw"); }
    void OnWindowModeChange(bool toFullScreen) override
    {
        journal.push_back(std::string("mode change to ") + (toFullScreen ? "full screen" : "windowed") +
                          (fullScreen ? " from full screen" : " from windowed"));
    }
    void AfterWindowModeChange() override
    {
        journal.push_back(std::string("after mode change, ") + (fullScreen ? "full screen" : "windowed"));
    }
};

class AppJournalController : public IController
{
public:
    explicit AppJournalController(std::vector<std::string>& journal) : journal(journal) {}
    void Update(float dt) override { journal.push_back(dt == 0.0f ? "controller flush" : "controller"); }
    bool IsFinished() override { return false; }

private:
    std::vector<std::string>& journal;
};

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDevice = Render::device;
        savedScreen = Core::screen;
        Render::device = &device;
        Core::screen = &screen;
        GUI::TimeFactor::reset();
        Core::MessageManagerImpl::ClearAll();
        app = std::make_unique<TestApplication>(clock);
        app->maxFps = 0;
    }
    void TearDown() override
    {
        app.reset();
        Core::timeMachine.reset();
        Core::controllerManager.clear();
        Core::MessageManagerImpl::ClearAll();
        GUI::TimeFactor::reset();
        Render::device = savedDevice;
        Core::screen = savedScreen;
    }
    void startAndRun()
    {
        app->Start(false);
        app->Run();
    }

    FakeClock clock;
    Render::RecordingDevice device{800, 600, 800, 600, true};
    RecordingScreen screen;
    std::unique_ptr<TestApplication> app;
    // The Lua host's runner, which a test's journal replaces, serves the later tests.
    luatest::ChunkRunnerRestorer runner;
    Render::RenderDeviceInterface* savedDevice = nullptr;
    Core::ScreenImpl* savedScreen = nullptr;
};

TEST_F(ApplicationTest, LongFrameAdvancesUpdatesByATenthOfASecond)
{
    app->onUpdate = [&](int) { clock.advance(0.5f); };
    startAndRun();
    ASSERT_EQ(app->updates.size(), 5u);
    for (size_t i = 1; i < app->updates.size(); ++i)
        EXPECT_FLOAT_EQ(app->updates[i], 0.1f) << "frame " << i;
    EXPECT_LT(app->updates[0], 0.001f); // nothing happened before the first frame
    EXPECT_TRUE(clock.sleeps.empty());  // no limit
}

TEST_F(ApplicationTest, GameSpeedFactorScalesTheUpdateTime)
{
    GUI::TimeFactor::increase(); // 3
    app->onUpdate = [&](int) { clock.advance(0.02f); };
    startAndRun();
    for (size_t i = 1; i < app->updates.size(); ++i)
        EXPECT_NEAR(app->updates[i], 0.06f, 0.0005f);

    // The cap applies before the factor: a long frame at speed 3 is 0.3 s of game time.
    app = std::make_unique<TestApplication>(clock);
    app->maxFps = 0;
    app->onUpdate = [&](int) { clock.advance(0.5f); };
    startAndRun();
    EXPECT_FLOAT_EQ(app->updates.back(), 0.3f);
}

TEST_F(ApplicationTest, GameSpeedZeroStopsUpdatesButNotDrawing)
{
    GUI::TimeFactor::setFactorForTests(0.0f);
    app->onUpdate = [&](int) { clock.advance(0.02f); };
    startAndRun();
    for (float dt : app->updates)
        EXPECT_EQ(dt, 0.0f);
    EXPECT_EQ(std::count(app->journal.begin(), app->journal.end(), "pre-draw"), 5);
}

TEST_F(ApplicationTest, LimiterSleepsForWhatTheWorkLeftOfThePeriod)
{
    // Sleeps shorter than a millisecond count: at 1000 fps a truncated sleep would never happen.
    struct Case
    {
        int maxFps;
        float work;   // seconds per frame
    };
    for (const Case& c : {Case{100, 0.004f}, Case{500, 0.0005f}, Case{1000, 0.0003f}})
    {
        SCOPED_TRACE("limit " + std::to_string(c.maxFps));
        clock.sleeps.clear();
        app = std::make_unique<TestApplication>(clock);
        app->maxFps = c.maxFps;
        app->framesToRun = 8;
        app->onUpdate = [&](int) { clock.advance(c.work); };
        startAndRun();
        const double period = 1.0 / c.maxFps;
        // From the second frame on, the work leaves the rest of the period to sleep.
        ASSERT_GE(clock.sleeps.size(), 6u);
        for (size_t i = 1; i < clock.sleeps.size(); ++i)
            EXPECT_NEAR(clock.sleeps[i], period - c.work, 0.00005) << "sleep " << i;
        // A frame's time is the whole period: the work carried over plus the sleep measured.
        for (size_t i = 3; i < app->updates.size(); ++i)
            EXPECT_NEAR(app->updates[i], period, 0.00005) << "frame " << i;
    }
}

TEST_F(ApplicationTest, FrameSlowerThanTheLimitDoesNotSleep)
{
    app->maxFps = 100;
    app->onUpdate = [&](int) { clock.advance(0.03f); };
    startAndRun();
    // Only the first frame (no work measured yet) may sleep.
    EXPECT_LE(clock.sleeps.size(), 1u);
}

TEST_F(ApplicationTest, FixedStepGivesEveryFrameTheSameTimeWhateverItsWallTimeAndNeverSleeps)
{
    struct Case
    {
        float work;   // wall seconds per frame
        float factor; // game speed
        float step;   // expected game seconds per frame
    };
    for (const Case& c : {Case{0.0001f, 1.0f, 1.0f / 60}, Case{0.5f, 1.0f, 1.0f / 60}, Case{0.5f, 5.0f, 5.0f / 60}})
    {
        SCOPED_TRACE("work " + std::to_string(c.work) + ", factor " + std::to_string(c.factor));
        GUI::TimeFactor::setFactorForTests(c.factor);
        clock.sleeps.clear();
        app = std::make_unique<TestApplication>(clock);
        app->maxFps = 100;
        app->setFixedFrameStep(1.0f / 60);
        app->onUpdate = [&](int) { clock.advance(c.work); };
        startAndRun();
        ASSERT_EQ(app->updates.size(), 5u);
        for (float dt : app->updates)
            EXPECT_FLOAT_EQ(dt, c.step);
        EXPECT_TRUE(clock.sleeps.empty());
    }
}

TEST_F(ApplicationTest, UnderAFixedStepALongFrameIsAskedForAndCountsOnce)
{
    app->setFixedFrameStep(1.0f / 60);
    app->onUpdate = [&](int frame) {
        if (frame == 2)
            app->countNextFrameAsLongest();
    };
    startAndRun();
    ASSERT_EQ(app->updates.size(), 5u);
    EXPECT_FLOAT_EQ(app->updates[2], 0.1f);
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_FLOAT_EQ(app->updates[i], 1.0f / 60) << "frame " << i;
}

TEST_F(ApplicationTest, UnderAFixedStepEveryRunDrawsTheSameRandomNumbers)
{
    // Two runs seeded from two different clocks draw alike once the fixed step is set.
    auto drawsAfterFixedStep = [&](unsigned clockSeed) {
        math::srand(clockSeed);
        app->setFixedFrameStep(1.0f / 60);
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i)
            draws.push_back(math::rand());
        return draws;
    };
    EXPECT_EQ(drawsAfterFixedStep(12345u), drawsAfterFixedStep(67890u));
}

TEST_F(ApplicationTest, StopDuringInitReturnsBeforeAfterInit)
{
    app->onInit = [&] {
        EXPECT_TRUE(app->initialising);
        app->OnLoadingFinished(); // loading over, so Stop ends the loop instead of the process
        app->Stop();
        EXPECT_FALSE(app->initialising);
    };
    app->Start(false);
    EXPECT_FALSE(app->afterInitCalled);
    EXPECT_FALSE(app->running);
    app->Run();
    EXPECT_TRUE(app->updates.empty());
}

TEST(ApplicationDeathTest, StopWhileLoadingEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Core::Application app(nullptr, 0, false, nullptr);
            app.saveCaches = false;
            app.Stop();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationTest, FrameRunsJobsAppControllersThenDrawsInOrder)
{
    app->framesToRun = 2;
    app->onInit = [&] {
        // Start opens Lua, which installs its own chunk runner; this journal replaces it.
        Core::TimeMachine::setChunkRunner([&](const std::string& chunk) { app->journal.push_back(chunk); });
        Core::controllerManager.addController(new AppJournalController(app->journal));
    };
    app->onUpdate = [&](int frame) {
        if (frame == 1)
            Core::timeMachine.doString("job", 0);
    };
    startAndRun();
    const std::vector<std::string> expected = {
        "controller flush",                               // flushed when the loop starts
        "app", "controller", "pre-draw", "post-draw",     // frame 1
        "job", "app", "controller", "pre-draw", "post-draw", // frame 2: the job queued in frame 1 runs first
    };
    EXPECT_EQ(app->journal, expected);

    // The device sees one whole frame per draw.
    const std::vector<std::string> names = device.callNames();
    const std::vector<std::string> frameCalls = {"ResetViewportToDevice", "BeginFrame", "SetFullViewport", "Begin2D"};
    auto first = std::search(names.begin(), names.end(), frameCalls.begin(), frameCalls.end());
    EXPECT_NE(first, names.end());
    const std::vector<std::string> endCalls = {"End2D", "EndFrame", "Present"};
    EXPECT_NE(std::search(first, names.end(), endCalls.begin(), endCalls.end()), names.end());
}

TEST_F(ApplicationTest, PostedMessagesReachTheQueueAtTheEndOfTheFrame)
{
    app->framesToRun = 2;
    std::vector<size_t> immediateAtUpdate;
    app->onUpdate = [&](int frame) {
        immediateAtUpdate.push_back(Core::MessageManagerImpl::immediateCount());
        if (frame == 1)
            Core::MessageManagerImpl::putMessage(Message("post:Later"));
    };
    startAndRun();
    EXPECT_EQ(immediateAtUpdate, (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(Core::MessageManagerImpl::popMessage().is("Later"));
}

TEST_F(ApplicationTest, ResumingRestartsTheFrameTimer)
{
    app->framesToRun = 2;
    app->onUpdate = [&](int frame) {
        if (frame != 1)
            return;
        app->SetPaused(true);
        clock.advance(5.0f); // time away from the game
        app->SetPaused(false);
    };
    startAndRun();
    EXPECT_LT(app->updates[1], 0.001f);
}

TEST_F(ApplicationTest, PausedInputIsDroppedButTheWheelIsNot)
{
    app->Start(false);
    app->SetPaused(true);
    Core::Window* window = app->getWindow();
    ASSERT_NE(window, nullptr);
    Platform::WindowEvent event;
    event.type = Platform::WindowEventType::LeftDown;
    event.x = 5;
    event.y = 5;
    window->handleEvent(event);
    event.type = Platform::WindowEventType::Wheel;
    event.wheelDelta = 120;
    window->handleEvent(event);
    event.type = Platform::WindowEventType::Character;
    event.character = 27;
    window->handleEvent(event);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"wheel 1"});
    EXPECT_FALSE(Core::MessageManagerImpl::hasMessages());
    app->SetPaused(false);
}

TEST_F(ApplicationTest, DeactivatingPausesAndPaintDrawsAFrameOnlyWhilePaused)
{
    app->Start(false);
    Core::Window* window = app->getWindow();
    ASSERT_NE(window, nullptr);
    auto send = [&](Platform::WindowEventType type, bool minimised) {
        Platform::WindowEvent event;
        event.type = type;
        event.minimised = minimised;
        window->handleEvent(event);
    };
    auto framesDrawn = [&] { return std::count(app->journal.begin(), app->journal.end(), "pre-draw"); };
    auto overlayDrawn = [&] {
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "SetColor" && call.args.at(0) == "0xAF000000")
                return true;
        return false;
    };
    using Type = Platform::WindowEventType;

    send(Type::Paint, false); // active: the loop draws, a paint request does not
    EXPECT_EQ(framesDrawn(), 0);
    send(Type::Deactivate, false);
    EXPECT_TRUE(app->paused);
    device.clearCalls();
    send(Type::Paint, false);
    EXPECT_EQ(framesDrawn(), 1);
    EXPECT_TRUE(overlayDrawn());
    send(Type::Activate, true); // activated while minimised: still paused
    EXPECT_TRUE(app->paused);
    send(Type::Activate, false);
    EXPECT_FALSE(app->paused);
    device.clearCalls();
    send(Type::Paint, false);
    EXPECT_EQ(framesDrawn(), 1);
    EXPECT_FALSE(overlayDrawn());
}

TEST_F(ApplicationTest, ModeSwitchRunsTheHookBeforeTheSwitchAndTheOtherAfterIt)
{
    app->framesToRun = 3;
    app->onUpdate = [&](int) { app->getWindow()->requestSwitch(); };
    startAndRun();
    std::vector<std::string> seen;
    for (const std::string& entry : app->journal)
        if (entry == "app" || entry.rfind("mode", 0) == 0 || entry.rfind("after", 0) == 0)
            seen.push_back(entry);
    // Requested during a frame, performed at the start of the next one, before its updates.
    EXPECT_EQ(seen, (std::vector<std::string>{"app", "mode change to full screen from windowed",
                                              "after mode change, full screen", "app",
                                              "mode change to windowed from full screen",
                                              "after mode change, windowed", "app"}));
    std::vector<std::string> resets;
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "ResetDevice")
            resets.push_back(call.text());
    EXPECT_EQ(resets.size(), 2u);

    // Asking for the mode the window is in does nothing and calls no hook.
    app = std::make_unique<TestApplication>(clock);
    app->Start(false);
    app->getWindow()->setWindowed(1);
    EXPECT_EQ(std::count_if(app->journal.begin(), app->journal.end(),
                            [](const std::string& entry) { return entry.rfind("after", 0) == 0; }),
              0);
}

TEST_F(ApplicationTest, ScriptThreadsWaitUntilLoadingHasFinished)
{
    app->Start(false);
    Lua::DoString("ticks = 0; SpawnLuaThread(function() while true do ticks = ticks + 1; coroutine.yield() end end)");
    auto ticks = [] {
        lua_getglobal(Lua::mainState, "ticks");
        const int value = static_cast<int>(lua_tointeger(Lua::mainState, -1));
        lua_pop(Lua::mainState, 1);
        return value;
    };
    app->loading = true;
    app->framesToRun = 5;
    int ticksWhileLoading = -1;
    app->onUpdate = [&](int frame) {
        if (frame != 3)
            return;
        ticksWhileLoading = ticks(); // after two whole frames of loading
        app->loading = false;
    };
    app->Run();
    EXPECT_EQ(ticksWhileLoading, 0);
    EXPECT_EQ(ticks(), 3); // frames 3, 4 and 5
    LuaThreadManager::Global().TerminateAll();
    LuaThreadManager::Global().Update(0.0f);
}

// The cursor step of a frame: the drawn cursor or one of the system's, by mode, the script switch and
// the cursor's look; a held left button turns an active look pressed.
TEST_F(ApplicationTest, CursorStepChoosesTheDrawnOrASystemCursor)
{
    filetest::TempWorkingFolder folder;
    for (const char* name : {"textures/cur_normal.png", "textures/cur_active.png", "textures/cur_press.png"})
    {
        const bool pressed = std::string(name).find("press") != std::string::npos;
        const int width = pressed ? 4 : 8, height = pressed ? 10 : 16;
        const imagetest::Bytes pixels(static_cast<std::size_t>(width * height * 4), 0xFF);
        filetest::writeFile(folder.path() / name,
                            imagetest::asString(imagetest::makePng(width, height, PNG_COLOR_TYPE_RGBA, pixels)));
    }
    class ForbiddingCursor : public Core::Cursor
    {
    public:
        bool forbidden = false;
        bool IsForbidden() override { return forbidden; }
    };
    auto* cursor = new ForbiddingCursor;
    app->setCursor(cursor);
    app->Start(false);
    app->fullScreen = true; // the choice by mouse position is the windowed mode's

    auto cursorDrawn = [&] {
        device.clearCalls();
        app->Draw();
        return std::count_if(device.calls().begin(), device.calls().end(),
                             [](const Render::RecordedCall& call) { return call.name.rfind("DrawQuad", 0) == 0; }) > 0;
    };
    struct Case
    {
        bool enabled;
        bool active;
        bool forbidden;
        bool drawn;
        Platform::SystemCursor system;
    };
    using Platform::SystemCursor;
    for (const Case& c : {Case{true, false, false, true, SystemCursor::Arrow},
                          Case{false, false, false, false, SystemCursor::Arrow},
                          Case{false, true, false, false, SystemCursor::Hand},
                          Case{false, true, true, false, SystemCursor::No}})
    {
        SCOPED_TRACE(std::string("enabled ") + (c.enabled ? "yes" : "no") + ", active " + (c.active ? "yes" : "no") +
                     ", forbidden " + (c.forbidden ? "yes" : "no"));
        app->customCursorEnabled = c.enabled;
        cursor->SetNormal();
        if (c.active)
            cursor->SetActive();
        cursor->forbidden = c.forbidden;
        Platform::setSystemCursor(SystemCursor::Arrow);
        EXPECT_EQ(cursorDrawn(), c.drawn);
        EXPECT_EQ(app->customCursorShown, c.drawn);
        EXPECT_EQ(Platform::isSystemCursorShown(), !c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(Platform::currentSystemCursor(), c.system);
        }
    }

    // Held down over something clickable, the drawn cursor shows its pressed picture.
    app->customCursorEnabled = true;
    cursor->forbidden = false;
    cursor->SetActive();
    Core::InputState::leftPressed();
    EXPECT_TRUE(cursorDrawn());
    EXPECT_TRUE(cursor->isPressed());
    EXPECT_EQ(cursor->getCurrent()->getBitmapRect(), IRect(0, 0, 4, 10));
    Core::InputState::leftReleased();
    app->customCursorEnabled = false;
    app->updateCursorMode(); // the system cursor shows again for the tests that follow
}

// The border pass runs only when the display's shape differs from the logical screen's, in logical
// units over the whole display.
TEST_F(ApplicationTest, BorderPassCoversTheWholeDisplayOnlyWhenItsShapeDiffers)
{
    class BorderApplication : public TestApplication
    {
    public:
        using TestApplication::TestApplication;
        void DrawBorders() override { journal.push_back("borders"); }
    };
    struct Case
    {
        int deviceWidth;
        int deviceHeight;
        bool borders;
    };
    for (const Case& c : {Case{1280, 720, true}, Case{1024, 768, false}, Case{800, 640, true}})
    {
        SCOPED_TRACE(std::to_string(c.deviceWidth) + "x" + std::to_string(c.deviceHeight));
        auto bordered = std::make_unique<BorderApplication>(clock);
        bordered->Start(false); // its window sizes the device it is made with: the fixture's
        Render::RecordingDevice display(800, 600, c.deviceWidth, c.deviceHeight, false);
        Render::device = &display;
        bordered->Draw();
        const bool called = std::count(bordered->journal.begin(), bordered->journal.end(), "borders") == 1;
        EXPECT_EQ(called, c.borders);
        if (c.borders)
        {
            const FRect area = display.GetDeviceRectInLogical();
            std::vector<std::string> calls = display.callTexts();
            const auto projection = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
                return call.rfind("SetOrthoProjection", 0) == 0;
            });
            ASSERT_NE(projection, calls.end());
            Render::RecordingDevice expected(800, 600, c.deviceWidth, c.deviceHeight, false);
            expected.SetOrthoProjection(area.xEnd + area.xStart, area.yEnd + area.yStart, -1000.0f, 1000.0f);
            expected.Translate(math::Vector3(area.xStart, area.yStart, 0.0f));
            expected.ResetViewportToDevice();
            const std::vector<std::string> wanted = expected.callTexts();
            ASSERT_GE(std::distance(projection, calls.end()), static_cast<long>(wanted.size()));
            EXPECT_EQ(std::vector<std::string>(projection, projection + wanted.size()), wanted);
        }
        bordered.reset();
        Render::device = &device;
    }
}

TEST_F(ApplicationTest, CloseEventAndAltF4StopTheLoop)
{
    app->framesToRun = 1000;
    app->onUpdate = [&](int frame) {
        if (frame == 3)
            Platform::pushCloseEvent();
    };
    startAndRun();
    EXPECT_EQ(app->updates.size(), 3u);

    app = std::make_unique<TestApplication>(clock);
    app->maxFps = 0;
    app->framesToRun = 1000;
    app->onUpdate = [&](int frame) {
        if (frame == 2)
            Platform::pushKeyEvent("F4", true, false, true);
    };
    startAndRun();
    EXPECT_EQ(app->updates.size(), 2u);
}

} // namespace

namespace {

TEST(FrameTimer, NonPositiveReadingGivesAHundredthAndPinsTheThread)
{
    // A clock that runs backwards; the timer runs on a thread of its own, so that only that thread is
    // pinned.
    class BackwardsClock : public Core::Clock
    {
    public:
        std::int64_t now = 1000000;
        std::int64_t nowTicks() override { return now -= 10; }
        std::int64_t ticksPerSecond() override { return 1000000; }
        void sleepSeconds(double) override {}
    };
    float reading = 0.0f;
    int processorsAfter = 0;
    std::thread worker([&] {
        BackwardsClock clock;
        Core::Timer timer(clock);
        reading = timer.elapsed();
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        processorsAfter = CPU_COUNT(&set);
    });
    worker.join();
    EXPECT_FLOAT_EQ(reading, 0.01f);
    EXPECT_EQ(processorsAfter, 1);
}

TEST(FrameTimer, PausedTimeIsLeftOut)
{
    class StepClock : public Core::Clock
    {
    public:
        std::int64_t now = 0;
        std::int64_t nowTicks() override { return now; }
        std::int64_t ticksPerSecond() override { return 1000; }
        void sleepSeconds(double) override {}
    } clock;
    Core::Timer timer(clock);
    clock.now += 250;
    timer.pause();
    clock.now += 5000;
    timer.resume();
    clock.now += 250;
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.5f);
}

// The pause overlay as it lands on screen: the frame's own drawing (white), then the overlay, read
// back just before the frame is presented (from the debug-information hook).
class OverlayApplication : public Core::Application
{
public:
    OverlayApplication() : Core::Application(nullptr, 0, false, nullptr)
    {
        saveCaches = false;
        screenWidth = 800;
        screenHeight = 600;
        showDebugInfo = true;
    }
    void PreDraw() override
    {
        gl()->Clear(Render::RenderDeviceImpl::CLEAR_TARGET, gltest::colours::WHITE, 1.0f, 0);
    }
    void DrawDebugInfo() override
    {
        const int width = gl()->GetDeviceWidth(), height = gl()->GetDeviceHeight();
        seen = {gl()->ReadPixels(1, 1, 1, 1).at(0), gl()->ReadPixels(width / 2, height / 2, 1, 1).at(0),
                gl()->ReadPixels(width - 2, height - 2, 1, 1).at(0)};
    }
    static Render::RenderDeviceImpl* gl() { return static_cast<Render::RenderDeviceImpl*>(Render::device); }
    std::vector<std::uint32_t> seen;
};

TEST(PauseOverlay, DarkensTheWholeScreenOnlyWhilePausedAfterLoading)
{
    Render::RenderDeviceInterface* savedDevice = Render::device;
    Core::ScreenImpl* savedScreen = Core::screen;
    RecordingScreen emptyScreen;
    Core::screen = &emptyScreen;
    auto gl = std::make_unique<Render::RenderDeviceImpl>();
    Render::device = gl.get();
    {
        OverlayApplication app;
        app.Start(false);
        ASSERT_TRUE(gl->IsInitialised());
        // White under black at alpha 175: 255 * (255 - 175) / 255 = 80 in every channel.
        const std::uint32_t darkened = 0xFF505050u, white = gltest::colours::WHITE;
        struct Case
        {
            bool paused;
            bool loading;
            std::uint32_t expected;
        };
        for (const Case& c : {Case{true, false, darkened}, Case{false, false, white}, Case{true, true, white}})
        {
            SCOPED_TRACE(std::string("paused ") + (c.paused ? "yes" : "no") + ", loading " + (c.loading ? "yes" : "no"));
            app.paused = c.paused;
            app.loading = c.loading;
            app.Draw();
            ASSERT_EQ(app.seen.size(), 3u);
            for (std::uint32_t pixel : app.seen)
            {
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1) << std::hex << pixel;
            }
        }
        // The colour is white again for whatever is drawn next.
        EXPECT_EQ(gl->GetColorARGB(), 0xFFFFFFFFu);
    } // the application's window goes with it, and releases the device

    Render::device = savedDevice;
    Core::screen = savedScreen;
}

// A true 16:9 back buffer (1280 × 720) under the 4:3 logical screen: the screen is drawn in the middle
// 960 pixels, the side bars stay black, and the border pass reaches the bars in logical units (here
// it paints everything left of the logical screen red).
TEST(SideBars, SixteenByNineBackBufferKeepsBarsThatOnlyTheBorderPassDrawsOn)
{
    class BarsApplication : public Core::Application
    {
    public:
        BarsApplication() : Core::Application(nullptr, 0, false, nullptr)
        {
            saveCaches = false;
            screenWidth = 800;
            screenHeight = 600;
            showDebugInfo = true;
        }
        void PreDraw() override { fill(IRect(0, 0, 800, 600), Color(255, 255, 255, 255)); }
        void DrawBorders() override { fill(IRect(-300, -300, 300, 1200), Color(255, 0, 0, 255)); }
        void DrawDebugInfo() override
        {
            for (int x : {0, 80, 159, 160, 640, 1119, 1120, 1279})
                row.push_back(static_cast<Render::RenderDeviceImpl*>(Render::device)->ReadPixels(x, 360, 1, 1).at(0));
        }
        std::vector<std::uint32_t> row;

    private:
        static void fill(const IRect& rect, const Color& colour)
        {
            Render::device->EnableTexturing(false);
            Render::device->SetColor(colour);
            Render::DrawRect(rect);
            Render::device->SetColor(Color(255, 255, 255, 255));
            Render::device->EnableTexturing(true);
        }
    };
    Render::RenderDeviceInterface* savedDevice = Render::device;
    Core::ScreenImpl* savedScreen = Core::screen;
    RecordingScreen emptyScreen;
    Core::screen = &emptyScreen;
    Render::RecordingDevice windowDevice;
    Render::device = &windowDevice; // the application's own window gets this one
    {
        BarsApplication app;
        app.Start(false);
        std::unique_ptr<Platform::NativeWindow> wide;
        std::unique_ptr<Render::RenderDeviceImpl> gl;
        gltest::openDevice(wide, gl, "16:9", 1280, 720, false);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(gl->IsScreenNarrowerThanDevice());
        Render::device = gl.get();
        app.Draw();
        Render::device = &windowDevice;
        using namespace gltest::colours;
        EXPECT_EQ(app.row, (std::vector<std::uint32_t>{RED, RED, RED, WHITE, WHITE, WHITE, BLACK, BLACK}));
        gl.reset();
    }
    Render::device = savedDevice;
    Core::screen = savedScreen;
}

TEST(SingleInstance, SecondHolderOfTheLockFindsTheFirst)
{
    filetest::TempFolder runtime("qd-instance");
    ASSERT_FALSE(runtime.path().empty());
    const std::string folder = runtime.path().string();
    filetest::ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", folder.c_str());
    // Each call opens the lock file anew; flock locks belong to the open file, so within one process
    // the second call meets the first one's lock just as a second process would.
    EXPECT_FALSE(Platform::isAnotherInstanceRunning("Quillmere test"));
    EXPECT_FALSE(Platform::takeRaiseRequest());
    EXPECT_TRUE(Platform::isAnotherInstanceRunning("Quillmere test"));
    // The second start knocked on the first one's socket: one request, taken once.
    EXPECT_TRUE(Platform::takeRaiseRequest());
    EXPECT_FALSE(Platform::takeRaiseRequest());
    EXPECT_EQ(std::filesystem::status(folder + "/Quillmere_test.socket").permissions()
                  & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    EXPECT_FALSE(Platform::isAnotherInstanceRunning("../other/name")); // kept inside the folder
    EXPECT_TRUE(std::filesystem::exists(folder + "/.._other_name.lock"));
    Platform::stopTakingRaiseRequests();  // the first instance's socket goes with its folder
}

} // namespace
