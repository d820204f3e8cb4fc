#pragma once
// A uniform cubic Hermite spline: keys spaced evenly on the parameter, each a value with a gradient.
// Gradients come from the neighbouring keys (half the difference of the neighbours, one-sided at
// open ends) once CalculateGradient is called; until then each key's gradient equals its value.
// Used for floats (scripts' "Spline"), math::Vector3 and FPoint.
//
// Out-of-range input never reads outside the key list: a segment index is clamped to the existing
// segments, a global parameter below 0 (or NaN) gives the first key, and a spline without keys
// gives T().
#include <cstddef>
#include <vector>

template <class T>
class SplinePath
{
public:
    struct Key
    {
        T value;
        T gradient;
    };

    void addKey(const T& value) { keys.push_back({value, value}); }
    void Clear() { keys.clear(); }
    int getSectors() const { return static_cast<int>(keys.size()) - 1; }

    // Recomputes every gradient; closed first appends a copy of the first key so the curve comes
    // back to its start with a matching slope. Returns key count - 1.
    int CalculateGradient(bool closed);

    T getFrame(int segment, float t) const;
    T getGradient(int segment, float t) const;
    // t from 0 to 1 over the whole list, every segment getting an equal share.
    T getGlobalFrame(float t) const;
    // The derivative, in its segment's own parameter, at t (0 to 1) over the whole list: the last
    // key's gradient at the end and past it, the first key's below 0 (or for NaN), T() without keys.
    T getGlobalGradient(float t) const;

    const std::vector<Key>& getKeys() const { return keys; }

private:
    // The segment index clamped to 0 .. count - 2 (there must be two keys at least).
    int clampSegment(int segment) const;

    std::vector<Key> keys;
};

template <class T>
int SplinePath<T>::CalculateGradient(bool closed)
{
    if (keys.empty())
        return -1;
    if (closed) {
        keys.push_back(keys.front());
        const std::size_t n = keys.size();
        keys[0].gradient = (keys[1].value - keys[n - 2].value) * 0.5f;
        keys[n - 1].gradient = keys[0].gradient;
    } else if (keys.size() >= 2) {
        const std::size_t n = keys.size();
        keys[0].gradient = keys[1].value - keys[0].value;
        keys[n - 1].gradient = keys[n - 1].value - keys[n - 2].value;
    }
    for (std::size_t k = 1; k + 1 < keys.size(); ++k)
        keys[k].gradient = (keys[k + 1].value - keys[k - 1].value) * 0.5f;
    return static_cast<int>(keys.size()) - 1;
}

template <class T>
int SplinePath<T>::clampSegment(int segment) const
{
    const int last = static_cast<int>(keys.size()) - 2;
    return segment < 0 ? 0 : (segment > last ? last : segment);
}

template <class T>
T SplinePath<T>::getFrame(int segment, float t) const
{
    if (keys.size() < 2)
        return keys.empty() ? T() : keys.front().value;
    const Key& a = keys[clampSegment(segment)];
    const Key& b = keys[clampSegment(segment) + 1];
    const float t2 = t * t;
    const float t3 = t2 * t;
    return a.value * (2 * t3 - 3 * t2 + 1) + b.value * (3 * t2 - 2 * t3) + a.gradient * (t3 - 2 * t2 + t)
           + b.gradient * (t3 - t2);
}

template <class T>
T SplinePath<T>::getGradient(int segment, float t) const
{
    if (keys.size() < 2)
        return T();
    const Key& a = keys[clampSegment(segment)];
    const Key& b = keys[clampSegment(segment) + 1];
    const float t2 = t * t;
    return a.value * (6 * (t2 - t)) + b.value * (6 * (t - t2)) + a.gradient * (3 * t2 - 4 * t + 1)
           + b.gradient * (3 * t2 - 2 * t);
}

template <class T>
T SplinePath<T>::getGlobalFrame(float t) const
{
    if (keys.empty())
        return T();
    if (keys.size() == 1 || !(t >= 0)) // one key, or t negative or NaN
        return keys.front().value;
    const float length = 1.0f / static_cast<float>(keys.size() - 1);
    const float position = t / length; // +inf for a single key
    if (position >= static_cast<float>(keys.size() - 1))
        return keys.back().value;
    const int segment = static_cast<int>(position);
    return getFrame(segment, (t - length * static_cast<float>(segment)) / length);
}

template <class T>
T SplinePath<T>::getGlobalGradient(float t) const
{
    if (keys.empty())
        return T();
    if (keys.size() == 1 || !(t >= 0)) // one key, or t negative or NaN
        return keys.front().gradient; // also the derivative at the very start
    const float sectors = static_cast<float>(keys.size() - 1);
    const float position = t * sectors;
    if (position >= sectors)
        return keys.back().gradient;
    const int segment = static_cast<int>(position);
    return getGradient(segment, (t - static_cast<float>(segment) / sectors) * sectors);
}
