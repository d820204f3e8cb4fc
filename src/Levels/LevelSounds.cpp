/*
 * Forwards sound calls to the Auvo manager and holds the pointer that can put another object in
 * their place. Callers fetch levelSounds() and call through its virtual methods, so a replacement
 * takes effect from the next fetch.
 */
#include "Levels/LevelSounds.h"

#include "Auvo/Manager.h"

namespace {
LevelSounds* installed = nullptr;
}

int LevelSounds::PlaySample(const std::string& id, bool loop) { return Auvo::Manager::Instance().PlaySample(id, loop); }
bool LevelSounds::SetSampleVolume(int handle, float volume)
{
    return Auvo::Manager::Instance().SetSampleVolume(handle, volume);
}
bool LevelSounds::FadeSample(int handle, float seconds, float target)
{
    return Auvo::Manager::Instance().FadeSample(handle, seconds, target);
}
bool LevelSounds::SetTrackVolume(float volume) { return Auvo::Manager::Instance().SetTrackVolume(volume); }
void LevelSounds::ChangeTrack(const std::string& id, float seconds) { Auvo::Manager::Instance().ChangeTrack(id, seconds); }
bool LevelSounds::FadeOutTrack(float seconds) { return Auvo::Manager::Instance().FadeOutTrack(seconds); }
int LevelSounds::GetMemoryUsageKB() { return Auvo::Manager::Instance().GetMemoryUsageKB(); }

bool LevelSounds::CanPlaySample(const std::string& id)
{
    Auvo::Manager& manager = Auvo::Manager::Instance();
    // Volume 0 keeps the trial silent; a negative handle means that nothing started, so there is
    // nothing to stop.
    const int handle = manager.Play(id, false, 0.0f, false, 1.0f);
    if (handle < 0)
        return false;
    manager.StopSample(handle);
    return true;
}

LevelSounds& levelSounds()
{
    static LevelSounds manager;
    return installed ? *installed : manager;
}

void setLevelSounds(LevelSounds* sounds)
{
    // Only the pointer is kept: the object must outlive its installation.
    installed = sounds;
}
