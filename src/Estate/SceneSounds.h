#pragma once
// The sounds of scene objects, addressed by handle (-1: none): the program's sound manager, or a
// stand-in that a test installs. The operations and their answers are the sound manager's.
#include <string>

class SceneSoundSource
{
public:
    virtual ~SceneSoundSource() = default;
    virtual int Play(const std::string& sample, bool loop, float volume, bool isTrack, float pitch) = 0;
    virtual bool IsSamplePlaying(int handle) = 0;
    virtual bool SetSampleVolume(int handle, float volume) = 0;
    virtual bool SetSamplePan(int handle, float pan) = 0;
    virtual bool FadeSample(int handle, float seconds, float target) = 0;
    virtual bool StopSample(int handle) = 0;
    // The player's sound volume, 0 to 100.
    virtual float GetSoundVolume() = 0;
    // The music track's volume factor (the butler lowers it while he plays the piano).
    virtual bool SetTrackVolume(float) { return false; }
    // The sound manager's memory estimate in kilobytes.
    virtual int GetMemoryUsageKB() { return 0; }
    // Samples loaded before a scene plays them and let go when it closes; a stand-in need not care.
    virtual void UploadSample(const std::string&) {}
    virtual void ReleaseSample(const std::string&) {}

    // Play at volume 1 and pitch 1.
    int PlaySample(const std::string& sample, bool loop) { return Play(sample, loop, 1.0f, false, 1.0f); }
};

SceneSoundSource& sceneSounds();
// Null puts the sound manager back.
void setSceneSoundSource(SceneSoundSource* source);
