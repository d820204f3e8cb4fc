#pragma once
// A sound test's surroundings: a private working folder with tone files, a fresh sound manager and
// the log captured. finish() closes the audio device, which completes the recording of what was
// played (OpenAL's wave output), and reads it back.
#include "Auvo/Manager.h"
#include "Support/FileTestSupport.h"
#include "Support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace soundtest {

class SoundFixture : public ::testing::Test
{
protected:
    SoundFixture() : log(folder.path() / "log.htm") { manager = std::make_unique<Auvo::Manager>(); }

    // A sample of a tone file (made once per name) added to the manager.
    void addTone(const std::string& id, double frequency, double seconds, int mode, int mix = 2,
                 int volumeMode = Auvo::Manager::Automatic, bool pausable = true)
    {
        const std::string path = "sounds/" + id + ".ogg";
        writeBytes(path, toneOgg(frequency, seconds));
        ASSERT_TRUE(manager->AddSample(id, path, mode, mix, 1.0f, "", volumeMode, 0.0f, pausable));
    }

    // Plays on, as the sound thread does: an update every 100 ms. Each update is given the real
    // time since the last one, so that a busy machine stretches no fade against the recording.
    void run(double seconds)
    {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto now = Clock::now();
            manager->Update(std::chrono::duration<float>(now - lastUpdate).count());
            lastUpdate = now;
        }
    }
    // The first update after a play applies it.
    void start()
    {
        manager->Update(0.1f);
        lastUpdate = started = std::chrono::steady_clock::now();
    }
    // Seconds since start(): where the recording should be now, give or take an update.
    double sinceStart() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    // Stops the sounds, closes the device and reads what was played.
    Wave finish()
    {
        manager->Stop();
        manager->ReleaseAll();
        return readWave(waveFile());
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log;
    std::unique_ptr<Auvo::Manager> manager;
    std::chrono::steady_clock::time_point lastUpdate = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point started = lastUpdate;
};

} // namespace soundtest
