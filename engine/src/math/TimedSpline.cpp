/*
 * Interpolates a float over time through keys, with a cubic Hermite curve between neighbours. Keys
 * may be added in any order, but CalculateGradient has to run before a query: it sorts them, which
 * findSegment relies on, and replaces the zero tangents. A query then combines the left key's
 * outTangent with the right key's inTangent.
 */
#include "math/TimedSpline.h"

#include <algorithm>

#include "math/MathUtils.h"

void TimedSpline::addKey(float time, float value) { keys.push_back(Key{value, value, time, 0.0f, 0.0f}); }

void TimedSpline::CalculateGradient(bool closed) {
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (closed && !keys.empty()) {
        // Copied after the sort, so this is the earliest key. The list stays in order only if no
        // key lies beyond time 1, and each closed call appends another copy.
        Key last = keys.front();
        last.time = 1.0f;
        keys.push_back(last);
    }
    const size_t n = keys.size();
    if (n < 2) return;

    keys[0].outTangent = 0.5f * (keys[1].value - keys[0].value) * (keys[1].time - keys[0].time);
    keys[n - 1].inTangent =
        0.5f * (keys[n - 1].value - keys[n - 2].value) * (keys[n - 1].time - keys[n - 2].time);
    for (size_t j = 1; j + 1 < n; ++j) {
        // Half the difference between the two neighbours, then shared out by duration. Values 0,
        // 2, 4 at times 0, 0.25, 1 give m = 2, inTangent 1 and outTangent 3.
        const float m = 0.5f * (keys[j].value - keys[j - 1].value) + 0.5f * (keys[j + 1].value - keys[j].value);
        const float d1 = keys[j].time - keys[j - 1].time;
        const float d2 = keys[j + 1].time - keys[j].time;
        const float total = d1 + d2;
        // Three keys at one time: no duration to share the tangent between.
        keys[j].inTangent = total != 0.0f ? m * 2.0f * d1 / total : 0.0f;
        keys[j].outTangent = total != 0.0f ? m * 2.0f * d2 / total : 0.0f;
    }
}

size_t TimedSpline::findSegment(float time, float& u) const {
    size_t segment = 0;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        // The start is exclusive, so a time exactly at the first key matches nothing and falls
        // back to segment 0 with u = 0.
        if (keys[i].time < time && time <= keys[i + 1].time) {
            segment = i;
            break;
        }
    }
    const float duration = keys[segment + 1].time - keys[segment].time;
    // A segment of no duration would divide by zero: take its start.
    u = duration != 0.0f ? (time - keys[segment].time) / duration : 0.0f;
    return segment;
}

float TimedSpline::getValue(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    float u = 0.0f;
    const size_t i = findSegment(time, u);
    return math::hermite(keys[i].value, keys[i + 1].value, keys[i].outTangent, keys[i + 1].inTangent, u);
}

float TimedSpline::getGradient(float time) const {
    if (keys.size() < 2) return 0.0f;
    float u = 0.0f;
    const size_t i = findSegment(time, u);
    return math::hermiteDerivative(keys[i].value, keys[i + 1].value, keys[i].outTangent, keys[i + 1].inTangent,
                                   u);
}
