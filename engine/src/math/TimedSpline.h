#pragma once

#include <cstddef>
#include <vector>

// A scalar value over time through keys added freely: cubic Hermite segments with
// Catmull-Rom-like tangents. Used for eased fades and motions.
class TimedSpline {
public:
    struct Key {
        float value;
        float valueCopy;  // the value as added, kept alongside
        float time;
        float inTangent;
        float outTangent;
    };

    // Appends a key; tangents are set by CalculateGradient.
    void addKey(float time, float value);
    void Clear() { keys.clear(); }
    // Sorts the keys by time and computes the tangents; closed appends a copy of the first key at time 1.
    void CalculateGradient(bool closed = false);
    // Value at the given time; outside the keys the first segment is extrapolated.
    float getValue(float time) const;
    // Derivative with respect to the segment's local parameter.
    float getGradient(float time) const;

    const std::vector<Key>& getKeys() const { return keys; }
    size_t size() const { return keys.size(); }

private:
    // Segment index and local parameter for a time; needs at least two keys.
    size_t findSegment(float time, float& u) const;

    std::vector<Key> keys;
};
