#pragma once
// A 3-D model as a resource: declared in the "ModelAnimations" section of a resource description
// ("animation" items with "id", "path" and optional "scaling", "rotation" and "translation"
// children that place the model), read from path + ".bin" when that file exists, else from the
// XML file at path. Handed out by the resource manager as clones, so every user animates its own.
#include <memory>

#include <rapidxml.hpp>

namespace SceneGraph {
class ModelNode;
}

namespace Render {

class ModelAnimation
{
public:
    using Element = rapidxml::xml_node<char>;

    // The factory's creator for the section's items.
    static ModelAnimation* Create(Element* element);
    explicit ModelAnimation(Element* element);
    explicit ModelAnimation(std::shared_ptr<SceneGraph::ModelNode> model) : model(std::move(model)) {}
    virtual ~ModelAnimation() = default;
    ModelAnimation(const ModelAnimation&) = delete;
    ModelAnimation& operator=(const ModelAnimation&) = delete;

    // A new resource with a clone of the model (none when this one has none).
    virtual ModelAnimation* clone() const;

    // Null when the model file could not be read.
    const std::shared_ptr<SceneGraph::ModelNode>& getModel() const { return model; }

private:
    std::shared_ptr<SceneGraph::ModelNode> model;
};

} // namespace Render
