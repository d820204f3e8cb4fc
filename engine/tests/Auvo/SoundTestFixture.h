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

    // Plays on, as the sound thread does: an update every 100 ms.
    void run(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            manager->Update(0.1f);
        }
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
};

} // namespace soundtest
