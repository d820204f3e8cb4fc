#pragma once
// The engine's process-wide state that a test may change only for its own time: a listener, added
// by both test programs, fails the test that leaves it otherwise. Tests run in any order (shuffled
// in CI), so a leftover shows up here, at the test that left it, and not as a puzzle in whichever
// test happens to come next.
#include "Auvo/AudioDeviceOpenAL.h"
#include "Auvo/Manager.h"
#include "Core/App/Application.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/TimeMachine.h"
#include "Core/Screens/ScreenImpl.h"
#include "Lua/LuaHost.h"
#include "Render/RenderDeviceInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace globalstate {

// The Lua host installs Lua::DoString itself as the runner: a test's stand-in, or a runner left
// pointing into a test's destroyed fixture, is another target.
inline bool isLuaHostRunner(const Core::TimeMachine::ChunkRunner& runner)
{
    using Runner = void (*)(const std::string&);
    const Runner* target = runner.target<Runner>();
    return target && *target == &Lua::DoString;
}

struct Snapshot
{
    Render::RenderDeviceInterface* device = nullptr;
    Core::ScreenImpl* screen = nullptr;
    Core::Application* application = nullptr;
    std::filesystem::path workingFolder;
    std::size_t liveEffects = 0;
    std::size_t pendingEffects = 0;
    int sources = 0; // -1 while the device is closed
    std::size_t playing = 0;
    std::size_t waitingJobs = 0;
    bool runnerMatchesLua = true;

    static Snapshot take()
    {
        std::error_code ignored;
        Snapshot s;
        s.device = Render::device;
        s.screen = Core::screen;
        s.application = Core::application;
        s.workingFolder = std::filesystem::current_path(ignored);
        s.liveEffects = Core::effectObserver.liveCount();
        s.pendingEffects = Core::effectObserver.pendingCount();
        s.sources = Auvo::AudioDeviceOpenAL::GetSourceCount();
        s.playing = Auvo::Manager::Instance().GetPlayingCount();
        s.waitingJobs = Core::timeMachine.waitingJobCount();
        // The Lua host installs its chunk runner once, when it opens; before that there is none.
        const Core::TimeMachine::ChunkRunner runner = Core::TimeMachine::getChunkRunner();
        s.runnerMatchesLua = Lua::mainState ? isLuaHostRunner(runner) : !runner;
        return s;
    }
};

// Each check compares with what the test found, so that only the test that left something fails,
// not every test after it.
class Check : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { before = Snapshot::take(); }

    // Runs after the fixture is gone, before the result is printed: a failure here is the test's.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const Snapshot after = Snapshot::take();
        EXPECT_EQ(after.device, before.device) << "the render device was not put back";
        EXPECT_EQ(after.screen, before.screen) << "the screen was not put back";
        EXPECT_EQ(after.application, before.application) << "the application was not put back";
        EXPECT_EQ(after.workingFolder, before.workingFolder) << "the working folder was not put back";
        // Effects of destroyed containers go at the observer's next update: a test that made
        // effects updates it once their containers are gone.
        EXPECT_LE(after.liveEffects, before.liveEffects) << "live effects left in the effect observer";
        EXPECT_LE(after.pendingEffects, before.pendingEffects) << "finished effects left in the effect observer";
        // A source left alive keeps the audio device open: the next sound test would play on it.
        EXPECT_LE(after.sources, std::max(before.sources, 0)) << "a sound source left alive";
        EXPECT_LE(after.playing, before.playing) << "the program's sound manager still plays";
        EXPECT_LE(after.waitingJobs, before.waitingJobs) << "delayed jobs left waiting";
        // A test that put its own runner in the host's place puts the host's back.
        EXPECT_TRUE(after.runnerMatchesLua || !before.runnerMatchesLua)
            << "the time machine's chunk runner is not the Lua host's";
    }

    Snapshot before;
};

// Updates the effect observer when it goes, so that the effects of the objects made after it (and
// gone before it) leave the observer with them: a fixture's first member, or a test's first line.
struct EffectsGoWithTheTest
{
    EffectsGoWithTheTest() = default;
    EffectsGoWithTheTest(const EffectsGoWithTheTest&) = delete;
    EffectsGoWithTheTest& operator=(const EffectsGoWithTheTest&) = delete;
    ~EffectsGoWithTheTest() { Core::effectObserver.Update(0.0f); }
};

// Adds the check to the test program (after InitGoogleTest), and keeps the program's sound manager
// still between tests: an application's Start would give it its update thread, which then runs to
// the end of the process and opens the audio device again whenever it finds it closed, while a
// sound test closes it to open its own. A test that plays through that manager updates it itself.
inline void install()
{
    Auvo::Manager::Instance().LeaveUpdatesToCaller();
    ::testing::UnitTest::GetInstance()->listeners().Append(new Check);
}

} // namespace globalstate
