#pragma once
// One indexed triangle list: the geometry on the CPU (MeshData, shared by every copy) and in a
// vertex and an index buffer that the render device made. Drawn inside the world transform its
// mesh node has loaded.
#include "SceneGraph/DeviceBuffer.h"
#include "SceneGraph/Material.h"
#include "SceneGraph/MeshData.h"

#include <memory>

namespace SceneGraph {

class Mesh
{
public:
    // Buffers for vertexCount vertices of the format and faceCount × 3 16-bit indices.
    Mesh(int format, int vertexSize, int vertexCount, int faceCount);
    virtual ~Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A plain (format 0) mesh, the kind of every mesh without bones.
    static std::shared_ptr<Mesh> create(int vertexCount, int faceCount);

    // A copy with buffers of its own, the same mesh data and a copy of the material; uploaded.
    virtual std::shared_ptr<Mesh> clone() const;
    // Writes the mesh data into the buffers (cut to their size); nothing without mesh data.
    virtual void upload();
    virtual void draw();

    void setMeshData(std::shared_ptr<MeshData> data) { meshData = std::move(data); }
    const std::shared_ptr<MeshData>& getMeshData() const { return meshData; }
    void setMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    const std::shared_ptr<Material>& getMaterial() const { return material; }

    int getVertexSize() const { return vertexSize; }
    int getVertexCount() const { return vertexCount; }
    int getFaceCount() const { return faceCount; }
    const std::shared_ptr<MeshVertexBuffer>& getVertexBuffer() const { return vertexBuffer; }
    const std::shared_ptr<MeshIndexBuffer>& getIndexBuffer() const { return indexBuffer; }

protected:
    // Material, texture factor, the draw call: the part every mesh kind shares.
    void drawBuffers();
    void uploadIndices();
    // Copies what a clone shares (mesh data) and owns a copy of (material).
    void copySharedInto(Mesh& copy) const;

    int vertexSize;
    int vertexCount;
    int faceCount;
    std::shared_ptr<MeshVertexBuffer> vertexBuffer;
    std::shared_ptr<MeshIndexBuffer> indexBuffer;
    std::shared_ptr<Material> material;
    std::shared_ptr<MeshData> meshData;
};

} // namespace SceneGraph
