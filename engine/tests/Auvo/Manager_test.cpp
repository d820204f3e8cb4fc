// The sound manager played through the real OpenAL Soft, its mix rendered by the test: what is
// heard, when, and how loud. Time is the rendered sound's, the same on every machine; the checks
// allow for what the measures themselves smear (their windows) and for an update's step.
#include "Auvo/AudioDeviceOpenAL.h"
#include "Auvo/LoopbackRecorder.h"
#include "SoundTestFixture.h"

#include <atomic>
#include <future>

namespace {

using Auvo::Manager;
using soundtest::Wave;

constexpr double kQuiet = 0.002;

class ManagerTest : public soundtest::SoundFixture
{};

TEST_F(ManagerTest, EveryModePlaysTheSampleAndIsSilentAfterStop)
{
    // The tone is 3 s long; stopped after half a second, half a second of it is heard.
    for (int mode : {Manager::DecodeAtPlay, Manager::Stream, Manager::Cache, Manager::MemoryFile})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        manager = std::make_unique<Manager>();
        addTone("tone", 440.0, 3.0, mode);
        const int handle = manager->PlaySample("tone", false);
        ASSERT_GT(handle, 0);
        start(); // the play is applied by the update
        run(0.5);
        const double stopCalled = sinceStart();
        EXPECT_TRUE(manager->StopSample(handle));
        EXPECT_FALSE(manager->IsSamplePlaying(handle));
        run(0.4);
        const Wave wave = finish();
        ASSERT_EQ(wave.rate, 44100);
        ASSERT_EQ(wave.channels, 2);
        const double onset = soundtest::firstSoundAfter(wave, 0.0, 0.01);
        ASSERT_GE(onset, 0.0) << "nothing was heard";
        EXPECT_GT(soundtest::toneLevel(wave, 440.0, onset + 0.05, onset + 0.35), 0.15);
        EXPECT_LT(soundtest::toneLevel(wave, 1000.0, onset + 0.05, onset + 0.35), 0.01);
        const double end = soundtest::firstQuietAfter(wave, onset, kQuiet);
        ASSERT_GT(end, 0.0);
        EXPECT_NEAR(end - onset, stopCalled, 0.02) << "stopped when asked, half a second in";
        EXPECT_LT(soundtest::firstSoundAfter(wave, end, kQuiet), 0.0) << "silence after stop";
    }
}

TEST_F(ManagerTest, AFadeMovesTheVolumeLinearlyAndEndsAtItsTarget)
{
    addTone("tone", 440.0, 4.0, Manager::Cache);
    const int handle = manager->PlaySample("tone", true);
    start();
    run(0.3);
    const double fadeCalled = sinceStart();
    ASSERT_TRUE(manager->FadeSample(handle, 1.0f, 0.5f));
    run(1.5);
    // A fade to 0.5 ends there and the sound plays on.
    EXPECT_TRUE(manager->IsSamplePlaying(handle));
    EXPECT_FLOAT_EQ(manager->GetSampleVolume(handle), 0.5f);
    const Wave wave = finish();

    const double onset = soundtest::firstSoundAfter(wave, 0.0, 0.01);
    ASSERT_GE(onset, 0.0);
    const double full = soundtest::toneLevel(wave, 440.0, onset + 0.05, onset + 0.25);
    ASSERT_GT(full, 0.1);
    // The first update of the fade lowers the volume by a tenth of the way: the ramp began one
    // update (100 ms) before that step shows.
    const double firstStep = soundtest::firstToneDropAfter(wave, 440.0, onset + 0.05, full, 0.98);
    ASSERT_GT(firstStep, 0.0);
    const double fadeStart = firstStep - 0.1;
    EXPECT_NEAR(fadeStart - onset, fadeCalled, 0.15);
    auto at = [&](double t) { return soundtest::toneLevel(wave, 440.0, fadeStart + t - 0.04, fadeStart + t + 0.04) / full; };
    EXPECT_NEAR(at(0.25), 0.875, 0.07);
    EXPECT_NEAR(at(0.5), 0.75, 0.07);
    EXPECT_NEAR(at(0.75), 0.625, 0.07);
    EXPECT_NEAR(at(1.3), 0.5, 0.04);
    for (double t = 0.1; t < 1.0; t += 0.1)
        EXPECT_LE(at(t + 0.1), at(t) + 0.02) << "the fade only goes down, at " << t;
}

TEST_F(ManagerTest, ChangeTrackFadesTheOldTrackOutThenTheNewOneIn)
{
    addTone("first", 300.0, 1.0, Manager::Cache);
    addTone("second", 800.0, 1.0, Manager::Cache);
    ASSERT_TRUE(manager->PlayTrack("first", true, 1.0f));
    const int firstHandle = manager->GetTrackHandle();
    start();
    run(0.5);
    const double changeCalled = sinceStart();
    manager->ChangeTrack("second", 2.0f);
    run(3.0);
    // The old track is gone; the new one is the track, looping (its file is one second long).
    EXPECT_FALSE(manager->IsSamplePlaying(firstHandle));
    const int secondHandle = manager->GetTrackHandle();
    EXPECT_GT(secondHandle, firstHandle);
    EXPECT_TRUE(manager->IsSamplePlaying(secondHandle));
    const Wave wave = finish();

    const double onset = soundtest::firstSoundAfter(wave, 0.0, 0.01);
    ASSERT_GE(onset, 0.0);
    const double before = soundtest::toneLevel(wave, 300.0, onset + 0.05, onset + 0.4);
    const double firstStep = soundtest::firstToneDropAfter(wave, 300.0, onset + 0.05, before, 0.98);
    ASSERT_GT(firstStep, 0.0);
    const double change = firstStep - 0.1; // the first update after the change took a tenth off
    EXPECT_NEAR(change - onset, changeCalled, 0.15);
    auto first = [&](double from, double to) { return soundtest::toneLevel(wave, 300.0, change + from, change + to); };
    auto second = [&](double from, double to) { return soundtest::toneLevel(wave, 800.0, change + from, change + to); };
    const double firstFull = first(-0.35, -0.05);
    const double secondFull = second(2.3, 2.9);
    ASSERT_GT(firstFull, 0.1);
    ASSERT_GT(secondFull, 0.1);
    EXPECT_NEAR(first(0.45, 0.55) / firstFull, 0.5, 0.12) << "the old track halfway out";
    EXPECT_LT(first(1.2, 1.5) / firstFull, 0.05) << "the old track gone after 1 s";
    EXPECT_LT(second(0.0, 0.85) / secondFull, 0.05) << "the new track waits 1 s";
    EXPECT_NEAR(second(1.45, 1.55) / secondFull, 0.5, 0.12) << "the new track halfway in";
}

TEST_F(ManagerTest, ALoopingStreamWrapsWithoutAGap)
{
    // Half a second of tone, streamed: four passes in two seconds, with no silent stretch between.
    addTone("loop", 440.0, 0.5, Manager::Stream);
    const int handle = manager->PlaySample("loop", true);
    start();
    run(2.0);
    EXPECT_TRUE(manager->IsSamplePlaying(handle));
    const Wave wave = finish();
    const double onset = soundtest::firstSoundAfter(wave, 0.0, 0.01);
    ASSERT_GE(onset, 0.0);
    const double steady = soundtest::level(wave, onset + 0.1, onset + 0.4);
    ASSERT_GT(steady, 0.1);
    for (double t = onset + 0.02; t < onset + 1.9; t += 0.005)
        ASSERT_GT(soundtest::level(wave, t, t + 0.01), 0.3 * steady) << "a gap at " << t - onset << " s";
}

TEST_F(ManagerTest, AStreamThatDoesNotLoopEndsWhenItsQueueHasPlayed)
{
    addTone("once", 440.0, 0.5, Manager::Stream);
    const int handle = manager->PlaySample("once", false);
    int calls = 0;
    manager->SetSampleFinishCallback(handle, [&calls](void*) { ++calls; }, nullptr);
    start();
    run(0.3);
    EXPECT_TRUE(manager->IsSamplePlaying(handle));
    run(0.6);
    EXPECT_FALSE(manager->IsSamplePlaying(handle));
    EXPECT_EQ(calls, 1);
}

TEST_F(ManagerTest, HandlesCountUpAndMixLimitsInstances)
{
    addTone("two", 440.0, 2.0, Manager::Cache, 2);
    addTone("one", 440.0, 2.0, Manager::Cache, 0);
    const int a = manager->PlaySample("two", false);
    const int b = manager->PlaySample("two", false);
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(manager->PlaySample("two", false), -1) << "mix 2: a third instance is refused";
    EXPECT_TRUE(manager->StopSample(a));
    EXPECT_FALSE(manager->StopSample(a));
    const int c = manager->PlaySample("two", false);
    EXPECT_EQ(c, b + 1) << "handles are never reused";

    // Mix 0: the first play goes through, no later one, not even after it ended.
    const int only = manager->PlaySample("one", false);
    EXPECT_EQ(only, c + 1);
    EXPECT_EQ(manager->PlaySample("one", false), -1);
    manager->StopSample(only);
    EXPECT_EQ(manager->PlaySample("one", false), -1);

    EXPECT_EQ(manager->PlaySample("nothing", false), -1);
    EXPECT_EQ(log.count("Sample not found: nothing"), 1u);
    EXPECT_EQ(manager->PlaySample("two", false), -1) << "two still play";
    manager->Stop();
    EXPECT_GT(manager->PlaySample("two", false), c + 1);
}

TEST_F(ManagerTest, AFadeToZeroEndsTheSoundAndRunsItsCallbackOnceOutsideTheLock)
{
    addTone("tone", 440.0, 3.0, Manager::Cache);
    const int handle = manager->PlaySample("tone", true);
    std::atomic<int> calls{0};
    std::atomic<bool> lockWasFree{false};
    std::atomic<bool> onUpdateThread{false};
    std::atomic<bool> callbackDone{false};
    const std::thread::id testThread = std::this_thread::get_id();
    manager->SetSampleFinishCallback(
        handle,
        [&](void* value) {
            ++calls;
            onUpdateThread = std::this_thread::get_id() != testThread && value == &calls;
            // Another thread gets the manager at once: this callback doesn't hold its lock.
            auto other = std::async(std::launch::async, [&] { return manager->IsSamplePlaying(handle); });
            lockWasFree = other.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            other.wait();
            callbackDone = true;
        },
        &calls);
    manager->StartUpdateThread();
    ASSERT_TRUE(manager->FadeSample(handle, 0.3f, 0.0f));
    ASSERT_TRUE(soundtest::waitFor([&] { return callbackDone.load(); })) << "the fade never ended the sound";
    // Later updates (here and on the thread) must not call it again.
    for (int i = 0; i < 5; ++i)
        manager->Update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lockWasFree);
    EXPECT_TRUE(onUpdateThread);
    EXPECT_FALSE(manager->IsSamplePlaying(handle));
    EXPECT_EQ(manager->GetPlayingCount(), 0u);
}

TEST_F(ManagerTest, PauseHoldsPausableSoundsAndResumeReleasesThem)
{
    // Paused, a sound keeps its place: the recording holds a silent stretch, then the rest.
    addTone("music", 440.0, 3.0, Manager::Cache, 2, Manager::MusicVolume, true);
    const int paused = manager->PlaySample("music", false);
    start();
    run(0.3);
    const double pauseCalled = sinceStart();
    manager->SetPauseSample(paused, true);
    run(0.5);
    EXPECT_TRUE(manager->IsSamplePaused(paused));
    const double resumeCalled = sinceStart();
    manager->SetPauseSample(paused, false);
    run(0.3);
    EXPECT_TRUE(manager->IsSamplePlaying(paused));
    const Wave wave = finish();
    const double onset = soundtest::firstSoundAfter(wave, 0.0, 0.01);
    ASSERT_GE(onset, 0.0);
    const double pausedAt = soundtest::firstQuietAfter(wave, onset, kQuiet);
    ASSERT_GT(pausedAt, 0.0);
    const double resumedAt = soundtest::firstSoundAfter(wave, pausedAt, 0.01);
    ASSERT_GT(resumedAt, 0.0) << "never resumed";
    // Requests take effect at the next update: within 100 ms (and a little scheduling).
    EXPECT_NEAR(pausedAt - onset, pauseCalled + 0.05, 0.1);
    EXPECT_NEAR(resumedAt - pausedAt, resumeCalled - pauseCalled, 0.1);
    EXPECT_GT(soundtest::level(wave, resumedAt + 0.05, resumedAt + 0.2), 0.05);

    // The game's pause holds pausable sounds only, and its end resumes them all.
    manager = std::make_unique<Manager>();
    addTone("music", 440.0, 3.0, Manager::Cache, 2, Manager::MusicVolume, true);
    addTone("menu", 660.0, 3.0, Manager::Cache, 2, Manager::SoundVolume, false);
    const int music = manager->PlaySample("music", false);
    const int menu = manager->PlaySample("menu", false);
    manager->Update(0.1f);
    EXPECT_TRUE(manager->SetPauseSample(music, true));
    manager->SetPause(true);
    manager->Update(0.1f);
    EXPECT_TRUE(manager->IsSamplePaused(music));
    EXPECT_FALSE(manager->IsSamplePaused(menu)) << "not pausable";
    manager->SetPause(false);
    manager->Update(0.1f);
    EXPECT_FALSE(manager->IsSamplePaused(music)) << "resumed, also after its own pause";
    EXPECT_FALSE(manager->SetPauseSample(12345, true));
}

TEST_F(ManagerTest, CategoryVolumesScaleTheirSoundsOnly)
{
    addTone("music", 440.0, 2.0, Manager::Cache, 2, Manager::MusicVolume);
    addTone("click", 660.0, 2.0, Manager::Cache, 2, Manager::SoundVolume);
    manager->SetMusicVolume(50.0f); // set before any sound plays: applies to later ones
    const int music = manager->PlaySample("music", false);
    const int click = manager->PlaySample("click", false);
    start();
    run(0.4);
    manager->SetSoundVolume(25.0f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 25.0f);
    run(0.4);
    EXPECT_FLOAT_EQ(manager->GetSampleVolume(music), 1.0f) << "the sound's own volume, without its category";
    EXPECT_TRUE(manager->IsSamplePlaying(click));
    const Wave wave = finish();
    const double onset = soundtest::firstSoundAfter(wave, 0.0, 0.01);
    ASSERT_GE(onset, 0.0);
    const double end = soundtest::lastSound(wave, kQuiet);
    ASSERT_GT(end, onset + 0.6);
    const double music1 = soundtest::toneLevel(wave, 440.0, onset + 0.05, onset + 0.3);
    const double click1 = soundtest::toneLevel(wave, 660.0, onset + 0.05, onset + 0.3);
    const double music2 = soundtest::toneLevel(wave, 440.0, end - 0.3, end - 0.05);
    const double click2 = soundtest::toneLevel(wave, 660.0, end - 0.3, end - 0.05);
    EXPECT_NEAR(music1 / click1, 0.5, 0.05);
    EXPECT_NEAR(music2 / music1, 1.0, 0.05);
    EXPECT_NEAR(click2 / click1, 0.25, 0.04);
}

TEST_F(ManagerTest, WithoutADeviceEveryCallFailsQuietlyAndTheProblemIsLoggedOnce)
{
    manager.reset();
    Auvo::AudioDeviceOpenAL::Shutdown();
    Auvo::AudioDeviceOpenAL::UseLoopback(0); // a real device, by a name that none has
    Auvo::AudioDeviceOpenAL::SetDeviceName("no such device");
    {
        Manager lonely;
        EXPECT_FALSE(lonely.AddSample("tone", "tone.ogg", 0, 2, 1.0f, "", 0, 0.0f, true));
        EXPECT_EQ(lonely.PlaySample("tone", false), -1);
        EXPECT_FALSE(lonely.PlayTrack("tone", true, 1.0f));
        EXPECT_FALSE(lonely.FadeInTrack("tone", 1.0f, true));
        EXPECT_FALSE(lonely.FadeSample(1, 1.0f, 0.0f));
        EXPECT_FALSE(lonely.StopSample(1));
        EXPECT_FALSE(lonely.SetPauseSample(1, true));
        EXPECT_FALSE(lonely.SetSampleVolume(1, 0.5f));
        EXPECT_EQ(lonely.GetSampleVolume(1), 0.0f);
        EXPECT_EQ(lonely.GetTrackHandle(), -1);
        lonely.SetPause(true);
        lonely.ChangeTrack("tone", 2.0f);
        lonely.UploadGroup("");
        lonely.SetSoundVolume(40.0f);
        EXPECT_FLOAT_EQ(lonely.GetSoundVolume(), 40.0f) << "volumes are kept for later";
        lonely.StartUpdateThread();
        lonely.Update(0.5f);
    }
    Auvo::AudioDeviceOpenAL::SetDeviceName("");
    EXPECT_EQ(log.count("AudioDevice is not ok"), 1u);
}

TEST_F(ManagerTest, BrokenSoundFilesAreRefusedWithALogLine)
{
    soundtest::writeBytes("sounds/text.ogg", std::vector<unsigned char>(5000, 'x'));
    std::vector<unsigned char> cut = soundtest::toneOgg(440.0, 8.0);
    const std::vector<std::size_t> pages = soundtest::pageOffsets(cut);
    ASSERT_GE(pages.size(), 4u);
    cut.resize(pages[2] + (cut.size() - pages[2]) / 2); // after the headers, inside a page
    soundtest::writeBytes("sounds/cut.ogg", cut);

    EXPECT_FALSE(manager->AddSample("cached", "sounds/text.ogg", Manager::Cache, 2, 1.0f, "", 0, 0.0f, true));
    EXPECT_FALSE(manager->AddSample("missing", "sounds/missing.ogg", Manager::Cache, 2, 1.0f, "", 0, 0.0f, true));
    // A cached sample that cannot be decoded is dropped, once, with its file named.
    EXPECT_EQ(log.count("cannot load \"sounds/text.ogg\""), 1u);
    EXPECT_EQ(log.count("cannot load \"sounds/missing.ogg\""), 1u);
    for (int mode : {Manager::DecodeAtPlay, Manager::Stream, Manager::MemoryFile})
    {
        const std::string id = "text" + std::to_string(mode);
        ASSERT_TRUE(manager->AddSample(id, "sounds/text.ogg", mode, 2, 1.0f, "", 0, 0.0f, true));
        EXPECT_EQ(manager->PlaySample(id, false), -1);
        EXPECT_EQ(log.count("Can't load sample: " + id), 1u);
    }
    ASSERT_TRUE(manager->AddSample("grouped", "sounds/text.ogg", Manager::Cache, 2, 1.0f, "Level", 0, 0.0f, true));
    manager->UploadGroup("Level");
    EXPECT_EQ(log.count("cannot load \"sounds/text.ogg\""), 2u);
    manager->UploadSample("unknown");
    EXPECT_EQ(log.count("Sound resource with id unknown not found."), 1u);

    // A stream that ends in the middle of a page plays what there is and ends.
    ASSERT_TRUE(manager->AddSample("cut", "sounds/cut.ogg", Manager::Stream, 2, 1.0f, "", 0, 0.0f, true));
    const int handle = manager->PlaySample("cut", true);
    ASSERT_GT(handle, 0);
    start();
    run(0.3);
    EXPECT_TRUE(manager->IsSamplePlaying(handle));
    EXPECT_TRUE(manager->StopSample(handle));
}

TEST_F(ManagerTest, GroupsUploadAndReleaseCachedSamples)
{
    soundtest::writeBytes("sounds/tone.ogg", soundtest::toneOgg(440.0, 0.5));
    ASSERT_TRUE(manager->AddSample("tone", "sounds/tone.ogg", Manager::Cache, 2, 1.0f, "Level", 0, 0.0f, true));
    ASSERT_TRUE(manager->AddSample("stream", "sounds/tone.ogg", Manager::Stream, 2, 1.0f, "Level", 0, 0.0f, true));
    const std::uint64_t before = Auvo::AudioDeviceOpenAL::GetBufferBytes();
    // Before the upload a cached sample is decoded at play time.
    const int early = manager->PlaySample("tone", false);
    EXPECT_GT(early, 0);
    manager->StopSample(early);
    manager->UploadGroup("Level");
    EXPECT_EQ(Auvo::AudioDeviceOpenAL::GetBufferBytes(), before + 44100u * 2 / 2);
    EXPECT_GT(manager->GetMemoryUsageKB(), 40);
    EXPECT_GT(manager->PlaySample("stream", false), 0) << "plays its prepared decoder";
    manager->ReleaseGroup("Level");
    EXPECT_EQ(Auvo::AudioDeviceOpenAL::GetBufferBytes(), before);
    EXPECT_GT(manager->PlaySample("tone", false), 0);
}

TEST_F(ManagerTest, AFinishCallbackCannotStartASoundWhileStopRuns)
{
    addTone("loop", 440.0, 0.5, Manager::Cache);
    const int handle = manager->PlaySample("loop", true);
    ASSERT_GT(handle, 0);
    int restarted = 0;
    manager->SetSampleFinishCallback(handle, [&](void*) { restarted = manager->PlaySample("loop", true); }, nullptr);
    manager->Stop();
    EXPECT_EQ(restarted, -1);
    EXPECT_EQ(manager->GetPlayingCount(), 0u);
    EXPECT_EQ(log.count("Sample loop not started: the sounds are being stopped"), 1u);
    // Once stopped, sounds play again.
    EXPECT_GT(manager->PlaySample("loop", false), 0);
}

TEST_F(ManagerTest, ReleaseWithSoundsPlayingStopsAndJoinsTheThread)
{
    addTone("loop", 440.0, 0.5, Manager::Stream);
    addTone("cached", 660.0, 0.5, Manager::Cache);
    int finished = 0;
    for (const char* id : {"loop", "cached"})
    {
        const int handle = manager->PlaySample(id, true);
        ASSERT_GT(handle, 0);
        manager->SetSampleFinishCallback(handle, [&finished](void*) { ++finished; }, nullptr);
    }
    // Release comes while the thread works on the sounds: once it has queued the stream's next
    // block.
    const std::uint64_t queued = Auvo::AudioDeviceOpenAL::GetBufferBytes();
    manager->StartUpdateThread();
    ASSERT_TRUE(soundtest::waitFor([&] { return Auvo::AudioDeviceOpenAL::GetBufferBytes() > queued; }));
    manager.reset(); // stops every sound, then joins the thread and closes the device
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Auvo::AudioDeviceOpenAL::GetSourceCount(), -1) << "the device was closed";
}

using Auvo::LoopbackRecorder;

// A run's sound recorded by frame time: the manager and the loopback mix advance together by each
// step, and the WAV file is whole at every moment, however slow the frames come.
class LoopbackRecorderTest : public soundtest::SoundFixture
{
protected:
    std::filesystem::path wavePath() const { return folder.path() / "game.wav"; }
};

TEST_F(LoopbackRecorderTest, EachStepAddsItsTimeOfSoundAndTheFileIsWholeMeanwhile)
{
    LoopbackRecorder recorder(*manager, wavePath().string());
    ASSERT_TRUE(recorder.IsRecording());
    addTone("tone", 440.0, 0.5, Manager::Cache);
    ASSERT_GT(manager->PlaySample("tone", false), 0);
    manager->StartUpdateThread(); // starts nothing: the steps are the only updates
    for (int frame = 0; frame < 30; ++frame)
        recorder.Advance(1.0 / 60.0);
    // Half a second of frames, readable while the recording goes on.
    const soundtest::Wave half = soundtest::readWave(wavePath());
    EXPECT_EQ(half.channels, 2);
    EXPECT_EQ(half.rate, 44100);
    EXPECT_EQ(half.samples.size(), 2u * 22050);
    for (int frame = 0; frame < 30; ++frame)
        recorder.Advance(1.0 / 60.0);
    const soundtest::Wave wave = soundtest::readWave(wavePath());
    ASSERT_EQ(wave.samples.size(), 2u * 44100) << "sixty frames of 1/60 s: one second, to the sample";

    // The first step's update applies the play: the whole tone from the start, then silence.
    const double onset = soundtest::firstSoundAfter(wave, 0.0, 0.01);
    EXPECT_LE(onset, 1.0 / 60.0);
    EXPECT_NEAR(soundtest::lastSound(wave, 0.002) - onset, 0.5, 0.015);
    EXPECT_GT(soundtest::toneLevel(wave, 440.0, onset + 0.05, onset + 0.45), 0.15);
    EXPECT_LT(soundtest::level(wave, onset + 0.52, 1.0), 0.002);
}

// Two sounds played 45 frames apart start 45/60 s apart in the recording, to a frame: each step
// is an update of its own, not a share of the thread's 100 ms period (which would move each start
// to the next sixth or seventh frame).
TEST_F(LoopbackRecorderTest, SoundsPlayedFramesApartAreRecordedAsFarApart)
{
    LoopbackRecorder recorder(*manager, wavePath().string());
    ASSERT_TRUE(recorder.IsRecording());
    addTone("tone", 440.0, 0.2, Manager::Cache);
    const auto advanceFrames = [&recorder](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            recorder.Advance(1.0 / 60.0);
    };
    advanceFrames(10);
    ASSERT_GT(manager->PlaySample("tone", false), 0);
    advanceFrames(45);
    ASSERT_GT(manager->PlaySample("tone", false), 0);
    advanceFrames(30);
    const Wave wave = soundtest::readWave(wavePath());
    const double first = soundtest::firstSoundAfter(wave, 0.0, 0.01);
    const double second = soundtest::firstSoundAfter(wave, first + 0.3, 0.01);
    EXPECT_NEAR(first, 10.0 / 60.0, 1.0 / 60.0);
    EXPECT_NEAR(second - first, 45.0 / 60.0, 1.0 / 60.0);
}

TEST_F(LoopbackRecorderTest, AFileThatCannotBeWrittenLeavesTheRealDevice)
{
    manager.reset();
    Auvo::AudioDeviceOpenAL::UseLoopback(0);
    manager = std::make_unique<Manager>();
    LoopbackRecorder recorder(*manager, (folder.path() / "no such folder" / "game.wav").string());
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(log.count("Can't write the sound file"), 1u);
    recorder.Advance(0.5);
    ASSERT_TRUE(Auvo::AudioDeviceOpenAL::IsDeviceOk());
    EXPECT_FALSE(Auvo::AudioDeviceOpenAL::IsLoopbackOpen());
}

} // namespace
