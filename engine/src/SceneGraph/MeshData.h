#pragma once
// A mesh's geometry on the CPU: the source every upload copies from, shared by a mesh and all its
// copies and never changed after the mesh is uploaded.
#include "SceneGraph/BoundingBox.h"
#include "math/Vector3.h"

#include <cstdint>
#include <vector>

namespace SceneGraph {

// The 32-byte vertex of the plain mesh format: position, normal, texture coordinates.
struct MeshVertex
{
    math::Vector3 position;
    math::Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(MeshVertex) == 32, "plain mesh vertex layout");

class MeshData
{
public:
    MeshData(int vertexCount, int indexCount);

    void addVertex(const math::Vector3& position, const math::Vector3& normal, float u, float v);
    // Indices are 16-bit: a larger value wraps (70000 is stored as 4464).
    void addIndex(int index) { indices.push_back(static_cast<uint16_t>(index)); }

    const std::vector<MeshVertex>& getVertices() const { return vertices; }
    const std::vector<uint16_t>& getIndices() const { return indices; }
    const BoundingBox& getBoundingBox() const { return bounds; }

private:
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    BoundingBox bounds;
};

} // namespace SceneGraph
