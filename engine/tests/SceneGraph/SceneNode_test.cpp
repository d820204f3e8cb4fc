// The node tree, the model's frame (rest pose, animations, world transforms) and model clones.
#include "SceneGraph/KeyFramedAnimation.h"
#include "SceneGraph/KeyFramedAnimationChannel.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/ModelNode.h"

#include <gtest/gtest.h>

using namespace SceneGraph;
using math::Matrix4;
using math::Vector3;

namespace {

// Passing a parent sets only the link upwards. The parent does not know the node until addChild or
// addRootNode is called, which the tests use to make nodes that are refused.
std::shared_ptr<SceneNode> node(const std::string& name, std::shared_ptr<SceneNode> parent = nullptr)
{
    return std::make_shared<SceneNode>(name, parent);
}

} // namespace

TEST(SceneGraphNode, DuplicateChildIsRefusedAndSearchGoesDepthFirstInNameOrder)
{
    auto root = node("root");
    // "b" is created and added before "a", so a search in order of insertion would find the wrong
    // "x" below.
    auto b = node("b", root), a = node("a", root);
    ASSERT_TRUE(root->addChild(b));
    ASSERT_TRUE(root->addChild(a));
    auto second = node("a", root);
    EXPECT_FALSE(root->addChild(second));
    EXPECT_EQ(root->findNode("a"), a);

    // "x" lives under both children; the one under "a" (first in name order) wins.
    auto xUnderA = node("x", a), xUnderB = node("x", b);
    a->addChild(xUnderA);
    b->addChild(xUnderB);
    EXPECT_EQ(root->findNode("x"), xUnderA);
    EXPECT_EQ(root->findNode("missing"), nullptr);

    // The refused child is never updated.
    second->setLocalTransform(Matrix4::translation(9, 9, 9));
    root->update(0.0f);
    EXPECT_EQ(second->getWorldMatrix(), Matrix4());
}

TEST(SceneGraphNode, WorldTransformFollowsTheParentUntilItIsFreed)
{
    auto parent = node("parent");
    auto child = node("child", parent);
    parent->addChild(child);
    parent->setLocalTransform(Matrix4::translation(10, 0, 0));
    child->setLocalTransform(Matrix4::scaling(2, 2, 2));
    parent->update(0.0f);
    // Row vectors: the child's scale applies first, then the parent's move.
    EXPECT_EQ(child->getWorldMatrix().getTranslation(), Vector3(10, 0, 0));
    EXPECT_EQ(child->getWorldMatrix(), Matrix4::scaling(2, 2, 2) * Matrix4::translation(10, 0, 0));

    // The child holds its parent weakly, so this frees the parent. From then on the child's world
    // matrix is its local transform alone.
    parent.reset();
    child->updateWorldMatrix();
    EXPECT_EQ(child->getWorldMatrix(), Matrix4::scaling(2, 2, 2));
}

TEST(SceneGraphNode, BaseTransformIsSplitIntoItsParts)
{
    const math::Quaternion turn(0.3f, 0.2f, 0.1f);
    const Matrix4 m = Matrix4::compose(Vector3(2, 3, 4), turn, Vector3(5, 6, 7));
    auto n = node("n");
    n->setBaseTransform(m);
    EXPECT_EQ(n->getLocalTransform(), Matrix4());   // the local transform is left alone
    EXPECT_NEAR(n->getBaseScale().y, 3.0f, 1e-5f);
    EXPECT_EQ(n->getBaseTranslation(), Vector3(5, 6, 7));
    // The rotation is checked by putting the parts together again, not by comparing quaternions: a
    // quaternion and its negative stand for the same turn.
    EXPECT_TRUE(Matrix4::compose(n->getBaseScale(), n->getBaseRotation(), n->getBaseTranslation()).equals(m, 1e-5f));
}

// With no animation to pose the nodes, update copies each base transform into the local one before
// it computes the world matrices. Without that copy the leftover scale of 7 would stay in the
// result.
TEST(SceneGraphModel, UpdateWithoutAnimationsRestoresTheRestPose)
{
    auto model = std::make_shared<ModelNode>("model");
    auto root = node("root", model);
    auto leaf = std::make_shared<MeshNode>("leaf", root);
    root->addChild(leaf);
    model->addRootNode(root);
    // Given only the root, this finds the leaf below it, so the tree has to be complete first. The
    // same goes for the index behind getNode.
    model->registerMeshNodes(root);
    model->rebuildIndex();
    model->setBaseTransform(Matrix4::translation(0, 0, 5));
    root->setBaseTransform(Matrix4::translation(1, 0, 0));
    leaf->setBaseTransform(Matrix4::rotationZ(0.5f));
    leaf->setLocalTransform(Matrix4::scaling(7, 7, 7));   // left over from an earlier frame

    model->update(0.016f);
    EXPECT_EQ(leaf->getLocalTransform(), leaf->getBaseTransform());
    // From the inside out: the leaf's turn, the root's move, the model's move. The leaf's origin
    // ends at (1, 0, 5).
    EXPECT_EQ(leaf->getWorldMatrix(), Matrix4::rotationZ(0.5f) * Matrix4::translation(1, 0, 0) *
                                          Matrix4::translation(0, 0, 5));
    EXPECT_EQ(model->getMeshNodes().count("leaf"), 1u);
    EXPECT_EQ(model->getNode("leaf"), leaf);
    EXPECT_FALSE(model->showSkeleton || model->showBounds);
}

TEST(SceneGraphModel, IndexKeepsTheFirstNodeOfAName)
{
    auto model = std::make_shared<ModelNode>("model");
    auto a = node("a", model), b = node("b", model);
    auto twinUnderA = node("twin", a), twinUnderB = node("twin", b);
    a->addChild(twinUnderA);
    b->addChild(twinUnderB);
    // Added in reverse on purpose: the index has to follow name order, in which "a" and its twin
    // come first.
    model->addRootNode(b);
    model->addRootNode(a);
    EXPECT_FALSE(model->addRootNode(node("a", model)));
    model->rebuildIndex();
    EXPECT_EQ(model->getNode("twin"), twinUnderA);
}

// Clones must not share nodes or playback. One of three models plays, all three are updated by the
// same time, and only that one may move.
TEST(SceneGraphModel, ClonesAnimateIndependently)
{
    auto model = std::make_shared<ModelNode>("model");
    auto root = node("root", model);
    model->addRootNode(root);
    model->rebuildIndex();
    auto animation = std::make_shared<KeyFramedAnimation>("move", 10, 10);
    auto channel = std::make_shared<KeyFramedAnimationChannel>("root", animation);
    channel->addPositionKey(0, Vector3(0, 0, 0));
    // The keys run from x 0 at tick 0 to x 10 at tick 10. At 10 ticks a second, 0.5 s is tick 5,
    // halfway, so x is 5.
    channel->addPositionKey(10, Vector3(10, 0, 0));
    animation->addChannel(root, channel);
    model->addAnimation(animation);

    auto first = std::static_pointer_cast<ModelNode>(model->clone());
    // A clone of a clone, taken before play is called, so it starts out stopped.
    auto second = std::static_pointer_cast<ModelNode>(first->clone());
    first->getAnimation("move")->play();
    first->update(0.5f);
    second->update(0.5f);
    model->update(0.5f);
    EXPECT_NEAR(first->getNode("root")->getWorldMatrix().getTranslation().x, 5.0f, 1e-4f);
    EXPECT_EQ(second->getNode("root")->getWorldMatrix().getTranslation().x, 0.0f);
    EXPECT_EQ(root->getWorldMatrix().getTranslation().x, 0.0f);
    EXPECT_NE(first->getNode("root"), root);
    // The copied root must hang under the clone; a link back to the original model would give it
    // that model's world transform.
    EXPECT_EQ(first->getNode("root")->getParent(), first);
}
