/*
 * Keeps one bone's clock and turns it into a pose, either from the animation's own keys or from
 * the two-key channels of a blend. Both share time and duration, so a blend borrows the clock and
 * Reset gives it back by restoring ownDuration.
 */
#include "Anim/Skeletal/BoneTrack.h"

#include "Anim/Skeletal/SkeletalAnimation.h"
#include "Core/App/Message.h"

BoneTrack::BoneTrack(const std::string& boneName, float duration, SkeletalAnimation* owner)
    : boneName(boneName), owner(owner), duration(duration), ownDuration(duration)
{
}

BoneValue BoneTrack::valueAt(float t, bool fromTransition) const
{
    BoneValue value;
    value.x = (fromTransition ? transitionX : x).getValue(t);
    value.y = (fromTransition ? transitionY : y).getValue(t);
    value.angle = (fromTransition ? transitionAngle : angle).getValue(t);
    value.yBound = (fromTransition ? transitionYBound : yBound).getValue(t);
    return value;
}

BoneValue BoneTrack::getValue() const
{
    // An animation of no length stands at its end from the start.
    const float t = duration > 0.0f ? time / duration : 1.0f;
    // At 0.5 s of a 2 s animation t is 0.25.
    return valueAt(t, transition);
}

BoneValue BoneTrack::keyValueAt(float t) const
{
    return valueAt(t, false);
}

void BoneTrack::Update(float dt)
{
    time += dt;
    for (TextureEvent& event : events)
    {
        // Strictly earlier: an event at 0 fires on the first Update with a positive dt. Clamping
        // time comes after this loop, so an event exactly at the end still fires, at the latest
        // one Update later.
        if (event.fired || !(event.time < time))
            continue;
        event.fired = true;
        if (owner)
        {
            Message change("Change Bone's Texture", boneName);
            change.getVariables().setString("textureName", event.itemName);
            owner->SendMessage(change);
        }
    }
    if (time >= duration)
    {
        time = duration;
        if (!transition)
            finished = true;
    }
}

void BoneTrack::Reset()
{
    time = 0.0f;
    duration = ownDuration;
    finished = false;
    transition = false;
    for (TextureEvent& event : events)
        event.fired = false;
}

void BoneTrack::StartTransition(const BoneValue& target, float length)
{
    // Must be read before Reset, which clears the time and the blend flag. A track already
    // blending thus starts the new blend from its half-way pose, without a jump.
    const BoneValue from = getValue();
    Reset();
    duration = length;
    auto twoKeys = [](BoneChannel& channel, float start, float end) {
        channel.clear();
        channel.addKey(start, 0.0f);
        channel.addKey(end, 1.0f);
    };
    twoKeys(transitionX, from.x, target.x);
    twoKeys(transitionY, from.y, target.y);
    twoKeys(transitionAngle, from.angle, target.angle);
    twoKeys(transitionYBound, from.yBound, target.yBound);
    transition = true;
}
