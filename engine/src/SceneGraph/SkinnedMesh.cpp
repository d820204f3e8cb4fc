/*
 * Skins a mesh through the device's vertex blending. Uploading turns the per-bone weight lists
 * into per-vertex influences and packs them into the vertex buffer beside the rest pose. Drawing
 * then only refreshes the bone matrices and hands them to the device, so the vertices are not
 * rewritten each frame. The matrix update, the influence lists and the copying of bones also serve
 * subclasses that blend in other ways.
 */
#include "SceneGraph/SkinnedMesh.h"

#include "Render/RenderDeviceInterface.h"

#include <algorithm>
#include <cstring>

namespace SceneGraph {

namespace {

// The 48-byte vertex of device vertex blending.
struct Blend3Vertex
{
    float x, y, z;
    // Three weights go with four indices; the fourth weight is not stored but derived when
    // blending.
    float weights[3];
    uint8_t indices[4];
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Blend3Vertex) == 48, "blended vertex layout");

} // namespace

SkinnedMesh::SkinnedMesh(int vertexCount, int faceCount)
    : SkinnedMesh(VERTEX_BLEND3, meshVertexSize(VERTEX_BLEND3), vertexCount, faceCount)
{
}

SkinnedMesh::SkinnedMesh(int format, int vertexSize, int vertexCount, int faceCount)
    : Mesh(format, vertexSize, vertexCount, faceCount)
{
}

void SkinnedMesh::copySkinInto(SkinnedMesh& copy) const
{
    copySharedInto(copy);
    copy.bones.clear();
    // Bones are cloned so that a copy can be bound to other nodes without moving the source's
    // bones.
    for (const auto& bone : bones)
        copy.bones.push_back(bone->clone());
    copy.boneMatrices = boneMatrices;
}

std::shared_ptr<Mesh> SkinnedMesh::clone() const
{
    auto copy = std::make_shared<SkinnedMesh>(vertexCount, faceCount);
    copySkinInto(*copy);
    // Has to follow copySkinInto, since the upload reads the mesh data and the bones.
    copy->upload();
    return copy;
}

void SkinnedMesh::resizeBoneMatrices()
{
    boneMatrices.resize(bones.size());
    previousBoneMatrices.resize(bones.size());
}

void SkinnedMesh::updateBoneMatrices()
{
    changedCount = 0;
    resizeBoneMatrices();
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        const math::Matrix4 m = bones[i]->currentMatrix();
        boneMatrices[i] = m;
        // The previous matrix is replaced only when a change is counted, so slow drift adds up
        // instead of being lost. An element moving 0.000004 a frame passes the 0.00001 tolerance
        // on the third frame, at 0.000012.
        if (m != previousBoneMatrices[i])
        {
            ++changedCount;
            previousBoneMatrices[i] = m;
        }
    }
}

SkinnedMesh::Influences SkinnedMesh::buildInfluences() const
{
    Influences influences(meshData ? meshData->getVertices().size() : 0);
    // Going bone by bone gives each list its bone order. A vertex weighted 0.6 by bone 0 and 0.4
    // by bone 2 gets (0, 0.6), (2, 0.4).
    for (std::size_t i = 0; i < bones.size(); ++i)
        for (const auto& [vertex, weight] : bones[i]->getWeights())
            if (vertex >= 0 && std::size_t(vertex) < influences.size())
                influences[std::size_t(vertex)].emplace_back(int(i), weight);
    return influences;
}

void SkinnedMesh::upload()
{
    resizeBoneMatrices();
    if (!meshData)
        return;
    const Influences influences = buildInfluences();
    // Vertices are written only if the buffer has this layout; the indices are uploaded either
    // way.
    if (vertexBuffer && vertexBuffer->getElementSize() == int(sizeof(Blend3Vertex)))
        if (auto* out = static_cast<Blend3Vertex*>(vertexBuffer->lock()))
        {
            const auto& vertices = meshData->getVertices();
            const std::size_t count = std::min<std::size_t>(vertices.size(), std::size_t(vertexBuffer->getCount()));
            for (std::size_t v = 0; v < count; ++v)
            {
                Blend3Vertex& o = out[v];
                // Clears the slots that the influences below leave unused.
                std::memset(&o, 0, sizeof o);
                o.x = vertices[v].position.x, o.y = vertices[v].position.y, o.z = vertices[v].position.z;
                o.nx = vertices[v].normal.x, o.ny = vertices[v].normal.y, o.nz = vertices[v].normal.z;
                o.u = vertices[v].u, o.v = vertices[v].v;
                const auto& list = influences[v];
                // The first four influences in bone order are kept, not the four heaviest. With
                // five, the fourth leaves only its index and the fifth is dropped.
                for (std::size_t f = 0; f < std::min<std::size_t>(4, list.size()); ++f)
                {
                    o.indices[f] = uint8_t(list[f].first);
                    if (f < 3)
                        o.weights[f] = list[f].second;
                }
            }
            vertexBuffer->unlock();
        }
    uploadIndices();
}

void SkinnedMesh::draw()
{
    updateBoneMatrices();
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetWorldMatrices(boneMatrices);
    device.EnableVertexBlending(true);
    drawBuffers();
    // Switched off again so that meshes drawn later are not blended.
    device.EnableVertexBlending(false);
}

} // namespace SceneGraph
