#pragma once
// One named animation of a skeleton: a track per bone of the drawing order, all of the
// animation's length. It plays once and holds its last pose; the skeleton starts it again or
// blends to another one.
//
// Description ("SkeletalAnimation" element): "name", "time" (seconds), and per bone a
// "OneBoneAnimation" with "nameBone" whose children "angle", "x", "y", "yBound" hold "step" keys
// (the value under the channel's name and "time", a fraction 0..1) and "texture" holds "step"
// events ("name" of the bone's texture item, "time" in seconds). Without "yBound" the channel is
// 0 throughout; a bone without its "OneBoneAnimation" has no keys.
#include "Anim/Skeletal/BoneTrack.h"
#include "Anim/Skeletal/DrawOrderEntry.h"
#include "Xml/Attributes.h"

#include <map>
#include <string>
#include <vector>

class Message;
class Skeleton;

class SkeletalAnimation
{
public:
    // Reads the element; owner receives the texture events through its root bone.
    SkeletalAnimation(const Xml::RapidNode* element, const std::vector<DrawOrderEntry>& drawOrder, Skeleton* owner);
    // An animation without keys, for building one in code.
    SkeletalAnimation(const std::string& name, float duration, Skeleton* owner);
    SkeletalAnimation(const SkeletalAnimation&) = delete;
    SkeletalAnimation& operator=(const SkeletalAnimation&) = delete;

    void Update(float dt);
    // True when every track has reached its end (also with no tracks).
    bool IsFinished() const;
    void Reset();
    // Every track that the other animation also has blends for 0.3 s to the other's first pose.
    void StartTransitionTo(const SkeletalAnimation& other);
    // The blend that StartTransitionTo began has reached its end.
    bool IsTransitionDone() const;

    // Hands the message to the skeleton's root bone; only texture and pivot changes pass.
    void SendMessage(Message& message);

    const std::string& getName() const { return name; }
    float getDuration() const { return duration; }
    // The track of a bone, null when the animation has none.
    BoneTrack* findTrack(const std::string& boneName);
    const BoneTrack* findTrack(const std::string& boneName) const;
    // Adds (or finds) the track of a bone, without keys.
    BoneTrack& addTrack(const std::string& boneName);
    const std::map<std::string, BoneTrack>& getTracks() const { return tracks; }

private:
    void readTrack(BoneTrack& track, const Xml::RapidNode* boneAnimation);

    std::string name;
    float duration = 0.0f;
    std::map<std::string, BoneTrack> tracks;
    Skeleton* owner = nullptr;
    // A blend was started and the animation not reset since: lets an animation without tracks
    // finish its blend at once instead of never.
    bool blending = false;
};
