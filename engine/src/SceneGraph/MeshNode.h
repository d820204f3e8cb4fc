#pragma once
// A scene node that carries meshes and draws them inside its world transform.
#include "SceneGraph/Mesh.h"
#include "SceneGraph/SceneNode.h"

#include <vector>

namespace SceneGraph {

class MeshNode : public SceneNode
{
public:
    MeshNode(const std::string& name, std::weak_ptr<SceneNode> parent);

    // Every mesh is cloned too, so a copy shares no buffers or materials with its source.
    std::shared_ptr<SceneNode> clone() const override;
    int getTypeMask() const override { return 4; }
    void draw() override;

    // Appends the mesh and grows the node's bounds (in its own space) by its data's box.
    void addMesh(const std::shared_ptr<Mesh>& mesh);
    const std::vector<std::shared_ptr<Mesh>>& getMeshes() const { return meshes; }
    std::vector<std::shared_ptr<Mesh>>& getMeshes() { return meshes; }

private:
    std::vector<std::shared_ptr<Mesh>> meshes;
};

} // namespace SceneGraph
