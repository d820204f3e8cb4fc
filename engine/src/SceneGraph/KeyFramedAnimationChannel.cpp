/*
 * Samples a node's key lists at the owning animation's time and adds the weighted result to the
 * node. apply turns the clamped seconds into ticks, sample picks matrix keys or composes separate
 * parts, and sampleKeys blends the two keys around the time. Lookup is a binary search, so
 * sortKeys must run after loading and before the first sample. Clones share the key lists, so
 * sorting or adding keys through one affects them all.
 */
#include "SceneGraph/KeyFramedAnimationChannel.h"

#include "SceneGraph/KeyFramedAnimation.h"
#include "SceneGraph/SceneNode.h"

#include <algorithm>

namespace SceneGraph {

namespace {

template <class Key>
void sortByTime(std::vector<Key>& keys)
{
    // Stable, so keys with equal times keep the order they were added in, and findKey lands on the
    // last of them.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

math::Vector3 interpolate(const math::Vector3& a, const math::Vector3& b, float f) { return a.lerp(b, f); }
math::Quaternion interpolate(const math::Quaternion& a, const math::Quaternion& b, float f) { return a.slerp(b, f); }
math::Matrix4 interpolate(const math::Matrix4& a, const math::Matrix4& b, float f) { return a.lerp(b, f); }

// The keys at t: from the last key at or before t towards the next one; past the last key the
// next one is the first again, one duration later.
template <class Key>
auto sampleKeys(const std::vector<Key>& keys, double t, double duration)
{
    // Needs at least one key, as the modulo below would otherwise divide by zero; sample checks
    // for that before calling.
    const std::size_t i = KeyFramedAnimationChannel::findKey(keys, t);
    const std::size_t j = (i + 1) % keys.size();
    double span = keys[j].time - keys[i].time;
    // With keys at 0, 10 and 20, duration 30 and t = 25, i is 2 and j is 0. The span of -20
    // becomes 10, and the blend is 5 / 10 = 0.5 back towards the first key.
    if (span < 0.0)
        span += duration;
    if (span > 0.0)
        return interpolate(keys[i].value, keys[j].value, float((t - keys[i].time) / span));
    // Reached when the span is 0, as with a single key, where dividing by it would fail.
    return keys[i].value;
}

} // namespace

KeyFramedAnimationChannel::KeyFramedAnimationChannel(const std::string& nodeName, std::weak_ptr<Animation> owner)
    : AnimationChannel(nodeName), animation(std::move(owner)),
      positions(std::make_shared<std::vector<VectorKey>>()),
      rotations(std::make_shared<std::vector<QuaternionKey>>()),
      scalings(std::make_shared<std::vector<VectorKey>>()),
      transforms(std::make_shared<std::vector<TransformKey>>())
{
}

std::shared_ptr<AnimationChannel> KeyFramedAnimationChannel::clone() const
{
    // The copy still follows the source's animation until setAnimation is called, as
    // KeyFramedAnimation::clone does.
    auto copy = std::make_shared<KeyFramedAnimationChannel>(getName(), animation);
    copy->positions = positions;
    copy->rotations = rotations;
    copy->scalings = scalings;
    copy->transforms = transforms;
    return copy;
}

void KeyFramedAnimationChannel::sortKeys()
{
    sortByTime(*positions);
    sortByTime(*rotations);
    sortByTime(*scalings);
    sortByTime(*transforms);
}

math::Matrix4 KeyFramedAnimationChannel::sample(double t, double duration, const math::Vector3& baseTranslation,
                                                const math::Quaternion& baseRotation,
                                                const math::Vector3& baseScale) const
{
    // Matrix keys win outright: position, rotation and scaling keys are then ignored.
    if (!transforms->empty())
        return sampleKeys(*transforms, t, duration);
    // A part without keys keeps its rest value, so a channel with rotations alone leaves the
    // node's rest offset and size in place.
    const math::Vector3 translation = positions->empty() ? baseTranslation : sampleKeys(*positions, t, duration);
    const math::Quaternion rotation = rotations->empty() ? baseRotation : sampleKeys(*rotations, t, duration);
    const math::Vector3 scale = scalings->empty() ? baseScale : sampleKeys(*scalings, t, duration);
    return math::Matrix4::compose(scale, rotation, translation);
}

void KeyFramedAnimationChannel::apply(const std::shared_ptr<SceneNode>& target, float)
{
    // Does nothing once the animation is gone, or when it is not a keyed one.
    auto owner = std::dynamic_pointer_cast<KeyFramedAnimation>(animation.lock());
    if (!owner || !target)
        return;
    // Seconds to ticks: 0.5 s at 30 ticks a second is 15.
    const double t = owner->getClampedTime() * owner->getTicksPerSecond();
    const math::Matrix4 sampled = sample(t, owner->getDuration(), target->getBaseTranslation(),
                                         target->getBaseRotation(), target->getBaseScale());
    // Adding a difference lets several animations share a node: two at weight 0.5 each contribute
    // half of their departure from rest.
    target->addToLocalTransform((sampled - target->getBaseTransform()) * owner->getWeight());
}

} // namespace SceneGraph
