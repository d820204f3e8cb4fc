// A bone channel's value between, on and beyond its keys.
#include "Anim/Skeletal/BoneChannel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct ChannelCase
{
    const char* what;
    std::vector<std::pair<float, float>> keys;   // (value, time)
    float t;
    float expected;
};

TEST(BoneChannel, ValuesBetweenOnAndBeyondTheKeys)
{
    const std::vector<std::pair<float, float>> ramp = {{0, 0}, {90, 1}};
    // The last key lies before 1, which separates two rules. The time is clamped to 0..1, so ramp
    // still gives 90 at 3, but between the last key and 1 no segment applies and the value drops
    // to 0 instead of holding 10.
    const std::vector<std::pair<float, float>> shortRamp = {{0, 0}, {10, 0.8f}};
    // Each segment is eased by itself: 0.75 is half-way from 0.5 to 1, giving 10 + 20 / 2 = 20.
    const std::vector<std::pair<float, float>> three = {{0, 0}, {10, 0.5f}, {30, 1}};
    const ChannelCase cases[] = {
        {"half-way (the easing is symmetric)", ramp, 0.5f, 45.0f},
        {"eased near the start: ease(0.1) = 0.03125", ramp, 0.1f, 90.0f * 0.03125f},
        {"on the first key", ramp, 0.0f, 0.0f},
        {"on the last key", ramp, 1.0f, 90.0f},
        {"before the start clamps to the start", ramp, -2.0f, 0.0f},
        {"after the end clamps to the end", ramp, 3.0f, 90.0f},
        {"on a last key before the end", shortRamp, 0.8f, 10.0f},
        {"past a last key before the end", shortRamp, 0.81f, 0.0f},
        {"second segment, half-way", three, 0.75f, 20.0f},
        {"on a middle key", three, 0.5f, 10.0f},
        {"one key only", {{7, 0}}, 0.5f, 0.0f},
        {"no keys", {}, 0.5f, 0.0f},
        {"two keys at one time: the earlier holds", {{3, 0.5f}, {9, 0.5f}}, 0.5f, 3.0f},
        {"keys out of order: the earlier holds", {{3, 0.8f}, {9, 0.2f}}, 0.1f, 3.0f},
    };
    for (const ChannelCase& test : cases)
    {
        BoneChannel channel;
        // Keys go in as listed, without sorting here; the out-of-order case depends on that.
        for (const auto& key : test.keys)
            channel.addKey(key.first, key.second);
        EXPECT_NEAR(channel.getValue(test.t), test.expected, 1e-4f) << test.what;
    }
}

} // namespace
