#pragma once
// The program's sound manager: a table of samples by id (declared by the "Sounds" sections of the
// resource descriptions), sounds played from them under integer handles (from 1, never reused),
// volumes per kind (sound, music, ambience), fades, one music track, pauses and finish callbacks.
// Decoding is Ogg Vorbis (OggDecoder), playback OpenAL (AudioDeviceOpenAL).
//
// Everything that happens to a sound over time happens in Update, run every 100 ms by the manager's
// own thread: fades move, a pending track change starts, streams get their next block, finished
// sounds are collected.
//
// Locks: every public operation holds the manager's recursive lock; the OpenAL device lock is taken
// after it, never before. Finish callbacks are collected under the lock and run by the outermost
// operation after it has released the lock, so a callback may take the Lua lock (which is always
// taken before this one) or call the manager again.
#include "Auvo/AudioDeviceOpenAL.h"
#include "Auvo/OggDecoder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Core {
class FileStream;
}

namespace Auvo {

class Manager
{
public:
    // Called once when a sound ends (stopped or played out), with its user value.
    using FinishCallback = std::function<void(void*)>;

    // How a sample's sound is kept.
    enum Mode { DecodeAtPlay = 0, Stream = 1, Cache = 2, MemoryFile = 3 };
    // Which category volume a sample follows (Automatic: music for the track, else sound).
    enum VolumeMode { Automatic = 0, SoundVolume = 1, MusicVolume = 2, AmbienceVolume = 3 };

    struct SampleRecord
    {
        std::string id;
        std::string path;
        int mode = DecodeAtPlay;
        int mix = 2;
        unsigned buffer = 0;
        float volumeFactor = 1.0f;
        std::string group;
        std::unique_ptr<OggDecoder> preparedDecoder;
        std::unique_ptr<Core::FileStream> fileInMemory;
        int volumeMode = Automatic;
        float pan = 0.0f;
        bool pausable = true;
    };

    struct SoundRecord
    {
        std::unique_ptr<AudioDeviceOpenAL> source;
        std::deque<std::unique_ptr<OggDecoder>> decoders;
        float volume = 1.0f;
        float fadeTarget = 1.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float volumeFactor = 1.0f;
        bool loop = false;
        FinishCallback finishCallback;
        void* callbackData = nullptr;
        int volumeMode = Automatic;
        std::string sampleId;
        bool pausable = true;
    };

    // The program's one manager.
    static Manager& Instance();

    Manager();
    // Stops every sound, then releases everything.
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // --- Samples
    bool AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                   const std::string& group, int volumeMode, float pan, bool pausable);
    void UploadSample(const std::string& id);
    void ReleaseSample(const std::string& id);
    void UploadGroup(const std::string& group);
    void ReleaseGroup(const std::string& group);

    // --- Playing: a handle, or -1
    int Play(const std::string& id, bool loop, float volume, bool isTrack, float pitch);
    int PlaySample(const std::string& id, bool loop);
    bool PlayTrack(const std::string& id, bool loop, float volume);
    bool FadeInTrack(const std::string& id, float seconds, bool loop);
    bool FadeOutTrack(float seconds);
    // Fades the track out over half the time, then fades the new one in over the other half.
    void ChangeTrack(const std::string& id, float seconds);

    bool FadeSample(int handle, float seconds, float target);
    void Fade(float seconds, float target);
    void FadeOutAllSample(float seconds);
    bool StopSample(int handle);
    // Stops every sound. Until it returns no sound starts: a play asked for meanwhile (by one of the
    // finish callbacks it runs) is refused with a log line, so nothing outlives the stop.
    void Stop();
    void SetPause(bool pause);
    bool SetPauseSample(int handle, bool pause);

    // Category volumes in percent (0..100); a value outside is taken as the nearer end, and one
    // that is not a number as 0.
    void SetMusicVolume(float percent);
    void SetSoundVolume(float percent);
    void SetAmbienceVolume(float percent);
    float GetSoundVolume() const;
    float GetMusicVolume() const;
    float GetAmbienceVolume() const;

    bool SetSampleVolume(int handle, float volume);
    bool SetTrackVolume(float volume);
    float GetSampleVolume(int handle);
    bool SetSamplePan(int handle, float pan);
    bool SetSampleFinishCallback(int handle, FinishCallback callback, void* userValue);
    bool IsSamplePlaying(int handle);
    bool IsSamplePaused(int handle);
    int GetTrackHandle();
    int GetMemoryUsageKB();

    // --- The periodic update (ManagerUpdate.cpp)
    // Starts the thread that runs Update every 100 ms; a second call does nothing.
    void StartUpdateThread();
    // From now on the owner runs Update itself, in step with the sound it renders (a test clock):
    // StartUpdateThread starts no thread, and every Update does its work however short its step, so
    // that a sound starts with the step after its play, not up to a period later. Called before
    // StartUpdateThread.
    void LeaveUpdatesToCaller();
    // One periodic update; work is done once a whole period has gathered (each call when the
    // caller drives the updates).
    void Update(float seconds);
    // Stops and joins the thread, frees every sample's data and closes the audio device. Later
    // operations find no device.
    void ReleaseAll();

    // Samples that are declared (for tests and diagnostics).
    std::size_t GetSampleCount();
    std::size_t GetPlayingCount();

private:
    class Guard;
    using SoundMap = std::map<int, SoundRecord>;

    bool deviceUsable();
    SampleRecord* findSample(const std::string& id);      // binary search (sorts first)
    SampleRecord* findSampleLinear(const std::string& id);
    bool decodeWholeFile(Core::FileStream& stream, AudioFormat& format, std::vector<unsigned char>& pcm);
    bool decodePath(const std::string& path, bool wholeFile, AudioFormat& format, std::vector<unsigned char>& pcm);
    std::unique_ptr<AudioDeviceOpenAL> createSource(SampleRecord& sample, SoundRecord& sound, float pitch);
    std::unique_ptr<AudioDeviceOpenAL> sourceFromPcm(const AudioFormat& format, const std::vector<unsigned char>& pcm,
                                                     float pitch, bool loop);
    void uploadOne(SampleRecord& sample);
    void releaseOne(SampleRecord& sample);
    void applyGain(int handle, SoundRecord& sound);
    void applyAllGains();
    // Runs the callback (later, outside the lock), destroys source and decoders; the caller removes
    // the record.
    void finishSound(int handle, SoundRecord& sound);
    void refillStream(SoundRecord& sound, bool stopping);
    void runUpdate(float total);
    void updateThread();

    std::deque<SampleRecord> samples;
    bool needsSort = false;
    SoundMap playing;
    std::map<std::string, int> instanceCounts;
    bool paused = false;
    int trackHandle = -1;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    float ambienceVolume = 1.0f;
    std::string pendingTrack;
    float changeTrackCountdown = 0.0f;
    float changeTrackFadeIn = 0.0f;
    std::recursive_mutex lock;

    // Callbacks of finished sounds, run once the lock is free; depth counts nested holds.
    std::vector<std::pair<FinishCallback, void*>> pendingCallbacks;
    int lockDepth = 0;

    bool released = false;
    bool noDeviceLogged = false;
    bool stopping = false; // Stop runs (its finish callbacks included): no sound may start
    float accumulator = 0.0f;
    std::thread thread;
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool updateStopFlag = false;
    std::atomic<bool> updatesByCaller{false}; // read by Update, which takes no stopMutex
};

} // namespace Auvo
