#pragma once
// The top of a 3-D model: its top-level nodes, a name index of every node, its mesh nodes
// (registered as its own children) and its animations. One update is one frame: every node back
// to its rest pose, the animations add their offsets, the world matrices are recomputed.
#include "SceneGraph/Animation.h"
#include "SceneGraph/SceneNode.h"

#include <map>

namespace SceneGraph {

class ModelNode : public SceneNode
{
public:
    using NodeMap = std::map<std::string, std::shared_ptr<SceneNode>>;
    using AnimationMap = std::map<std::string, std::shared_ptr<Animation>>;

    explicit ModelNode(const std::string& name, std::weak_ptr<SceneNode> parent = {});

    // A model sharing no nodes, meshes, buffers, materials, bones or channels with this one (only
    // mesh data, bone weights and animation keys); its bones and channels follow its own nodes.
    std::shared_ptr<SceneNode> clone() const override;
    int getTypeMask() const override { return 16; }
    void update(float dt) override;
    // Only the debug overlays (skeleton, bounds); the mesh nodes draw the geometry.
    void draw() override;

    bool addRootNode(const std::shared_ptr<SceneNode>& node);
    // Registers the node, when it is a mesh node, and every mesh node below it.
    void registerMeshNodes(const std::shared_ptr<SceneNode>& node);
    // Every node by name, roots in name order, each followed depth-first by its descendants; the
    // first node met with a name keeps it.
    void rebuildIndex();
    std::shared_ptr<SceneNode> getNode(const std::string& nodeName) const;
    void addAnimation(const std::shared_ptr<Animation>& animation);
    std::shared_ptr<Animation> getAnimation(const std::string& animationName) const;

    const NodeMap& getRootNodes() const { return roots; }
    const NodeMap& getIndex() const { return index; }
    const AnimationMap& getAnimations() const { return animations; }
    // The registered mesh nodes, by name.
    const Children& getMeshNodes() const { return children; }

    bool showSkeleton = false;
    bool showBounds = false;

private:
    void indexTree(const std::shared_ptr<SceneNode>& node);
    void drawSkeletonFrom(const SceneNode& node) const;
    void drawBounds() const;

    NodeMap roots;
    NodeMap index;
    AnimationMap animations;
};

} // namespace SceneGraph
