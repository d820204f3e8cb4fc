#pragma once
// The animation of one bone within one skeletal animation: its key channels, the texture events
// that switch the bone's picture at set times, and a second set of channels for the short blend
// from wherever the bone stands to another animation's first pose.
#include "Anim/Skeletal/BoneChannel.h"

#include <string>
#include <vector>

class SkeletalAnimation;

// A switch of the bone's texture item at a time in seconds since the animation started.
struct TextureEvent
{
    std::string itemName;
    float time = 0.0f;
    bool fired = false;
};

// A bone's pose as a track gives it.
struct BoneValue
{
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    float yBound = 0.0f;
};

class BoneTrack
{
public:
    // owner receives the texture events (may be null: events then only count as fired).
    BoneTrack(const std::string& boneName, float duration, SkeletalAnimation* owner);

    // The pose at the current time: the blend's channels while one runs, else the keys'.
    BoneValue getValue() const;
    // The keys' pose at a fraction 0..1 of the animation.
    BoneValue keyValueAt(float t) const;

    // Advances the time, fires the events it passes and holds at the end.
    void Update(float dt);
    // Back to the start: own duration, no blend, every event armed.
    void Reset();
    // Restarts the track as a blend of the given length from the current pose to target.
    void StartTransition(const BoneValue& target, float duration);

    bool isFinished() const { return finished; }
    bool isTransition() const { return transition; }
    float getTime() const { return time; }
    float getDuration() const { return duration; }
    const std::string& getBoneName() const { return boneName; }

    BoneChannel x, y, angle, yBound;
    std::vector<TextureEvent> events;

private:
    BoneValue valueAt(float t, bool fromTransition) const;

    BoneChannel transitionX, transitionY, transitionAngle, transitionYBound;
    std::string boneName;
    SkeletalAnimation* owner = nullptr;
    float time = 0.0f;
    float duration = 0.0f;
    float ownDuration = 0.0f;
    bool transition = false;
    bool finished = false;
};
