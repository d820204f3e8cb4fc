/*
 * Holds the device buffers of a mesh, fills them from its mesh data and draws them. The
 * constructor asks the device for buffers, so Render::device must exist before a mesh is made.
 * upload copies vertices and indices in and does nothing until mesh data is set, while drawBuffers
 * sets material and program constants before the indexed draw. Skinned meshes reuse uploadIndices
 * and drawBuffers around their own vertex work.
 */
#include "SceneGraph/Mesh.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/ShaderProgram.h"

#include <algorithm>
#include <cstring>

namespace SceneGraph {

Mesh::Mesh(int format, int vertexSize, int vertexCount, int faceCount)
    : vertexSize(vertexSize), vertexCount(vertexCount), faceCount(faceCount)
{
    vertexBuffer = Render::device->CreateMeshVertexBuffer(format, vertexSize, vertexCount);
    // Three indices a face, in the narrow form that matches the uint16_t copy in uploadIndices.
    indexBuffer = Render::device->CreateMeshIndexBuffer(false, faceCount * 3);
}

std::shared_ptr<Mesh> Mesh::create(int vertexCount, int faceCount)
{
    return std::make_shared<Mesh>(VERTEX_PLAIN, meshVertexSize(VERTEX_PLAIN), vertexCount, faceCount);
}

// The geometry is shared, but the material is cloned so that recolouring the copy leaves the
// source alone.
void Mesh::copySharedInto(Mesh& copy) const
{
    copy.meshData = meshData;
    if (material)
        copy.material = material->clone();
}

std::shared_ptr<Mesh> Mesh::clone() const
{
    // A clone is always a plain mesh of the source's sizes.
    auto copy = std::make_shared<Mesh>(VERTEX_PLAIN, vertexSize, vertexCount, faceCount);
    copySharedInto(*copy);
    // The copy has new buffers of its own, and upload needs the mesh data shared just above to
    // fill them.
    copy->upload();
    return copy;
}

void Mesh::upload()
{
    if (!meshData)
        return;
    if (vertexBuffer)
        if (void* out = vertexBuffer->lock())
        {
            const auto& vertices = meshData->getVertices();
            // Counts whole vertices that fit, so mesh data larger than the buffer is cut off and
            // smaller data is not read past its end.
            const std::size_t room = std::size_t(vertexBuffer->getByteSize()) / sizeof(MeshVertex);
            std::memcpy(out, vertices.data(), std::min(vertices.size(), room) * sizeof(MeshVertex));
            vertexBuffer->unlock();
        }
    uploadIndices();
}

void Mesh::uploadIndices()
{
    if (!meshData || !indexBuffer)
        return;
    if (void* out = indexBuffer->lock())
    {
        const auto& indices = meshData->getIndices();
        // Limited by both sides, as for the vertices; getCount is in indices, not bytes or faces.
        const std::size_t count = std::min<std::size_t>(indices.size(), std::size_t(indexBuffer->getCount()));
        std::memcpy(out, indices.data(), count * sizeof(uint16_t));
        indexBuffer->unlock();
    }
}

void Mesh::drawBuffers()
{
    Render::RenderDeviceInterface& device = *Render::device;
    if (device.IsPicking())
        device.EnableLighting(false);   // picking draws flat ids; lighting stays off afterwards
    else if (material)
        device.SetMaterial(*material);
    device.UseColorAsTextureFactor();
    // A content program places the mesh with its own constant.
    Render::ShaderProgram* program = device.GetShaderProgram();
    // Looks at the program bound now, so a caller with its own program must bind it before coming
    // here, as GPUSkinnedMesh::draw does.
    if (program && program->HasVertexConstant("mModelViewProj"))
    {
        const math::Matrix4 worldViewProj = device.GetWorldViewProjMatrix();
        program->SetVertexConstant("mModelViewProj", worldViewProj.data(), 16);
    }
    // A mesh lacking either buffer draws nothing, though the lighting or material state above has
    // already been set.
    if (vertexBuffer && indexBuffer)
        device.DrawMeshBufferIndexed(3, vertexBuffer.get(), indexBuffer.get());
}

void Mesh::draw() { drawBuffers(); }

} // namespace SceneGraph
