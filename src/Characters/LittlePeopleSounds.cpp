// The butler's sounds tied to his animations: a footstep at the two frames of the walk cycle where a
// foot lands, by the floor under him, and the sounds of his poses at their frames, each once per
// showing of the frame. While his piano plays the music is lowered.
#include "Characters/LittlePeople.h"

#include <algorithm>

#include "Characters/Coordinates.h"
#include "Characters/PathMap.h"
#include "Estate/SceneSounds.h"
#include "math/Random.h"

namespace {

// The walk cycle's frames where a foot lands.
constexpr int kFootFrameA = 2;
constexpr int kFootFrameB = 15;
// The music's level while the piano plays, and how fast it moves there and back (per second).
constexpr float kPianoMusicVolume = 0.3f;
constexpr float kMusicFadeRate = 0.7f;

float scenePan(float x) { return (x - 400.0f) / 400.0f * 0.7f; }

bool isOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char* candidate) { return name == candidate; });
}

} // namespace

std::string LittlePeople::FootstepSample()
{
    const CellIndex cell = FindNearestCell(IPoint(truncatedCoordinate(x), truncatedCoordinate(y)));
    const int sound = cell.valid() ? Map().Cell(cell).numSound : 0;
    return "PeopleWalk" + std::to_string(sound);
}

void LittlePeople::UpdateAnimationSounds()
{
    if (walking) {
        if (!(alpha > 0.0f))
            return;
        const auto walk = walkAnimations.find(currentAnimation);
        if (walk == walkAnimations.end() || !walk->second)
            return;
        const int frame = walk->second->CurrentFrame();
        if (frame != kFootFrameA && frame != kFootFrameB) {
            stepSoundPlayed = false;
            return;
        }
        if (stepSoundPlayed)
            return;
        stepSoundPlayed = true;
        SceneSoundSource& sounds = sceneSounds();
        const int handle = sounds.PlaySample(FootstepSample(), false);
        sounds.SetSamplePan(handle, scenePan(x));
        return;
    }
    const auto pose = animations.find(currentAnimation);
    if (pose != animations.end() && pose->second)
        playPoseSound(*pose->second);
}

void LittlePeople::playPoseSound(const CharacterAnimation& animation)
{
    const int frame = animation.CurrentFrame();
    const std::string& name = currentAnimation;
    // The sample for this animation at this frame; empty when the animation has none there.
    std::string sample;
    bool hasSound = true;
    if (isOneOf(name, {"Hlopaet1", "Hlopaet2", "Hlopaet3"})) {
        if (frame == 1)
            sample = "Hlopaet";
    } else if (name == "Kreslo1") {
        if (frame == 1 || frame == 14)
            sample = "Kreslo" + std::to_string(math::RandomIntRange(1, 4));
    } else if (name == "Kamin4") {
        if (frame == 1)
            sample = "Velmer_Kamin";
    } else if (isOneOf(name, {"Broom1", "Broom2", "Broom3"})) {
        if (frame == 1)
            sample = "Velmer_Broom";
    } else if (isOneOf(name, {"ToNewspapper1", "ToNewspapper3"})) {
        if (!playReversed && frame == 1)
            sample = "Newspaper1";
        else if (playReversed && frame == animation.FrameCount() - 1)
            sample = "Newspaper2";
    } else {
        hasSound = false;
    }
    if (!hasSound)
        return;
    if (sample.empty()) {
        poseSoundPlayed = false;
        return;
    }
    if (poseSoundPlayed)
        return;
    poseSoundPlayed = true;
    sceneSounds().PlaySample(sample, false);
}

void LittlePeople::UpdateMusicVolume(float dt)
{
    if (pianoSound != 0 && musicVolume > kPianoMusicVolume) {
        musicVolume = std::clamp(musicVolume - kMusicFadeRate * dt, kPianoMusicVolume, 1.0f);
        sceneSounds().SetTrackVolume(musicVolume);
    } else if (pianoSound == 0 && musicVolume < 1.0f) {
        musicVolume = std::clamp(musicVolume + kMusicFadeRate * dt, kPianoMusicVolume, 1.0f);
        sceneSounds().SetTrackVolume(musicVolume);
    }
}
