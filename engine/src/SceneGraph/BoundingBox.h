#pragma once
#include "math/Vector3.h"

#include <limits>

namespace SceneGraph {

// An axis-aligned box. The empty box has min at +infinity and max at -infinity, so the first
// point extended into it sets both corners.
struct BoundingBox
{
    math::Vector3 min{std::numeric_limits<float>::infinity()};
    math::Vector3 max{-std::numeric_limits<float>::infinity()};

    bool isEmpty() const { return min.x > max.x; }
    void Extend(const math::Vector3& p);
    void Extend(float x, float y, float z) { Extend(math::Vector3(x, y, z)); }
    // Extending by an empty box changes nothing.
    void ExtendBox(const BoundingBox& other);
};

} // namespace SceneGraph
