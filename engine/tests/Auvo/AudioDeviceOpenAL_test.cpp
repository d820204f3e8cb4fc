// The OpenAL layer on the real OpenAL Soft (its loopback device, so that sound plays exactly as
// long as the test renders it): requests applied at update, played buffers recycled, refused
// deletions retried, pan positions, a shutdown that waits for sources, and the rendered mix.
#include "Auvo/AudioDeviceOpenAL.h"
#include "SoundTestFixture.h"

#include <AL/al.h>
#include <gtest/gtest.h>


namespace {

using Auvo::AudioDeviceOpenAL;

// Each test runs against a fresh loopback device, and playback moves on only while wait() or a
// render call pulls sound from it. The destructor's body calls Shutdown before the members are
// destroyed, so the loopback object is still there when the device closes. A test's own sources
// are locals and are gone by then, which matters because Shutdown leaves the device open while a
// source lives.
class AudioDeviceTest : public ::testing::Test
{
protected:
    // A fifth of a second of mono at 44100 Hz is 8820 samples. The waits and byte counts below are
    // chosen around that length.
    AudioDeviceTest() : pcm(oggencode::sineTone(440.0, 0.2, 44100, 1, 0.5)) {}
    ~AudioDeviceTest() override { AudioDeviceOpenAL::Shutdown(); }

    // Two bytes per 16-bit sample: 8820 samples give 17640 bytes.
    std::size_t bytes() const { return pcm.size() * 2; }
    // Plays on for this long: the mix is rendered (and dropped).
    static void wait(int milliseconds)
    {
        soundtest::Wave ignored;
        soundtest::render(ignored, milliseconds / 1000.0);
    }
    static int sampleOffset(const AudioDeviceOpenAL& source)
    {
        // OpenAL leaves the variable alone when a query fails, so it starts at 0 and a failure
        // reads as no progress.
        ALint offset = 0;
        alGetSourcei(source.GetSourceName(), AL_SAMPLE_OFFSET, &offset);
        return offset;
    }

    soundtest::LoopbackDevice loopback;
    std::vector<std::int16_t> pcm;
};

TEST_F(AudioDeviceTest, RequestsTakeEffectAtUpdateAndPlayDoesNotRestart)
{
    ASSERT_TRUE(AudioDeviceOpenAL::IsDeviceOk());
    const unsigned buffer = AudioDeviceOpenAL::CreateBuffer(1, 44100, 16, pcm.data(), bytes());
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), bytes());
    {
        std::unique_ptr<AudioDeviceOpenAL> source = AudioDeviceOpenAL::CreateStaticSource(buffer, false);
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->IsPlaying());
        source->RequestPlay();
        EXPECT_TRUE(source->IsPlaying()) << "a pending play counts";
        source->Update();
        // 80 ms is well inside the 200 ms tone, so the source is still playing when the second
        // play request arrives.
        wait(80);
        const int before = sampleOffset(*source);
        EXPECT_GT(before, 0);
        source->RequestPlay();
        source->Update();
        // Nothing is rendered between the two readings, so a restart would show as an offset back
        // at 0.
        EXPECT_GE(sampleOffset(*source), before) << "a playing source is not restarted";

        // Played out, the static buffer is unqueued by the next update: then the source is stopped.
        wait(250);
        // 80 + 250 ms is past the tone's 200 ms. IsPlaying turns false without an update, while
        // IsStopped needs the update that unqueues the buffer.
        EXPECT_FALSE(source->IsPlaying());
        source->Update();
        EXPECT_TRUE(source->IsStopped());
    }
    AudioDeviceOpenAL::DeleteBuffer(buffer);
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), 0u);
}

TEST_F(AudioDeviceTest, QueuedBuffersAreRecycledAndOneStaysUntilTheNextUpdate)
{
    std::unique_ptr<AudioDeviceOpenAL> source = AudioDeviceOpenAL::CreateQueuedSource(1, 44100, 16, pcm.data(), bytes(), false);
    ASSERT_TRUE(source);
    // The source was created with one buffer; these four make five, one second of sound in all.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(source->QueueBuffer(pcm.data(), bytes()));
    EXPECT_EQ(source->QueueLevel(), 1); // five buffers / 4
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), 5 * bytes());
    source->RequestPlay();
    source->Update();
    // 1.2 s outlasts the five buffers, so all are played before the next update, which frees four
    // of them.
    wait(1200);
    source->Update();
    EXPECT_FALSE(source->IsStopped()) << "one played buffer stays queued";
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), bytes());
    source->Update();
    EXPECT_TRUE(source->IsStopped());
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), 0u);
}

TEST_F(AudioDeviceTest, ABufferStillQueuedIsDeletedLater)
{
    const unsigned buffer = AudioDeviceOpenAL::CreateBuffer(1, 44100, 16, pcm.data(), bytes());
    std::unique_ptr<AudioDeviceOpenAL> source = AudioDeviceOpenAL::CreateStaticSource(buffer, true);
    ASSERT_TRUE(source);
    // Captures what the refused deletion prints to stderr; the text is dropped, and only the
    // deferred count is checked.
    testing::internal::CaptureStderr();
    AudioDeviceOpenAL::DeleteBuffer(buffer);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(AudioDeviceOpenAL::GetDeferredDeleteCount(), 1u);
    AudioDeviceOpenAL::RetryDeferredDeletes(0.1f);
    EXPECT_EQ(AudioDeviceOpenAL::GetDeferredDeleteCount(), 1u) << "still held by the source";
    // Destroying the source lets go of the buffer, so the next retry can delete it.
    source.reset();
    AudioDeviceOpenAL::RetryDeferredDeletes(0.1f);
    EXPECT_EQ(AudioDeviceOpenAL::GetDeferredDeleteCount(), 0u);
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), 0u);
}

TEST_F(AudioDeviceTest, PanPlacesTheSourceOnACircle)
{
    std::unique_ptr<AudioDeviceOpenAL> source = AudioDeviceOpenAL::CreateQueuedSource(1, 44100, 16, nullptr, 0, false);
    ASSERT_TRUE(source);
    // The expected points follow x = sin(pan * 90°) and z = cos(pan * 90°): pan -0.5 is -45°,
    // giving -0.7071 and 0.7071.
    const struct
    {
        float pan, x, z;
    } cases[] = {{0.0f, 0.0f, 1.0f}, {-0.5f, -0.7071f, 0.7071f}, {1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        source->SetPan(c.pan);
        // Starts at 9, which no case expects, so a query that writes nothing fails the checks.
        ALfloat position[3] = {9, 9, 9};
        alGetSourcefv(source->GetSourceName(), AL_POSITION, position);
        EXPECT_NEAR(position[0], c.x, 1e-4) << c.pan;
        EXPECT_NEAR(position[1], 0.0f, 1e-4) << c.pan;
        EXPECT_NEAR(position[2], c.z, 1e-4) << c.pan;
    }
}

TEST_F(AudioDeviceTest, ShutdownWaitsForTheLastSource)
{
    std::unique_ptr<AudioDeviceOpenAL> source = AudioDeviceOpenAL::CreateQueuedSource(1, 44100, 16, nullptr, 0, false);
    ASSERT_TRUE(source);
    EXPECT_EQ(AudioDeviceOpenAL::GetSourceCount(), 1);
    AudioDeviceOpenAL::Shutdown();
    EXPECT_EQ(AudioDeviceOpenAL::GetSourceCount(), 1) << "a live source keeps the device open";
    // After the refused shutdown the source still exists, but its calls report failure.
    EXPECT_FALSE(source->SetGain(0.5f));
    source.reset();
    // The earlier Shutdown does not finish by itself once the source is gone; it is called again,
    // and a count of -1 marks the closed device.
    AudioDeviceOpenAL::Shutdown();
    EXPECT_EQ(AudioDeviceOpenAL::GetSourceCount(), -1);
}

TEST_F(AudioDeviceTest, TheLoopbackMixMovesOnlyAsFarAsItIsRendered)
{
    const unsigned buffer = AudioDeviceOpenAL::CreateBuffer(1, 44100, 16, pcm.data(), bytes());
    ASSERT_TRUE(AudioDeviceOpenAL::IsLoopbackOpen());
    soundtest::Wave wave{2, 44100, {}};
    // Rendered before any source exists, this puts 0.05 s of silence ahead of the tone.
    soundtest::render(wave, 0.05);
    {
        std::unique_ptr<AudioDeviceOpenAL> source = AudioDeviceOpenAL::CreateStaticSource(buffer, false);
        ASSERT_TRUE(source);
        source->RequestPlay();
        source->Update();
        soundtest::render(wave, 0.1);
        EXPECT_EQ(sampleOffset(*source), 4410) << "a tenth of a second rendered, a tenth played";
        // The tone has 0.1 s left, so the last 0.05 s of this stretch is silent.
        soundtest::render(wave, 0.15);
    }
    AudioDeviceOpenAL::DeleteBuffer(buffer);
    // Silence, then the 0.2 s tone from where it was started, then silence.
    ASSERT_EQ(wave.samples.size(), 2u * 13230);
    // The three renders add up to 0.3 s, or 13230 stereo frames, with the tone expected from 0.05
    // to 0.25 s.
    EXPECT_NEAR(soundtest::firstSoundAfter(wave, 0.0, 0.01), 0.05, 0.006);
    EXPECT_NEAR(soundtest::lastSound(wave, 0.002), 0.25, 0.006);
    // The window stays 0.02 s inside both ends of the tone, so the edges don't lower the measured
    // level.
    EXPECT_GT(soundtest::toneLevel(wave, 440.0, 0.07, 0.23), 0.15);

    // Without a loopback device nothing is rendered, and the buffer is silence.
    AudioDeviceOpenAL::Shutdown();
    // Ten stereo frames, filled with 7 so that zeros afterwards show the failed call cleared the
    // buffer.
    std::vector<std::int16_t> out(20, 7);
    EXPECT_FALSE(AudioDeviceOpenAL::RenderLoopback(out.data(), 10));
    EXPECT_EQ(out, std::vector<std::int16_t>(20, 0));
}

} // namespace
