#pragma once
// Models stored as XML: root "model" with "node" trees, "meshes", "materials" and "animations".
#include "SceneGraph/ContentProvider.h"

#include <rapidxml.hpp>

namespace SceneGraph {

class KeyFramedAnimation;
class Material;

class XmlContentProvider : public ContentProvider
{
public:
    std::shared_ptr<ModelNode> load(const std::string& path) override;
    // The same from text in memory; name labels the log lines.
    std::shared_ptr<ModelNode> loadText(const std::string& text, const std::string& name);

private:
    using Node = rapidxml::xml_node<char>;

    std::shared_ptr<ModelNode> build(Node* root);
    std::shared_ptr<SceneNode> readNode(Node* element, const std::shared_ptr<SceneNode>& parent);
    std::shared_ptr<Mesh> readMesh(Node* element);
    std::shared_ptr<Material> readMaterial(const std::string& id);
    std::shared_ptr<KeyFramedAnimation> readAnimation(Node* element, const ModelNode& model);

    Node* modelElement = nullptr;
    PendingBones pendingBones;
    std::string fileName;
    bool failed = false;
    int depth = 0;
};

} // namespace SceneGraph
