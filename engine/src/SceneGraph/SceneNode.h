#pragma once
// A node of a 3-D model: a rest pose relative to its parent (the base transform, also kept as
// translation, rotation and scale for the animations), the local transform of the current frame
// (rest pose plus what the animations add) and the world transform. Children are held by name;
// parents weakly, so dropping a model's top node frees its tree.
#include "SceneGraph/BoundingBox.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

#include <map>
#include <memory>
#include <string>

namespace SceneGraph {

class SceneNode : public std::enable_shared_from_this<SceneNode>
{
public:
    enum Kind { KIND_SCENE = 1, KIND_MESH = 2, KIND_MODEL = 3 };
    using Children = std::map<std::string, std::shared_ptr<SceneNode>>;

    SceneNode(const std::string& name, std::weak_ptr<SceneNode> parent, int kind = KIND_SCENE);
    virtual ~SceneNode() = default;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // A copy of the node and, recursively, of its children (who get the copy as parent).
    virtual std::shared_ptr<SceneNode> clone() const;
    // 0 for a plain node, 4 for a mesh node, 16 for a model node.
    virtual int getTypeMask() const { return 0; }
    // The world transform, then every child in name order; dt is only passed on.
    virtual void update(float dt);
    // A plain node draws nothing (and does not visit its children).
    virtual void draw() {}

    int getKind() const { return kind; }
    const std::string& getName() const { return name; }
    std::shared_ptr<SceneNode> getParent() const { return parent.lock(); }
    void setParent(std::weak_ptr<SceneNode> value) { parent = std::move(value); }

    // False, and nothing changes, when a child of that name exists; the child's parent is left.
    bool addChild(const std::shared_ptr<SceneNode>& child);
    const Children& getChildren() const { return children; }
    // A child of that name, else the first hit of each child's search in name order.
    std::shared_ptr<SceneNode> findNode(const std::string& nodeName) const;

    // Also splits the matrix into base translation, rotation and scale. The local transform stays.
    void setBaseTransform(const math::Matrix4& matrix);
    void setLocalTransform(const math::Matrix4& matrix) { local = matrix; }
    void addToLocalTransform(const math::Matrix4& matrix) { local += matrix; }
    // Local := base for this node and every descendant.
    void resetToBase();
    // World := local × parent's world, or local alone when the parent is gone.
    void updateWorldMatrix();

    const math::Matrix4& getBaseTransform() const { return base; }
    const math::Matrix4& getLocalTransform() const { return local; }
    const math::Matrix4& getWorldMatrix() const { return world; }
    const math::Vector3& getBaseTranslation() const { return baseTranslation; }
    const math::Quaternion& getBaseRotation() const { return baseRotation; }
    const math::Vector3& getBaseScale() const { return baseScale; }
    const BoundingBox& getBoundingBox() const { return bounds; }

protected:
    // Copies this node's own fields (not the children) into a node made by a subclass's clone,
    // then clones the children under it.
    void copyInto(SceneNode& copy) const;

    Children children;
    BoundingBox bounds;

private:
    int kind;
    std::string name;
    std::weak_ptr<SceneNode> parent;
    math::Matrix4 base;
    math::Vector3 baseTranslation;
    math::Quaternion baseRotation;
    math::Vector3 baseScale{0.0f, 0.0f, 0.0f};
    math::Matrix4 local;
    math::Matrix4 world;
};

} // namespace SceneGraph
