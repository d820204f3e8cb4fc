/*
 * Holds a list of meshes and draws them under the node's world matrix, which an earlier update has
 * to have computed.
 */
#include "SceneGraph/MeshNode.h"

#include "Render/RenderDeviceInterface.h"

namespace SceneGraph {

MeshNode::MeshNode(const std::string& name, std::weak_ptr<SceneNode> parent)
    : SceneNode(name, std::move(parent), KIND_MESH)
{
}

std::shared_ptr<SceneNode> MeshNode::clone() const
{
    auto copy = std::make_shared<MeshNode>(getName(), getParent());
    copyInto(*copy);
    // copyInto has already brought the bounds over, so the copies are appended directly instead of
    // through addMesh.
    for (const auto& mesh : meshes)
        copy->meshes.push_back(mesh->clone());
    return copy;
}

void MeshNode::addMesh(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh)
        return;
    meshes.push_back(mesh);
    // The box counts only if the mesh data is set before the mesh is added.
    if (mesh->getMeshData())
        bounds.ExtendBox(mesh->getMeshData()->getBoundingBox());
}

void MeshNode::draw()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadMatrix(getWorldMatrix());
    for (const auto& mesh : meshes)
        mesh->draw();
    // Selected again in case a mesh's draw changed the mode, so that the pop matches the push
    // above.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

} // namespace SceneGraph
