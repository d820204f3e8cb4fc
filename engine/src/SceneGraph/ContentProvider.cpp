/*
 * Helpers for model loaders: one ties bones read early to their nodes by name, the other picks the
 * mesh class from the bone count and what the device can skin.
 */
#include "SceneGraph/ContentProvider.h"

#include "Render/RenderDeviceInterface.h"
#include "SceneGraph/BoneContent.h"
#include "SceneGraph/GPUSkinnedMesh.h"
#include "SceneGraph/SoftwareSkinnedMesh.h"

namespace SceneGraph {

void ContentProvider::bindPendingBones(const ModelNode& model, const PendingBones& pending)
{
    // Several bones may wait under the same node name; each of them gets that node.
    for (const auto& [nodeName, bone] : pending)
        if (auto node = model.getNode(nodeName))
            bone->setNode(node);
}

std::shared_ptr<Mesh> ContentProvider::makeMesh(int vertexCount, int faceCount, int boneCount)
{
    if (boneCount <= 0)
        return Mesh::create(vertexCount, faceCount);
    if (Render::device->SupportsGpuSkinning(boneCount))
        return GPUSkinnedMesh::create(vertexCount, faceCount);
    return SoftwareSkinnedMesh::create(vertexCount, faceCount);
}

} // namespace SceneGraph
