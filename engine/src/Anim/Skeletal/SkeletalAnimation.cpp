/*
 * Loads an animation's tracks from its description and runs them together. The drawing order
 * decides which bones get a track; the description only fills those with keys and events. Update
 * advances the tracks, and the texture events they fire come back through SendMessage to the
 * skeleton's bones. To move on to another animation, this one bends its own tracks towards the
 * other's first pose and reports when they arrive; the skeleton then makes the switch.
 */
#include "Anim/Skeletal/SkeletalAnimation.h"

#include "Anim/Skeletal/Bone.h"
#include "Anim/Skeletal/Skeleton.h"
#include "Anim/Skeletal/SkeletonInput.h"
#include "Core/App/Message.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"

#include <rapidxml.hpp>

namespace {

// How long the blend to another animation's first pose takes.
constexpr float kTransitionSeconds = 0.3f;

using SkeletonInput::kMostKeysPerChannel;

// "step" children of the channel element: the value under valueName, the time a fraction 0..1.
void readChannel(BoneChannel& channel, const Xml::RapidNode* element, const char* valueName, float limit,
                 const std::string& what)
{
    // An absent channel stays without keys, for which BoneChannel::getValue gives 0.
    if (!element)
        return;
    for (const Xml::RapidNode* step = element->first_node("step"); step; step = step->next_sibling("step"))
    {
        if (int(channel.getKeys().size()) >= kMostKeysPerChannel)
        {
            logError("Skeleton", what + ": more than " + std::to_string(kMostKeysPerChannel) + " keys; the rest ignored");
            return;
        }
        float time = 0.0f;
        // A step whose time is refused is dropped and does not count towards the limit, which
        // looks only at the keys stored so far.
        if (!SkeletonInput::readFloatStrict(step, "time", 0.0f, 1.0f, what + " key time", time))
            continue;
        const float value = SkeletonInput::readFloat(step, valueName, -limit, limit, 0.0f, what + " key value");
        channel.addKey(value, time);
    }
}

} // namespace

SkeletalAnimation::SkeletalAnimation(const std::string& name, float duration, Skeleton* owner)
    : name(name), duration(duration), owner(owner)
{
}

SkeletalAnimation::SkeletalAnimation(const Xml::RapidNode* element, const std::vector<DrawOrderEntry>& drawOrder,
                                     Skeleton* owner)
    : owner(owner)
{
    // The name comes first because the log text for the time uses it, and the duration must be
    // known before the tracks are made, since addTrack copies it into each.
    name = Xml::getStringAttribute(element, "name");
    duration = SkeletonInput::readFloat(element, "time", 0.0f, SkeletonInput::kLongestAnimation, 0.0f,
                                        "Skeletal animation \"" + name + "\": time");
    for (const DrawOrderEntry& entry : drawOrder)
    {
        if (tracks.count(entry.boneName))
            continue;   // a bone drawn twice has one track
        BoneTrack& track = addTrack(entry.boneName);
        const Xml::RapidNode* boneAnimation = element ? element->first_node("OneBoneAnimation") : nullptr;
        // The first element naming the bone wins. If none does, the loop ends at null and the
        // track stays without keys.
        for (; boneAnimation; boneAnimation = boneAnimation->next_sibling("OneBoneAnimation"))
            if (Xml::getStringAttribute(boneAnimation, "nameBone") == entry.boneName)
                break;
        if (boneAnimation)
            readTrack(track, boneAnimation);
    }
}

void SkeletalAnimation::readTrack(BoneTrack& track, const Xml::RapidNode* boneAnimation)
{
    const std::string what = "Skeletal animation \"" + name + "\", bone \"" + track.getBoneName() + "\"";
    const float coordinates = float(Core::kLargestCoordinate);
    readChannel(track.angle, boneAnimation->first_node("angle"), "angle", SkeletonInput::kLargestAngle, what + " angle");
    readChannel(track.x, boneAnimation->first_node("x"), "x", coordinates, what + " x");
    readChannel(track.y, boneAnimation->first_node("y"), "y", coordinates, what + " y");
    if (const Xml::RapidNode* yBound = boneAnimation->first_node("yBound"))
    {
        readChannel(track.yBound, yBound, "yBound", coordinates, what + " yBound");
    }
    else
    {
        track.yBound.addKey(0.0f, 0.0f);
        track.yBound.addKey(0.0f, 1.0f);
    }
    const Xml::RapidNode* textures = boneAnimation->first_node("texture");
    for (const Xml::RapidNode* step = textures ? textures->first_node("step") : nullptr; step;
         step = step->next_sibling("step"))
    {
        if (int(track.events.size()) >= SkeletonInput::kMostTextureEvents)
        {
            logError("Skeleton", what + ": too many texture events; the rest ignored");
            break;
        }
        TextureEvent event;
        event.itemName = Xml::getStringAttribute(step, "name");
        if (SkeletonInput::readFloatStrict(step, "time", 0.0f, SkeletonInput::kLongestAnimation,
                                           what + " texture event time", event.time))
            track.events.push_back(event);
    }
}

BoneTrack& SkeletalAnimation::addTrack(const std::string& boneName)
{
    // An existing track is returned untouched. A new one is built in place with this animation as
    // its owner, a pointer that stays valid because the animation cannot be copied or moved.
    // References to tracks also survive later additions, as std::map does not relocate its
    // elements.
    return tracks.try_emplace(boneName, boneName, duration, this).first->second;
}

BoneTrack* SkeletalAnimation::findTrack(const std::string& boneName)
{
    auto found = tracks.find(boneName);
    return found == tracks.end() ? nullptr : &found->second;
}

const BoneTrack* SkeletalAnimation::findTrack(const std::string& boneName) const
{
    auto found = tracks.find(boneName);
    return found == tracks.end() ? nullptr : &found->second;
}

void SkeletalAnimation::Update(float dt)
{
    for (auto& entry : tracks)
        entry.second.Update(dt);
}

bool SkeletalAnimation::IsFinished() const
{
    // A blending track does not set its finished flag, so an animation with such a track is not
    // finished while the blend lasts, nor after it until Reset.
    for (const auto& entry : tracks)
        if (!entry.second.isFinished())
            return false;
    return true;
}

void SkeletalAnimation::Reset()
{
    blending = false;
    for (auto& entry : tracks)
        entry.second.Reset();
}

void SkeletalAnimation::StartTransitionTo(const SkeletalAnimation& other)
{
    blending = true;
    // The other animation is only read, and keyValueAt takes its keys at 0 whatever its own clock
    // or blend stands at. Blending to itself works too: the target comes from the key channels,
    // which StartTransition leaves alone.
    for (auto& entry : tracks)
        if (const BoneTrack* counterpart = other.findTrack(entry.first))
            entry.second.StartTransition(counterpart->keyValueAt(0.0f), kTransitionSeconds);
}

bool SkeletalAnimation::IsTransitionDone() const
{
    if (!blending)
        return false;
    if (tracks.empty())
        return true;
    // All tracks blend alike; the first one speaks for them.
    const BoneTrack& first = tracks.begin()->second;
    // Comparing floats for equality holds here because BoneTrack::Update assigns duration to time
    // at the end: 0.29 s plus a step of 0.02 s is stored as 0.3, not 0.31.
    return first.isTransition() && first.getTime() == first.getDuration();
}

void SkeletalAnimation::SendMessage(Message& message)
{
    // A skeleton without a root bone has nobody to receive the message, so it is dropped.
    if (!owner || !owner->getRoot())
        return;
    if (message.is("Change Rotation Point") || message.is("Change Bone's Texture"))
        owner->getRoot()->AcceptMessage(message);
}
