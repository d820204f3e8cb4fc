#pragma once
// One animated value of a bone (x, y, angle or yBound): keys of (value, time), time being a
// fraction 0..1 of the animation, kept in the order given. Between two keys the value eases in
// and out; before the second key's time it is the first segment's; past the last key, or with
// fewer than two keys, it is 0 (a bone without keys rests at its place and rest angle).
#include <vector>

class BoneChannel
{
public:
    struct Key
    {
        float value = 0.0f;
        float time = 0.0f;
    };

    void addKey(float value, float time) { keys.push_back({value, time}); }
    void clear() { keys.clear(); }
    const std::vector<Key>& getKeys() const { return keys; }

    // The value at t (clamped to 0..1).
    float getValue(float t) const;

private:
    std::vector<Key> keys;
};
