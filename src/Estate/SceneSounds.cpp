/*
 * Routes the calls made through sceneSounds() to one source: the one last given to
 * setSceneSoundSource, or an adapter over the sound manager when that is null. The adapter passes
 * arguments and answers through unchanged. The choice is made anew at each sceneSounds() call, so
 * a reference kept by a caller does not follow a later change of source.
 */
#include "Estate/SceneSounds.h"

#include "Auvo/Manager.h"

namespace {

class SoundManagerSounds : public SceneSoundSource
{
public:
    int Play(const std::string& sample, bool loop, float volume, bool isTrack, float pitch) override
    {
        return manager().Play(sample, loop, volume, isTrack, pitch);
    }
    bool IsSamplePlaying(int handle) override { return manager().IsSamplePlaying(handle); }
    bool SetSampleVolume(int handle, float volume) override { return manager().SetSampleVolume(handle, volume); }
    bool SetSamplePan(int handle, float pan) override { return manager().SetSamplePan(handle, pan); }
    bool FadeSample(int handle, float seconds, float target) override
    {
        return manager().FadeSample(handle, seconds, target);
    }
    bool StopSample(int handle) override { return manager().StopSample(handle); }
    float GetSoundVolume() override { return manager().GetSoundVolume(); }
    bool SetTrackVolume(float volume) override { return manager().SetTrackVolume(volume); }
    int GetMemoryUsageKB() override { return manager().GetMemoryUsageKB(); }
    void UploadSample(const std::string& sample) override { manager().UploadSample(sample); }
    void ReleaseSample(const std::string& sample) override { manager().ReleaseSample(sample); }

private:
    // Asked for on each call, so that making the adapter does not touch the manager.
    static Auvo::Manager& manager() { return Auvo::Manager::Instance(); }
};

// Not owned: whoever installs a source must keep it alive until another one, or null, replaces it.
SceneSoundSource* installedSoundSource = nullptr;

} // namespace

SceneSoundSource& sceneSounds()
{
    static SoundManagerSounds soundManager;
    return installedSoundSource ? *installedSoundSource : soundManager;
}

void setSceneSoundSource(SceneSoundSource* source) { installedSoundSource = source; }
