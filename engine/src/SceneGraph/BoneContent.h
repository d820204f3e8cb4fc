#pragma once
// One bone of a skinned mesh: the node it follows, its offset matrix (model space to the bone's
// rest space) and the vertices it moves with their weights. The offset and the weights are shared
// by a bone and its clones; the node is each bone's own.
#include "math/Matrix4.h"

#include <memory>
#include <utility>
#include <vector>

namespace SceneGraph {

class SceneNode;

class BoneContent
{
public:
    struct Content
    {
        math::Matrix4 offset;
        std::vector<std::pair<int, float>> weights;   // (vertex index, weight) in the order added
    };

    BoneContent(std::weak_ptr<SceneNode> node, const math::Matrix4& offset);
    virtual ~BoneContent() = default;
    virtual std::shared_ptr<BoneContent> clone() const;

    void setNode(std::weak_ptr<SceneNode> value) { node = std::move(value); }
    std::shared_ptr<SceneNode> getNode() const { return node.lock(); }
    void addWeight(int vertex, float weight) { content->weights.emplace_back(vertex, weight); }
    const math::Matrix4& getOffsetMatrix() const { return content->offset; }
    const std::vector<std::pair<int, float>>& getWeights() const { return content->weights; }
    // offset × the node's world matrix; a bone whose node is missing uses its offset alone.
    math::Matrix4 currentMatrix() const;

private:
    std::weak_ptr<SceneNode> node;
    std::shared_ptr<Content> content;
};

} // namespace SceneGraph
