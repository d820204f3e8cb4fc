/*
 * Runs a model as a set of named trees. A registered mesh node is held twice, in its tree and
 * among the model's children, as the same object. Lookups and cloning go through the name index,
 * which has to be rebuilt after the trees change. Each update resets the poses, lets the
 * animations change them and then computes world matrices from the top down. Cloning copies the
 * trees first and then uses node names to point bones and animation channels at the copies.
 * Drawing reads the world matrices left by the last update.
 */
#include "SceneGraph/ModelNode.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/ShaderProgram.h"
#include "SceneGraph/BoneContent.h"
#include "SceneGraph/KeyFramedAnimationChannel.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/SkinnedMesh.h"

namespace SceneGraph {

ModelNode::ModelNode(const std::string& name, std::weak_ptr<SceneNode> parent)
    : SceneNode(name, std::move(parent), KIND_MODEL)
{
}

bool ModelNode::addRootNode(const std::shared_ptr<SceneNode>& node)
{
    // False for a null node and for a name already taken, in which case the earlier root stays.
    return node && roots.emplace(node->getName(), node).second;
}

void ModelNode::registerMeshNodes(const std::shared_ptr<SceneNode>& node)
{
    if (!node)
        return;
    // addChild leaves the parent alone, so the mesh node keeps following its place in the tree. If
    // the name is already registered the node is not added, but the nodes below it are still
    // searched.
    if (node->getKind() == KIND_MESH)
        addChild(node);
    for (const auto& entry : node->getChildren())
        registerMeshNodes(entry.second);
}

void ModelNode::indexTree(const std::shared_ptr<SceneNode>& node)
{
    // emplace does not overwrite, so a later node with a used name stays out of the index while
    // its descendants are still visited.
    index.emplace(node->getName(), node);
    for (const auto& entry : node->getChildren())
        indexTree(entry.second);
}

void ModelNode::rebuildIndex()
{
    index.clear();
    for (const auto& entry : roots)
        indexTree(entry.second);
}

std::shared_ptr<SceneNode> ModelNode::getNode(const std::string& nodeName) const
{
    auto at = index.find(nodeName);
    return at == index.end() ? nullptr : at->second;
}

void ModelNode::addAnimation(const std::shared_ptr<Animation>& animation)
{
    // Unlike roots and indexed nodes, a later animation replaces an earlier one of the same name.
    if (animation)
        animations[animation->getName()] = animation;
}

std::shared_ptr<Animation> ModelNode::getAnimation(const std::string& animationName) const
{
    auto at = animations.find(animationName);
    return at == animations.end() ? nullptr : at->second;
}

void ModelNode::update(float dt)
{
    // The reset has to come before the animations, because they add to the local transforms.
    // Without it an offset of 2 would have grown to 4 by the second frame.
    resetToBase();
    for (const auto& entry : roots)
        entry.second->resetToBase();
    for (const auto& entry : animations)
        entry.second->update(dt);
    // The model's own matrix comes first because its roots multiply by it. The registered mesh
    // nodes are updated through their trees, not as children here.
    updateWorldMatrix();
    for (const auto& entry : roots)
        entry.second->update(dt);
    // The box is only extended, so it also takes in meshes added to the nodes since the last
    // frame.
    for (const auto& entry : children)
        bounds.ExtendBox(entry.second->getBoundingBox());
}

// --- Cloning ---------------------------------------------------------------------------------------

namespace {

// The bones of a cloned skinned mesh still name the source's nodes: bind them to the copy's nodes
// of the same names; a bone whose node is gone keeps its old one.
void rebindBones(const SceneNode& meshNode, const ModelNode& model)
{
    const auto* withMeshes = dynamic_cast<const MeshNode*>(&meshNode);
    if (!withMeshes)
        return;
    // Nodes are looked up in the model's index, so the index has to be built before this runs.
    for (const auto& mesh : withMeshes->getMeshes())
        if (auto* skinned = dynamic_cast<SkinnedMesh*>(mesh.get()))
            for (const auto& bone : skinned->getBones())
                if (auto oldNode = bone->getNode())
                    if (auto newNode = model.getNode(oldNode->getName()))
                        bone->setNode(newNode);
}

} // namespace

std::shared_ptr<SceneNode> ModelNode::clone() const
{
    auto copy = std::make_shared<ModelNode>(getName(), getParent());
    copyInto(*copy);   // the registered mesh nodes come along as its children
    copy->showSkeleton = showSkeleton;
    copy->showBounds = showBounds;

    for (const auto& [rootName, root] : roots)
    {
        // A root that is itself a registered mesh node was already cloned by copyInto and is found
        // here. Other roots are cloned now with everything below them.
        std::shared_ptr<SceneNode> node = copy->findNode(rootName);
        if (!node)
            node = root->clone();
        node->setParent(copy);
        copy->roots.emplace(rootName, node);
    }
    // The mesh, bone and channel lookups below all read this index, so it is built as soon as the
    // roots are in place.
    copy->rebuildIndex();

    // Registered mesh nodes become the indexed nodes of their names (the copies inside the tree,
    // which keep their real parents, so a copy draws where its source does).
    for (auto& [meshName, meshNode] : copy->children)
    {
        if (auto indexed = copy->getNode(meshName))
            meshNode = indexed;
        // Done after the swap above, so that the bones being bound belong to the mesh node that
        // stays in the copy.
        rebindBones(*meshNode, *copy);
    }

    for (const auto& [animationName, animation] : animations)
    {
        std::shared_ptr<Animation> animationCopy = animation->clone();
        Animation::Channels retargeted;
        // The cloned animation is still keyed by the source's nodes, so a second table is filled
        // and swapped in. A channel is dropped if its target is gone or the copy has no node of
        // that name.
        for (const auto& [target, channel] : animationCopy->getChannels())
        {
            auto oldTarget = target.lock();
            auto newTarget = oldTarget ? copy->getNode(oldTarget->getName()) : nullptr;
            if (newTarget)
                retargeted.emplace(newTarget, channel);
        }
        animationCopy->getChannels().swap(retargeted);
        copy->animations.emplace(animationName, animationCopy);
    }
    return copy;
}

// --- Debug overlays ----------------------------------------------------------------------------------

namespace {

// Lines in a flat colour with lighting, texturing and the bound program out of the way; the
// caller's state, its program included, comes back afterwards.
template <class DrawLines>
void drawOverlay(const math::Matrix4& world, const Color& colour, DrawLines drawLines)
{
    Render::RenderDeviceInterface& device = *Render::device;
    Render::ShaderProgram* program = device.GetShaderProgram();
    if (program)
        program->Unbind();
    const bool lighting = device.IsLightingEnabled();
    const Color previous = device.GetColor();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadMatrix(world);
    device.EnableLighting(false);
    device.EnableTexturing(false);
    device.SetColor(colour);
    drawLines(device);
    device.SetColor(previous);
    device.EnableTexturing(true);
    device.EnableLighting(lighting);
    // The pop has to act on the world stack, whatever mode drawLines left selected.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
    if (program)
        program->Bind();
}

} // namespace

// Draws a line from the node to each child and recurses; a leaf ends the recursion without
// drawing.
void ModelNode::drawSkeletonFrom(const SceneNode& node) const
{
    for (const auto& entry : node.getChildren())
    {
        Render::device->DrawLine(node.getWorldMatrix().getTranslation(), entry.second->getWorldMatrix().getTranslation());
        drawSkeletonFrom(*entry.second);
    }
}

void ModelNode::drawBounds() const
{
    if (bounds.isEmpty())
        return;
    const math::Vector3 a = bounds.min, b = bounds.max;
    // The bits of a corner's index pick its coordinates: bit 0 takes the maximum x, bit 1 the
    // maximum y, bit 2 the maximum z. Corner 5 (binary 101) is therefore (b.x, a.y, b.z). Each
    // edge joins two corners that differ in one bit, such as 4 and 6 along y, so the two tables
    // must keep the same order.
    const math::Vector3 corners[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z},
                                      {a.x, a.y, b.z}, {b.x, a.y, b.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}};
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : edges)
        Render::device->DrawLine(corners[edge[0]], corners[edge[1]]);
}

void ModelNode::draw()
{
    // The line ends are world positions already, so the overlay gets a default matrix instead of
    // the model's.
    if (showSkeleton)
        drawOverlay(math::Matrix4(), Color(255, 255, 255), [this](Render::RenderDeviceInterface& device) {
            for (const auto& entry : roots)
            {
                device.DrawLine(getWorldMatrix().getTranslation(), entry.second->getWorldMatrix().getTranslation());
                drawSkeletonFrom(*entry.second);
            }
        });
    // The box corners are not transformed beforehand, so here the model's world matrix is loaded.
    if (showBounds)
        drawOverlay(getWorldMatrix(), Color(255, 0, 0), [this](Render::RenderDeviceInterface&) { drawBounds(); });
}

} // namespace SceneGraph
