/*
 * Keeps a tree of named nodes whose transforms are combined from parent to child. The base
 * transform is copied into the local one by a reset, callers may then add to the local one, and an
 * update multiplies the result down the tree. A changed base therefore reaches the world matrices
 * only after a reset and an update.
 */
#include "SceneGraph/SceneNode.h"

namespace SceneGraph {

SceneNode::SceneNode(const std::string& name, std::weak_ptr<SceneNode> parent, int kind)
    : kind(kind), name(name), parent(std::move(parent))
{
}

void SceneNode::copyInto(SceneNode& copy) const
{
    copy.parent = parent;
    copy.base = base;
    copy.baseTranslation = baseTranslation;
    copy.baseRotation = baseRotation;
    copy.baseScale = baseScale;
    copy.local = local;
    copy.world = world;
    copy.bounds = bounds;
    for (const auto& [childName, child] : children)
    {
        std::shared_ptr<SceneNode> childCopy = child->clone();
        // weak_from_this is empty unless a shared_ptr already owns the copy, so clone methods
        // create it with make_shared before calling copyInto.
        childCopy->setParent(copy.weak_from_this());
        copy.children.emplace(childName, childCopy);
    }
}

std::shared_ptr<SceneNode> SceneNode::clone() const
{
    auto copy = std::make_shared<SceneNode>(name, parent, kind);
    copyInto(*copy);
    return copy;
}

void SceneNode::update(float dt)
{
    // Comes before the children, which multiply by this matrix.
    updateWorldMatrix();
    for (const auto& entry : children)
        entry.second->update(dt);
}

bool SceneNode::addChild(const std::shared_ptr<SceneNode>& child)
{
    if (!child)
        return false;
    return children.emplace(child->getName(), child).second;
}

std::shared_ptr<SceneNode> SceneNode::findNode(const std::string& nodeName) const
{
    auto at = children.find(nodeName);
    if (at != children.end())
        return at->second;
    // Searched only after the direct children, so a direct child wins over a deeper node of the
    // same name.
    for (const auto& entry : children)
        if (auto found = entry.second->findNode(nodeName))
            return found;
    return nullptr;
}

void SceneNode::setBaseTransform(const math::Matrix4& matrix)
{
    base = matrix;
    base.decompose(baseScale, baseRotation, baseTranslation);
}

void SceneNode::resetToBase()
{
    local = base;
    for (const auto& entry : children)
        entry.second->resetToBase();
}

void SceneNode::updateWorldMatrix()
{
    // With a local shift of (1, 0, 0) under a parent shifted by (0, 2, 0), the node ends up at (1,
    // 2, 0). The parent's matrix has to be current already.
    if (auto parentNode = parent.lock())
        world = local * parentNode->world;
    else
        world = local;
}

} // namespace SceneGraph
