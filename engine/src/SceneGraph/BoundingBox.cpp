#include "SceneGraph/BoundingBox.h"

#include <algorithm>

namespace SceneGraph {

void BoundingBox::Extend(const math::Vector3& p)
{
    min = math::Vector3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = math::Vector3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

void BoundingBox::ExtendBox(const BoundingBox& other)
{
    // An empty box's corners are the infinities, which would make this box endless.
    if (other.isEmpty())
        return;
    Extend(other.min);
    Extend(other.max);
}

} // namespace SceneGraph
