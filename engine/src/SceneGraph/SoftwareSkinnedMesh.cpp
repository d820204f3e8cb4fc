/*
 * Skins a mesh on the CPU and writes the result into a plain vertex buffer. Uploading prepares the
 * influence lists and the indices, while the vertices are written at draw time, and only when a
 * bone has moved or nothing has been written since the upload. Each pass starts from the unchanged
 * mesh data, so errors do not build up from frame to frame.
 */
#include "SceneGraph/SoftwareSkinnedMesh.h"

#include "Render/RenderDeviceInterface.h"

#include <algorithm>

namespace SceneGraph {

SoftwareSkinnedMesh::SoftwareSkinnedMesh(int vertexCount, int faceCount)
    : SkinnedMesh(VERTEX_PLAIN, meshVertexSize(VERTEX_PLAIN), vertexCount, faceCount)
{
}

std::shared_ptr<SoftwareSkinnedMesh> SoftwareSkinnedMesh::create(int vertexCount, int faceCount)
{
    return std::make_shared<SoftwareSkinnedMesh>(vertexCount, faceCount);
}

std::shared_ptr<Mesh> SoftwareSkinnedMesh::clone() const
{
    auto copy = std::make_shared<SoftwareSkinnedMesh>(vertexCount, faceCount);
    copySkinInto(*copy);
    copy->upload();
    return copy;
}

void SoftwareSkinnedMesh::upload()
{
    resizeBoneMatrices();
    // Forces the next draw to write the vertices even if no bone moves.
    written = false;
    if (!meshData)
        return;
    influences = buildInfluences();
    uploadIndices();
}

void SoftwareSkinnedMesh::skin()
{
    updateBoneMatrices();
    if (changedCount == 0 && written)
        return;
    if (!meshData || !vertexBuffer)
        return;
    auto* out = static_cast<MeshVertex*>(vertexBuffer->lock());
    if (!out)
        return;
    const auto& vertices = meshData->getVertices();
    // The influence lists date from the last upload, so their number limits the loop along with
    // the data and the buffer.
    const std::size_t count = std::min({vertices.size(), influences.size(), std::size_t(vertexBuffer->getCount())});
    for (std::size_t v = 0; v < count; ++v)
    {
        const MeshVertex& source = vertices[v];
        MeshVertex& target = out[v];
        // A vertex without influences keeps this unblended copy.
        target = source;
        const auto& list = influences[v];
        if (list.empty())
            continue;
        // Starts from all zeros because the weighted matrices are summed into it. Two bones
        // shifted by (2, 0, 0) and (0, 4, 0), each weighted 0.5, give a shift of (1, 2, 0). The
        // weights are used as they come, without scaling their sum to 1.
        math::Matrix4 blended(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const auto& [bone, weight] : list)
            for (int e = 0; e < 16; ++e)
                blended.m[e] += boneMatrices[std::size_t(bone)].m[e] * weight;
        target.position = source.position.TransformCoord(blended);
        math::Vector3 normal = source.normal.TransformNormal(blended);
        // A normal blended to nothing has no direction to keep; the rest normal stays.
        if (normal.Length() > 1e-12f)
        {
            normal.Normalize();
            target.normal = normal;
        }
    }
    vertexBuffer->unlock();
    written = true;
    ++writeCount;
}

void SoftwareSkinnedMesh::draw()
{
    skin();
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    // The bone matrices already include the nodes' world transforms, so the matrix loaded by the
    // mesh node must not be applied a second time.
    device.LoadMatrix(math::Matrix4());
    drawBuffers();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

} // namespace SceneGraph
