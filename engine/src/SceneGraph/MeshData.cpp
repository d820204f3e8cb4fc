#include "SceneGraph/MeshData.h"

#include <algorithm>

namespace SceneGraph {

MeshData::MeshData(int vertexCount, int indexCount)
{
    // The counts come from model files: reserve no more than a sane mesh needs; the vectors grow
    // past that if the data really holds more.
    constexpr int reserveLimit = 1 << 16;
    vertices.reserve(std::size_t(std::clamp(vertexCount, 0, reserveLimit)));
    indices.reserve(std::size_t(std::clamp(indexCount, 0, reserveLimit * 3)));
}

void MeshData::addVertex(const math::Vector3& position, const math::Vector3& normal, float u, float v)
{
    vertices.push_back(MeshVertex{position, normal, u, v});
    bounds.Extend(position);
}

} // namespace SceneGraph
