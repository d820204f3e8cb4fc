#pragma once
// The thin layer over OpenAL: one device and context for the process, buffers of 16-bit PCM and one
// source object per playing sound. A source plays either one shared static buffer (owned by the
// caller) or a queue of buffers it creates itself as decoding goes on. Play, pause and stop are only
// requested by the callers; the source's next Update applies them, so the sound thread decides when
// OpenAL sees them.
//
// Locks: every OpenAL call runs under deviceLock(); callers from the sound manager already hold the
// manager's lock, which is always taken first.
//
// For runs that must not depend on the machine's speed (tests), Open can make OpenAL Soft's
// loopback device instead of a real one: then nothing plays by itself, and the mix advances only
// by the frames a caller asks RenderLoopback for.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Auvo {

class AudioDeviceOpenAL
{
public:
    enum State { None = 0, StopState = 1, PlayState = 2, PauseState = 3 };

    // Opens device and context the first time; a failed open is tried again by later calls.
    static void Open();
    static bool IsDeviceOk();
    // Closes device and context, but only when no source object is alive.
    static void Shutdown();

    // A buffer of 16-bit interleaved PCM; 0 on failure.
    static unsigned CreateBuffer(int channels, int sampleRate, int bits, const void* pcm, std::size_t size);
    // A buffer OpenAL refuses to delete (still queued somewhere) is retried later.
    static void DeleteBuffer(unsigned buffer);
    static void RetryDeferredDeletes(float seconds);
    static std::uint64_t GetBufferBytes();

    static std::unique_ptr<AudioDeviceOpenAL> CreateStaticSource(unsigned buffer, bool looping);
    // pcm may be null; when given it becomes the first queued buffer (the caller keeps it).
    static std::unique_ptr<AudioDeviceOpenAL> CreateQueuedSource(int channels, int frequency, int bits,
                                                                 const void* pcm, std::size_t size, bool looping);
    ~AudioDeviceOpenAL();
    AudioDeviceOpenAL(const AudioDeviceOpenAL&) = delete;
    AudioDeviceOpenAL& operator=(const AudioDeviceOpenAL&) = delete;

    void RequestPlay() { requestedState = PlayState; }
    void RequestPause() { requestedState = PauseState; }
    void RequestStop() { requestedState = StopState; }
    // Applies the request and deletes played buffers (one processed buffer stays queued).
    void Update();
    // Copies the data into a new buffer and queues it; true on an OpenAL error.
    bool QueueBuffer(const void* pcm, std::size_t size);
    // Plays again a source that was meant to play but ran out of queued data.
    void PlayIfStarved();

    bool IsPlaying();
    bool IsStopped();
    int QueueLevel(); // queued buffers / 4
    bool SetGain(float value);
    float GetGain() const { return gain; }
    void SetPan(float pan);
    bool IsLooping() const { return looping; }
    bool DisableLooping();

    // True when an OpenAL error was pending; it is written to standard error and the log.
    static bool CheckError(const char* file, int line);
    static std::recursive_mutex& deviceLock();

    // Which device Open asks for; empty (the default) means OpenAL's default device.
    static void SetDeviceName(const std::string& name);
    // A rate above 0: the next Open makes a loopback device mixing 16-bit stereo at that rate
    // in place of a real device; 0 goes back to the real one. A device already open stays as it
    // is until Shutdown.
    static void UseLoopback(int sampleRate);
    static bool IsLoopbackOpen();
    // Mixes the next frames of the loopback device into out (interleaved 16-bit stereo, two
    // values a frame); false, and out silent, when no loopback device is open.
    static bool RenderLoopback(std::int16_t* out, int frames);
    static int GetSourceCount();
    static std::size_t GetDeferredDeleteCount();
    unsigned GetSourceName() const { return source; }
    int GetAppliedState() const { return appliedState; }

private:
    AudioDeviceOpenAL() = default;
    static std::unique_ptr<AudioDeviceOpenAL> createSource();
    static void deleteOrDefer(unsigned buffer);

    float gain = 1.0f;
    bool looping = false;
    unsigned source = 0;
    int frequency = 0;
    int format = 0;
    unsigned staticBuffer = 0;
    int requestedState = None;
    int appliedState = None;
    std::vector<unsigned> queuedBuffers;
};

} // namespace Auvo
