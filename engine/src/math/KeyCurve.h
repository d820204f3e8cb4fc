#pragma once

#include <cstddef>
#include <vector>

// A scalar curve over a parameter in [0, 1]: Hermite segments between keys whose tangents are
// either given by the data (fixed) or computed from the neighbours. Keys are kept in ascending
// time order from 0 to 1.
class KeyCurve {
public:
    struct Key {
        float time;
        float value;
        float inTangent;
        float outTangent;
        bool fixed;  // tangents come from the data and are not recomputed
    };

    // A key with automatic tangents.
    void addKey(float time, float value);
    // A key with fixed tangents.
    void addKey(float time, float value, float inTangent, float outTangent);
    void Clear() { keys.clear(); }

    // Automatic tangents for every key that is not fixed.
    void CalculateGradient();
    float getValue(float t) const;
    // Derivative with respect to the segment's local parameter.
    float getGradient(float t) const;

    const std::vector<Key>& getKeys() const { return keys; }
    std::vector<Key>& getKeys() { return keys; }
    size_t size() const { return keys.size(); }

private:
    // Index of the first key whose time is >= t, or size() when there is none.
    size_t firstKeyAtOrAfter(float t) const;

    std::vector<Key> keys;
};
