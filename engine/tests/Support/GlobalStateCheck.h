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

#include <filesystem>
#include <string>
#include <system_error>

namespace globalstate {

struct Snapshot
{
    Render::RenderDeviceInterface* device = nullptr;
    Core::ScreenImpl* screen = nullptr;
    Core::Application* application = nullptr;
    std::filesystem::path workingFolder;

    static Snapshot take()
    {
        std::error_code ignored;
        return {Render::device, Core::screen, Core::application, std::filesystem::current_path(ignored)};
    }
};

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
        // effects updates it once they are gone.
        EXPECT_EQ(Core::effectObserver.liveCount(), 0u) << "live effects left in the effect observer";
        EXPECT_EQ(Core::effectObserver.pendingCount(), 0u) << "finished effects left in the effect observer";
        // A source left alive keeps the audio device open: the next sound test would play on it.
        EXPECT_LE(Auvo::AudioDeviceOpenAL::GetSourceCount(), 0) << "a sound source left alive";
        EXPECT_EQ(Auvo::Manager::Instance().GetPlayingCount(), 0u) << "the program's sound manager still plays";
        EXPECT_EQ(Core::timeMachine.waitingJobCount(), 0u) << "delayed jobs left waiting";
        // The Lua host installs its chunk runner once, when it opens; a test that put its own in
        // its place puts the host's back.
        EXPECT_EQ(bool(Core::TimeMachine::getChunkRunner()), Lua::mainState != nullptr)
            << "the time machine's chunk runner does not match the Lua host";
    }

    Snapshot before;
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
