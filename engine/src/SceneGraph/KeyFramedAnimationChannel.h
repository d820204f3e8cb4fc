#pragma once
// The keys that move one node: translations, rotations, scalings or whole matrices. Applying the
// channel samples them at the animation's time and adds the difference from the node's rest pose
// (times the animation's weight) to the node's local transform.
#include "SceneGraph/Animation.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

#include <memory>
#include <vector>

namespace SceneGraph {

class KeyFramedAnimation;

class KeyFramedAnimationChannel : public AnimationChannel
{
public:
    struct VectorKey
    {
        double time;
        math::Vector3 value;
    };
    struct QuaternionKey
    {
        double time;
        math::Quaternion value;
    };
    struct TransformKey
    {
        double time;
        math::Matrix4 value;
    };

    KeyFramedAnimationChannel(const std::string& nodeName, std::weak_ptr<Animation> owner);

    // A copy sharing the key lists.
    std::shared_ptr<AnimationChannel> clone() const override;
    void apply(const std::shared_ptr<SceneNode>& target, float dt) override;
    void setAnimation(std::weak_ptr<Animation> owner) override { animation = std::move(owner); }

    void addPositionKey(double time, const math::Vector3& value) { positions->push_back({time, value}); }
    void addRotationKey(double time, const math::Quaternion& value) { rotations->push_back({time, value}); }
    void addScalingKey(double time, const math::Vector3& value) { scalings->push_back({time, value}); }
    void addTransformKey(double time, const math::Matrix4& value) { transforms->push_back({time, value}); }
    // Once, after every key was added.
    void sortKeys();

    // The last key at or before t, 0 when t is before the first key (keys sorted, at least one).
    template <class Key>
    static std::size_t findKey(const std::vector<Key>& keys, double t);

    // The transform the keys give at t ticks, starting from the node's rest parts.
    math::Matrix4 sample(double t, double duration, const math::Vector3& baseTranslation,
                         const math::Quaternion& baseRotation, const math::Vector3& baseScale) const;

    const std::vector<VectorKey>& getPositions() const { return *positions; }
    const std::vector<QuaternionKey>& getRotations() const { return *rotations; }
    const std::vector<VectorKey>& getScalings() const { return *scalings; }
    const std::vector<TransformKey>& getTransforms() const { return *transforms; }

private:
    std::weak_ptr<Animation> animation;
    std::shared_ptr<std::vector<VectorKey>> positions;
    std::shared_ptr<std::vector<QuaternionKey>> rotations;
    std::shared_ptr<std::vector<VectorKey>> scalings;
    std::shared_ptr<std::vector<TransformKey>> transforms;
};

template <class Key>
std::size_t KeyFramedAnimationChannel::findKey(const std::vector<Key>& keys, double t)
{
    std::size_t low = 0, high = keys.size();
    // First key after t, minus one.
    while (low < high)
    {
        const std::size_t mid = (low + high) / 2;
        if (keys[mid].time <= t)
            low = mid + 1;
        else
            high = mid;
    }
    return low == 0 ? 0 : low - 1;
}

} // namespace SceneGraph
