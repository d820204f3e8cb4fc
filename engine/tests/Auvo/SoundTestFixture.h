#pragma once
// A sound test's surroundings: a private working folder with tone files, a fresh sound manager and
// the log captured. The audio device is OpenAL Soft's loopback device, so time is what the test
// renders: run() advances the manager and the mix together, 100 ms at a time, and finish() gives
// the samples rendered so far. A test's timing is then exact on any machine, however busy.
//
// Tests of the manager's own update thread still run on wall time; they wait for what they look
// for within one generous limit (waitFor), never for a fixed time.
#include "Auvo/AudioDeviceOpenAL.h"
#include "Auvo/Manager.h"
#include "Support/FileTestSupport.h"
#include "Support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace soundtest {

constexpr int kRenderRate = 44100;

// Seconds of the loopback device's mix, appended to wave (stereo, kRenderRate).
inline void render(Wave& wave, double seconds)
{
    const auto frames = static_cast<std::size_t>(std::lround(seconds * kRenderRate));
    const std::size_t at = wave.samples.size();
    wave.samples.resize(at + 2 * frames);
    Auvo::AudioDeviceOpenAL::RenderLoopback(wave.samples.data() + at, static_cast<int>(frames));
}

// Polls until the condition holds or a generous limit has passed (a loaded machine may be slow,
// never this slow); the condition's last value.
inline bool waitFor(const std::function<bool()>& condition, double limitSeconds = 60.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The loopback device for the tests of one fixture, the real (wave) device again after them.
class LoopbackDevice
{
public:
    LoopbackDevice()
    {
        Auvo::AudioDeviceOpenAL::Shutdown(); // a device another test left open, unused
        // A source still alive keeps that device open, and the test would play on it, not here.
        EXPECT_LE(Auvo::AudioDeviceOpenAL::GetSourceCount(), 0) << "a sound source another test left is alive";
        Auvo::AudioDeviceOpenAL::UseLoopback(kRenderRate);
    }
    ~LoopbackDevice()
    {
        Auvo::AudioDeviceOpenAL::Shutdown();
        Auvo::AudioDeviceOpenAL::UseLoopback(0);
    }
};

class SoundFixture : public ::testing::Test
{
protected:
    SoundFixture() : log(folder.path() / "log.htm") { manager = std::make_unique<Auvo::Manager>(); }
    ~SoundFixture() override { manager.reset(); }

    // A sample of a tone file (made once per name) added to the manager.
    void addTone(const std::string& id, double frequency, double seconds, int mode, int mix = 2,
                 int volumeMode = Auvo::Manager::Automatic, bool pausable = true)
    {
        const std::string path = "sounds/" + id + ".ogg";
        writeBytes(path, toneOgg(frequency, seconds));
        ASSERT_TRUE(manager->AddSample(id, path, mode, mix, 1.0f, "", volumeMode, 0.0f, pausable));
    }

    // Plays on, as the sound thread does: every 100 ms of sound, an update of 100 ms.
    void run(double seconds)
    {
        for (int step = 0; step < std::lround(seconds / kStep); ++step)
        {
            renderFor(kStep);
            manager->Update(static_cast<float>(kStep));
        }
    }
    // Mixes sound without updating the manager (for tests that update it themselves).
    void renderFor(double seconds) { render(recording, seconds); }
    // The first update after a play applies it.
    void start()
    {
        manager->Update(static_cast<float>(kStep));
        started = recording.seconds();
    }
    // Seconds of sound since start(): where the recording is now.
    double sinceStart() const { return recording.seconds() - started; }

    // Stops the sounds, closes the device and gives what was played; a later recording starts
    // afresh.
    Wave finish()
    {
        manager->Stop();
        manager->ReleaseAll();
        Wave played = std::move(recording);
        recording = Wave{2, kRenderRate, {}};
        return played;
    }

    static constexpr double kStep = 0.1;
    LoopbackDevice device;
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log;
    std::unique_ptr<Auvo::Manager> manager;
    Wave recording{2, kRenderRate, {}};
    double started = 0.0;
};

} // namespace soundtest
