#pragma once
// A scene's sound source that plays nothing and records what the characters ask of it: the
// samples started, the pans and the music levels.
#include <string>
#include <vector>

#include "Estate/SceneSounds.h"

class RecordingSceneSounds : public SceneSoundSource
{
public:
    int Play(const std::string& sample, bool, float, bool, float) override
    {
        played.push_back(sample);
        return static_cast<int>(played.size());
    }
    bool IsSamplePlaying(int) override { return true; }
    bool SetSampleVolume(int, float) override { return true; }
    bool SetSamplePan(int, float pan) override
    {
        pans.push_back(pan);
        return true;
    }
    bool FadeSample(int, float, float) override { return true; }
    bool StopSample(int) override { return true; }
    float GetSoundVolume() override { return 100.0f; }
    bool SetTrackVolume(float volume) override
    {
        trackVolumes.push_back(volume);
        return true;
    }

    std::vector<std::string> played;
    std::vector<float> pans;
    std::vector<float> trackVolumes;
};
