#pragma once

#include <cstddef>
#include <vector>

#include "math/FPoint.h"

// A 2-D path through point keys, open or closed. Its parameter runs from 0 to 1 by chord
// length; each key's tangents come from its neighbours, one-sided where the key says so.
class FPointPath {
public:
    struct Key {
        float t = 0.0f;  // parameter in [0, 1], set by CalculateParams
        FPoint position;
        FPoint inTangent;
        FPoint outTangent;
        bool backward = false;  // tangents from the previous key only
        bool forward = false;   // tangents from the next key only
    };

    void addKey(const FPoint& position, bool backward = false, bool forward = false);
    void Clear() { keys.clear(); totalLength = 0.0f; }
    void setClosed(bool value) { closed = value; }
    bool isClosed() const { return closed; }

    // Assigns parameters by chord length and stores every key's tangents.
    void CalculateParams();
    FPoint getPoint(float t) const;
    // Derivative with respect to the segment's local parameter.
    FPoint getGradient(float t) const;
    // Tangents of key i computed from the positions and parameters.
    FPoint inTangent(size_t i) const;
    FPoint outTangent(size_t i) const;

    float getLength() const { return totalLength; }
    const std::vector<Key>& getKeys() const { return keys; }
    size_t size() const { return keys.size(); }

private:
    size_t prev(size_t i) const;
    size_t next(size_t i) const;
    // (p_j - p_k) / (t_j - t_k), wrapping a negative parameter step by 1; (0, 0) for no step.
    FPoint diff(size_t j, size_t k) const;
    // The segment containing t (0 < t < 1): start key a, end key b, local u and span.
    void findSegment(float t, size_t& a, size_t& b, float& u, float& span) const;

    std::vector<Key> keys;
    bool closed = false;
    float totalLength = 0.0f;
};
