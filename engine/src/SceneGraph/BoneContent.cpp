/*
 * Ties a bone to a scene node it does not own and multiplies the shared offset by that node's
 * world matrix whenever the current matrix is asked for.
 */
#include "SceneGraph/BoneContent.h"

#include "SceneGraph/SceneNode.h"

namespace SceneGraph {

BoneContent::BoneContent(std::weak_ptr<SceneNode> node, const math::Matrix4& offset)
    : node(std::move(node)), content(std::make_shared<Content>())
{
    content->offset = offset;
}

std::shared_ptr<BoneContent> BoneContent::clone() const
{
    // The matrix passed here is a placeholder: the next line swaps the new Content for the shared
    // one, so a weight added through either bone shows in both.
    auto copy = std::make_shared<BoneContent>(node, math::Matrix4());
    copy->content = content;
    return copy;
}

math::Matrix4 BoneContent::currentMatrix() const
{
    if (auto bound = node.lock())
        return content->offset * bound->getWorldMatrix();
    return content->offset;
}

} // namespace SceneGraph
