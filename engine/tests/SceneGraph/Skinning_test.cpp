// Skinned meshes: the influence tables of the three vertex formats, software skinning's rewrite
// rule and its safe cases, clones, and GPU against software skinning on a real device.
#include "Render/GL/RenderDeviceImpl.h"
#include "SceneGraph/GPUSkinnedMesh.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/SoftwareSkinnedMesh.h"
#include "SceneGraph/XmlContentProvider.h"
#include "Support/GLTestSupport.h"
#include "Support/ModelFileSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace SceneGraph;
using math::Matrix4;
using math::Vector3;

namespace {

std::shared_ptr<MeshData> oneVertexData()
{
    auto data = std::make_shared<MeshData>(2, 3);
    data->addVertex(Vector3(1, 2, 3), Vector3(0, 0, 1), 0.25f, 0.75f);
    data->addVertex(Vector3(4, 5, 6), Vector3(0, 1, 0), 0.5f, 0.5f);
    for (int i : {0, 1, 1})
        data->addIndex(i);
    return data;
}

// Five bones on vertex 0 (weights 0.1 … 0.5), bone 2 alone on vertex 1 with weight 1; a weight for a
// vertex the mesh does not have is ignored.
template <class MeshKind>
std::shared_ptr<MeshKind> fiveBoneMesh()
{
    auto mesh = std::make_shared<MeshKind>(2, 1);
    for (int b = 0; b < 5; ++b)
    {
        auto bone = std::make_shared<BoneContent>(std::weak_ptr<SceneNode>(), Matrix4());
        bone->addWeight(0, 0.1f * float(b + 1));
        if (b == 2)
            bone->addWeight(1, 1.0f);
        bone->addWeight(7, 1.0f);
        bone->addWeight(-1, 1.0f);
        mesh->addBone(bone);
    }
    mesh->setMeshData(oneVertexData());
    mesh->upload();
    return mesh;
}

template <class Vertex>
Vertex vertexAt(const Mesh& mesh, int i)
{
    Vertex v;
    std::memcpy(&v, mesh.getVertexBuffer()->bytes().data() + sizeof(Vertex) * std::size_t(i), sizeof v);
    return v;
}

std::shared_ptr<ModelNode> loadArm(const modeltest::Model& model = modeltest::skinnedArm())
{
    return XmlContentProvider().loadText(modeltest::toXml(model), "arm.xml");
}

std::shared_ptr<SkinnedMesh> armMesh(const ModelNode& model)
{
    auto skin = std::static_pointer_cast<MeshNode>(model.getNode("skin"));
    return std::dynamic_pointer_cast<SkinnedMesh>(skin->getMeshes().at(0));
}

} // namespace

TEST(SceneGraphSkinning, InfluenceTables)
{
    auto software = fiveBoneMesh<SoftwareSkinnedMesh>();
    const auto influences = software->buildInfluences();
    ASSERT_EQ(influences.size(), 2u);
    EXPECT_EQ(influences[0].size(), 5u);   // the CPU blends them all, in bone order
    EXPECT_EQ(influences[0][4], (std::pair<int, float>{4, 0.5f}));
    EXPECT_EQ(influences[1], (std::vector<std::pair<int, float>>{{2, 1.0f}}));

    // Device skinning: the first four in bone order, not renormalised; v stored flipped.
    auto gpu = fiveBoneMesh<GPUSkinnedMesh>();
    const auto v0 = vertexAt<Blend4Vertex>(*gpu, 0);
    EXPECT_EQ(std::vector<float>(v0.weights, v0.weights + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(std::vector<int>(v0.indices, v0.indices + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(v0.v, 0.25f);
    EXPECT_EQ(v0.z, 3.0f);
    const auto v1 = vertexAt<Blend4Vertex>(*gpu, 1);
    EXPECT_EQ(std::vector<float>(v1.weights, v1.weights + 4), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(v1.indices, v1.indices + 4), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(gpu->getBoneArray().size(), 5u * 12u);

    // Fixed-function blending: three weights (the fourth is derived), four indices.
    auto blended = fiveBoneMesh<SkinnedMesh>();
    EXPECT_EQ(blended->getVertexBuffer()->getElementSize(), 48);
    float weights[3];
    uint8_t indices[4];
    std::memcpy(weights, blended->getVertexBuffer()->bytes().data() + 12, sizeof weights);
    std::memcpy(indices, blended->getVertexBuffer()->bytes().data() + 24, sizeof indices);
    EXPECT_EQ(std::vector<float>(weights, weights + 3), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(std::vector<int>(indices, indices + 4), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SceneGraphSkinning, SoftwareSkinningRewritesOnlyWhenABoneMoved)
{
    auto model = loadArm();
    ASSERT_TRUE(model);
    auto mesh = std::dynamic_pointer_cast<SoftwareSkinnedMesh>(armMesh(*model));
    ASSERT_TRUE(mesh);
    auto bend = model->getAnimation("bend");
    auto frame = [&](float dt) {
        model->update(dt);
        mesh->skin();
        return mesh->getWriteCount();
    };
    EXPECT_EQ(frame(0.0f), 1);   // the rest pose (identity bones) is still written once
    EXPECT_EQ(frame(0.1f), 1);   // stopped: nothing moved
    bend->play();
    EXPECT_EQ(frame(0.1f), 2);
    EXPECT_EQ(frame(0.1f), 3);
    bend->pause();
    EXPECT_EQ(frame(0.1f), 3);
    EXPECT_EQ(frame(0.1f), 3);

    // The tip follows the lower bone: at 0.2 s (tick 2 of 10) it has turned 9 degrees about x = 2
    // (a positive z quaternion turns clockwise seen from +z in the engine's matrices).
    const MeshVertex tip = vertexAt<MeshVertex>(*mesh, 9);
    EXPECT_NEAR(tip.position.x, 2.0f + 2.0f * std::cos(0.15707964f) + 0.5f * std::sin(0.15707964f), 1e-4f);
    EXPECT_NEAR(tip.position.y, -2.0f * std::sin(0.15707964f) + 0.5f * std::cos(0.15707964f), 1e-4f);
    EXPECT_NEAR(tip.normal.Length(), 1.0f, 1e-5f);
}

TEST(SceneGraphSkinning, UnboundBonesAndUninfluencedVerticesStayPut)
{
    modeltest::Model source = modeltest::skinnedArm(2, 2.0f);
    source.meshes[0].bones[0].node = "ghost";                                  // no such node
    source.meshes[0].bones[0].offset = Matrix4::translation(0, 10, 0);
    source.meshes[0].bones[1].weights.clear();                                 // the far end has no bone now
    auto model = loadArm(source);
    ASSERT_TRUE(model);
    auto mesh = std::dynamic_pointer_cast<SoftwareSkinnedMesh>(armMesh(*model));
    ASSERT_TRUE(mesh);
    model->update(0.0f);
    mesh->skin();
    // Vertex 0 follows the unbound bone by its offset alone; vertex 5 (x 2) keeps its rest place.
    EXPECT_EQ(vertexAt<MeshVertex>(*mesh, 0).position, Vector3(0, 9.5f, 0));
    EXPECT_EQ(vertexAt<MeshVertex>(*mesh, 5).position, Vector3(2, 0.5f, 0));
    EXPECT_EQ(vertexAt<MeshVertex>(*mesh, 5).normal, Vector3(0, 0, 1));
}

TEST(SceneGraphSkinning, ACloneMovesOnItsOwnSkeleton)
{
    auto model = loadArm();
    ASSERT_TRUE(model);
    auto copy = std::static_pointer_cast<ModelNode>(model->clone());
    auto original = std::dynamic_pointer_cast<SoftwareSkinnedMesh>(armMesh(*model));
    auto cloned = std::dynamic_pointer_cast<SoftwareSkinnedMesh>(armMesh(*copy));
    ASSERT_TRUE(original && cloned && original != cloned);
    EXPECT_EQ(cloned->getBones()[1]->getNode(), copy->getNode("lower"));
    EXPECT_EQ(cloned->getMeshData(), original->getMeshData());
    EXPECT_NE(cloned->getMaterial(), original->getMaterial());

    copy->getAnimation("bend")->play();
    for (auto* m : {model.get(), copy.get()})
        m->update(0.5f);
    original->skin();
    cloned->skin();
    EXPECT_EQ(vertexAt<MeshVertex>(*original, 9).position, Vector3(4, 0.5f, 0));
    EXPECT_NE(vertexAt<MeshVertex>(*cloned, 9).position, Vector3(4, 0.5f, 0));
}

// --- On the device --------------------------------------------------------------------------------

class GLSkinning : public gltest::CurrentDeviceTest
{
protected:
    GLSkinning() : CurrentDeviceTest("skinning test", 400, 300) {}

    // The arm bent by 0.5 s of its animation, 50 pixels a unit from (100, 150), lit from the front.
    std::vector<uint32_t> drawBentArm(bool gpu)
    {
        gl->SetGpuSkinningAllowed(gpu);
        auto model = loadArm();
        EXPECT_TRUE(model);
        if (!model)
            return {};
        auto mesh = armMesh(*model);
        EXPECT_EQ(dynamic_cast<GPUSkinnedMesh*>(mesh.get()) != nullptr, gpu);
        model->setBaseTransform(Matrix4::scaling(50, 50, 50) * Matrix4::translation(100, 150, 0));
        model->getAnimation("bend")->play();
        model->update(0.5f);

        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->SetCulling(false);
        gl->EnableLighting(true);
        auto light = std::make_shared<Light>(Light::DIRECTIONAL);
        light->direction = Vector3(0, 0, -1);
        gl->AddLight(light);
        for (const auto& entry : model->getMeshNodes())
            entry.second->draw();
        gl->EnableLighting(false);
        gl->End2D();
        gl->FlushBatch();
        return gl->ReadPixels(0, 0, 400, 300);
    }

};

TEST_F(GLSkinning, GpuAndSoftwareSkinningDrawTheSamePixels)
{
    const std::vector<uint32_t> gpu = drawBentArm(true);
    const std::vector<uint32_t> software = drawBentArm(false);
    ASSERT_EQ(gpu.size(), software.size());
    ASSERT_FALSE(gpu.empty());

    // The material's colour, lit straight on, where the upper half lies; the bent lower half has
    // left the middle of the place it takes at rest.
    auto at = [](const std::vector<uint32_t>& pixels, int x, int y) { return pixels[std::size_t(y * 400 + x)]; };
    EXPECT_EQ(at(gpu, 150, 150), 0xFF80BFFFu);
    EXPECT_EQ(at(gpu, 295, 150), 0xFF000000u);

    int differing = 0, drawn = 0;
    for (std::size_t i = 0; i < gpu.size(); ++i)
    {
        drawn += gpu[i] != 0xFF000000u;
        if (gpu[i] == software[i])
            continue;
        for (int shift : {0, 8, 16})
            if (std::abs(int((gpu[i] >> shift) & 0xFF) - int((software[i] >> shift) & 0xFF)) > 2)
            {
                ++differing;
                break;
            }
    }
    EXPECT_GT(drawn, 8000);
    // Edges may fall on the other side of a pixel centre; nothing more.
    EXPECT_LT(differing, 40) << "of " << drawn << " drawn pixels";
}
