#include "Anim/Skeletal/BoneChannel.h"

#include "math/MathUtils.h"

#include <algorithm>

float BoneChannel::getValue(float t) const
{
    t = std::clamp(t, 0.0f, 1.0f);
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < t)
        ++i;
    if (i >= keys.size())
        return 0.0f;
    const Key& from = keys[i - 1];
    const Key& to = keys[i];
    // Keys out of order or at one time: nothing to ease across, the earlier key holds.
    const float into = t - from.time;
    const float span = to.time - from.time;
    float u = (into <= 0.0f || span <= 0.0f) ? 0.0f : into / span;
    u = ease(std::min(u, 1.0f), 0.2f, 0.2f);
    if (u <= 0.0f)
        return from.value;
    if (u >= 1.0f)
        return to.value;
    return from.value + u * (to.value - from.value);
}
