#pragma once
// The sound calls of the hidden-object screens, behind one small interface so that tests can
// record them; by default they go to the program's sound manager.
#include <string>

class LevelSounds
{
public:
    virtual ~LevelSounds() = default;
    virtual int PlaySample(const std::string& id, bool loop);
    virtual bool SetSampleVolume(int handle, float volume);
    virtual bool FadeSample(int handle, float seconds, float target);
    virtual bool SetTrackVolume(float volume);
    virtual void ChangeTrack(const std::string& id, float seconds);
    virtual bool FadeOutTrack(float seconds);
    virtual int GetMemoryUsageKB();
    // Starts the sample silently and stops it at once: whether it can play at all.
    virtual bool CanPlaySample(const std::string& id);
};

// The installed sounds (the sound manager's unless a test installed others).
LevelSounds& levelSounds();
// Null puts the sound manager back.
void setLevelSounds(LevelSounds* sounds);
