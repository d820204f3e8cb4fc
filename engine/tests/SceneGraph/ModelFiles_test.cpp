// Model files: the XML and binary readers build the same model, damaged binary files fail cleanly,
// the reader rules (mesh references, bone counts, 16-bit indices) and the model resource.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/ModelAnimation.h"
#include "Render/Recording/RecordingDevice.h"
#include "SceneGraph/BinaryContentProvider.h"
#include "SceneGraph/GPUSkinnedMesh.h"
#include "SceneGraph/KeyFramedAnimation.h"
#include "SceneGraph/KeyFramedAnimationChannel.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/SoftwareSkinnedMesh.h"
#include "SceneGraph/XmlContentProvider.h"
#include "Support/FileTestSupport.h"
#include "Support/ModelFileSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace SceneGraph;
using math::Matrix4;
using math::Vector3;

namespace {

// Each element is written at the stream's default six significant digits, followed by a space. Two
// matrices whose elements differ only beyond that give the same text, which absorbs small rounding
// from the XML path.
std::string text(const Matrix4& m)
{
    std::ostringstream out;
    for (float e : m.m)
        out << e << ' ';
    return out.str();
}

// Writes the node, its meshes and then its children by recursion. The indent grows by two spaces a
// level, so a node hung under the wrong parent changes the text even when its own data is right.
// Only what is printed gets compared: of a vertex that is x, y, the normal's z and the texture
// coordinates.
void describeNode(std::ostringstream& out, const SceneNode& node, const std::string& indent)
{
    out << indent << node.getName() << " kind " << node.getKind() << " base " << text(node.getBaseTransform()) << '\n';
    if (const auto* meshNode = dynamic_cast<const MeshNode*>(&node))
        for (const auto& mesh : meshNode->getMeshes())
        {
            out << indent << " mesh " << mesh->getVertexCount() << 'v' << mesh->getFaceCount() << "f";
            for (const auto& v : mesh->getMeshData()->getVertices())
                out << ' ' << v.position.x << ',' << v.position.y << ',' << v.normal.z << ',' << v.u << ',' << v.v;
            for (uint16_t i : mesh->getMeshData()->getIndices())
                out << ' ' << i;
            // A mesh without a material adds nothing here, so a material that only one reader sets
            // shows up as a difference.
            if (const auto& material = mesh->getMaterial())
                out << " diffuse " << material->getDiffuse()[1] << " ambient " << material->getAmbient()[2];
            // The cast to the common base finds skinned meshes of whatever kind the reader chose;
            // a plain mesh ends its line without bones.
            if (const auto* skinned = dynamic_cast<const SkinnedMesh*>(mesh.get()))
                for (const auto& bone : skinned->getBones())
                {
                    // A bone may have no node, as "ghost" has in the first test. The dash keeps it
                    // in the text in its place, with its offset and weights.
                    out << " bone " << (bone->getNode() ? bone->getNode()->getName() : "-") << ' '
                        << text(bone->getOffsetMatrix());
                    for (const auto& [vertex, weight] : bone->getWeights())
                        out << vertex << ':' << weight << ' ';
                }
            out << '\n';
        }
    for (const auto& entry : node.getChildren())
        describeNode(out, *entry.second, indent + "  ");
}

// Everything a reader builds, as text.
std::string describe(const ModelNode& model)
{
    std::ostringstream out;
    out << "model " << model.getName() << '\n';
    for (const auto& entry : model.getRootNodes())
        describeNode(out, *entry.second, "");
    for (const auto& entry : model.getMeshNodes())
        out << "registered " << entry.first << '\n';
    for (const auto& [name, animation] : model.getAnimations())
    {
        // The cast is unchecked: describe may only be given models whose animations are all key
        // framed.
        const auto& keyed = static_cast<const KeyFramedAnimation&>(*animation);
        out << "animation " << name << ' ' << keyed.getDuration() << ' ' << keyed.getTicksPerSecond() << '\n';
        for (const auto& [target, channel] : keyed.getChannels())
        {
            const auto& c = static_cast<const KeyFramedAnimationChannel&>(*channel);
            // Channels hold their targets weakly. The lock succeeds as long as the target node is
            // alive, which the model passed in sees to.
            out << " channel " << target.lock()->getName() << ' ' << c.getPositions().size() << ' '
                << c.getRotations().size() << ' ' << c.getScalings().size() << ' ' << c.getTransforms().size();
            for (const auto& key : c.getRotations())
                out << ' ' << key.time << ':' << key.value.z;
            out << '\n';
        }
    }
    return out.str();
}

// Has the same signature as fromBinary, so that ReaderRules can run one loop body over pointers to
// both.
std::shared_ptr<ModelNode> fromXml(const modeltest::Model& model)
{
    return XmlContentProvider().loadText(modeltest::toXml(model), "test.xml");
}

std::shared_ptr<ModelNode> fromBinary(const modeltest::Model& model)
{
    return BinaryContentProvider().loadBytes(modeltest::toBinary(model), "test.bin");
}

} // namespace

// Writes one source model in both forms, reads each back and compares the descriptions. The source
// gets two entries that name unknown nodes, so the readers must also agree on what to drop and
// what to keep.
TEST(SceneGraphModelFiles, XmlAndBinaryGiveTheSameModel)
{
    modeltest::Model source = modeltest::skinnedArm();
    source.animations[0].channels.push_back({"nowhere", {{0, Vector3()}}, {}, {}, {}});   // skipped
    // Unlike the channel above, a bone with an unknown node is kept. It becomes bone 2, after the
    // arm's own two, with a null node.
    source.meshes[0].bones.push_back({"ghost", Matrix4::translation(1, 2, 3), {{0, 0.25f}}});
    auto xml = fromXml(source);
    auto binary = fromBinary(source);
    ASSERT_TRUE(xml && binary);
    EXPECT_EQ(describe(*xml), describe(*binary));

    // Spot checks of what both hold.
    auto skin = std::dynamic_pointer_cast<MeshNode>(xml->getNode("skin"));
    ASSERT_TRUE(skin);
    EXPECT_EQ(xml->getMeshNodes().count("skin"), 1u);
    auto mesh = std::dynamic_pointer_cast<SoftwareSkinnedMesh>(skin->getMeshes().at(0));
    ASSERT_TRUE(mesh);   // no device that skins: the CPU does
    // Compares pointers, not names: the bone must be bound to the very node in the tree, or it
    // would not follow the animation.
    EXPECT_EQ(mesh->getBones().at(0)->getNode(), xml->getNode("upper"));
    EXPECT_EQ(mesh->getBones().at(2)->getNode(), nullptr);   // unknown node: unbound
    EXPECT_EQ(xml->getAnimation("bend")->getChannels().size(), 1u);
    EXPECT_FLOAT_EQ(mesh->getMaterial()->getAmbient()[1], 0.75f);
}

// Failing cleanly means a null model: no exception, and no model built from part of the data.
TEST(SceneGraphModelFiles, DamagedBinaryFilesFailCleanly)
{
    const std::vector<uint8_t> whole = modeltest::toBinary(modeltest::skinnedArm());
    // Tries each proper prefix, from the empty file to one that lacks just the last byte. The last
    // byte therefore has to matter: a format with an optional tail would break this loop.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
    {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(BinaryContentProvider().loadBytes(bytes, "cut.bin"), nullptr) << "cut at " << cut;
    }

    // A string that claims more bytes than the file has, and a count far beyond the data.
    modeltest::BinaryOut longName;
    longName.int32(1);
    // Stands where the length of the model's name is read. It claims 1000 bytes, and far fewer
    // follow.
    longName.int32(1000);
    longName.string("short");
    EXPECT_EQ(BinaryContentProvider().loadBytes(longName.bytes, "long.bin"), nullptr);
    modeltest::BinaryOut manyMeshes;
    manyMeshes.int32(1);
    manyMeshes.string("m");
    manyMeshes.int32(0);
    // The mesh count, 2147483647, is the largest a signed 32-bit value holds, and no mesh data
    // follows. Reserving room for it before looking at what is left could throw instead of
    // returning null.
    manyMeshes.int32(0x7FFFFFFF);
    EXPECT_EQ(BinaryContentProvider().loadBytes(manyMeshes.bytes, "many.bin"), nullptr);

    modeltest::BinaryOut version2;
    version2.int32(2);
    EXPECT_EQ(BinaryContentProvider().loadBytes(version2.bytes, "v2.bin"), nullptr);
}

// Runs one small model through both readers: two nodes share a mesh, one reference leads nowhere,
// the material name is unknown and two indices do not fit in 16 bits.
TEST(SceneGraphModelFiles, ReaderRules)
{
    modeltest::Model model;
    model.name = "rules";
    modeltest::Mesh tri{"tri", "none", {{0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {0, 1, 0, 0, 0, 1, 0, 1}},
                        {{0, 1, 65536}, {70000, 1, 2}}, {}};
    model.meshes.push_back(tri);
    model.nodes.push_back({"a", Matrix4(), {"tri"}, {}});
    model.nodes.push_back({"b", Matrix4(), {"tri", "missing"}, {}});
    for (auto load : {&fromXml, &fromBinary})
    {
        auto built = load(model);
        ASSERT_TRUE(built);
        auto a = std::static_pointer_cast<MeshNode>(built->getNode("a"));
        auto b = std::static_pointer_cast<MeshNode>(built->getNode("b"));
        ASSERT_EQ(b->getMeshes().size(), 1u);   // an unknown id adds no mesh
        // Indices keep their low 16 bits: 65536 becomes 0, and 70000 - 65536 gives 4464. The
        // reader does not check the result against the three vertices, so 4464 stays in the list.
        EXPECT_EQ(a->getMeshes()[0]->getMeshData()->getIndices(), (std::vector<uint16_t>{0, 1, 0, 4464, 1, 2}));
        // No material called "none" is in the model; the mesh is still built, with a null
        // material.
        EXPECT_EQ(a->getMeshes()[0]->getMaterial(), nullptr);
        // XML builds a mesh per reference; the binary form shares the stored one.
        EXPECT_EQ(a->getMeshes()[0] == b->getMeshes()[0], load == &fromBinary);
    }

    // "bones" count 0 with bone children: a plain mesh.
    const std::string zeroBones = R"(<model><node name="n"><mesh><vertices count="1"><vertex x="1"/></vertices>
        <bones count="0"><bone node="n"/></bones></mesh></node></model>)";
    auto plain = XmlContentProvider().loadText(zeroBones, "zero.xml");
    ASSERT_TRUE(plain);
    auto mesh = std::static_pointer_cast<MeshNode>(plain->getNode("n"))->getMeshes().at(0);
    EXPECT_EQ(dynamic_cast<SkinnedMesh*>(mesh.get()), nullptr);

    // Counts a file cannot mean are refused before anything is made.
    EXPECT_EQ(XmlContentProvider().loadText(R"(<model><node name="n"><mesh><vertices count="2000000000"/></mesh></node></model>)",
                                            "huge.xml"),
              nullptr);
    // Well-formed XML is not enough: the root element has to be the model.
    EXPECT_EQ(XmlContentProvider().loadText("<notamodel/>", "other.xml"), nullptr);
}

namespace {

// A device that skins on the GPU up to the program's 83 bones.
class SkinningDevice : public Render::RecordingDevice
{
public:
    bool SupportsGpuSkinning(int boneCount) override { return boneCount <= 83; }
};

} // namespace

// The reader asks the device whether it can skin the mesh, and the answer decides between
// GPUSkinnedMesh and the software kind. The question has to use the number of bones read, not the
// count attribute.
TEST(SceneGraphModelFiles, GpuSkinningIsChosenByTheBonesRead)
{
    SkinningDevice device;
    Render::RenderDeviceInterface* saved = Render::device;
    // The reader reaches the device through this global, so the test puts its own there before
    // loading.
    Render::device = &device;
    // "claimed" goes into the count attribute, "bones" is how many bone elements are written, and
    // "gpu" is the expected choice.
    struct Case
    {
        int claimed;
        int bones;
        bool gpu;
    };
    // The first two cases sit on either side of the limit. In the others the attribute is wrong:
    // going by the claimed 1 would send 84 bones to the GPU, and going by the claimed 200 would
    // keep 2 bones off it. A wrong count that is not zero neither cuts the list short nor fails
    // the load.
    const Case cases[] = {{83, 83, true}, {84, 84, false}, {1, 84, false}, {1, 200, false}, {200, 2, true}};
    for (const Case& c : cases)
    {
        std::string xml = R"(<model><node name="n"><mesh><vertices count="1"><vertex x="1"/></vertices><bones count=")"
                          + std::to_string(c.claimed) + "\">";
        for (int i = 0; i < c.bones; ++i)
            xml += R"(<bone node="n"><weight vertex="0" weight="1"/></bone>)";
        xml += "</bones></mesh></node></model>";
        auto model = XmlContentProvider().loadText(xml, "bones.xml");
        ASSERT_TRUE(model) << c.claimed << " " << c.bones;
        auto mesh = std::static_pointer_cast<MeshNode>(model->getNode("n"))->getMeshes().at(0);
        auto* skinned = dynamic_cast<SkinnedMesh*>(mesh.get());
        ASSERT_TRUE(skinned) << c.claimed << " " << c.bones;
        EXPECT_EQ(skinned->getBones().size(), std::size_t(c.bones));
        EXPECT_EQ(dynamic_cast<GPUSkinnedMesh*>(mesh.get()) != nullptr, c.gpu) << c.claimed << " " << c.bones;
    }
    Render::device = saved;
}

// Writes the file by hand to mix both kinds of mesh entry in one node: an empty id means a whole
// mesh follows in place, any other id refers to the stored list.
TEST(SceneGraphModelFiles, BinaryInlineMeshAfterAnEmptyId)
{
    modeltest::Model model;
    model.meshes.push_back({"stored", "", {{0, 0, 0, 0, 0, 1, 0, 0}}, {}, {}});
    modeltest::BinaryOut out;
    out.int32(1);
    out.string("inline");
    out.int32(0);
    out.int32(1);
    modeltest::meshBinary(out, model.meshes[0]);
    out.int32(1);
    out.string("n");
    out.matrix(Matrix4());
    // Two entries follow. The inline mesh must be consumed to its last byte, or the id "stored"
    // would be read from the wrong place.
    out.int32(2);
    out.string("");
    modeltest::meshBinary(out, {"own", "", {{1, 1, 1, 0, 0, 1, 0, 0}, {2, 2, 2, 0, 0, 1, 0, 0}}, {}, {}});
    out.string("stored");
    out.int32(0);
    out.int32(0);
    auto built = BinaryContentProvider().loadBytes(out.bytes, "inline.bin");
    ASSERT_TRUE(built);
    const auto& meshes = std::static_pointer_cast<MeshNode>(built->getNode("n"))->getMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    // The vertex counts tell the meshes apart: 2 for the inline one, 1 for the stored one, in file
    // order.
    EXPECT_EQ(meshes[0]->getVertexCount(), 2);
    EXPECT_EQ(meshes[1]->getVertexCount(), 1);
}

TEST(SceneGraphModelFiles, ModelResourcePrefersTheBinaryFileAndPlacesTheModel)
{
    filetest::TempWorkingFolder folder;
    // Declared after the folder, so it is destroyed first and the log capture ends before the
    // folder that holds its file goes.
    filetest::LogCapture log{folder.path() / "log.html"};
    modeltest::Model xmlModel = modeltest::skinnedArm();
    xmlModel.name = "fromXml";
    modeltest::Model binaryModel = xmlModel;
    // The two models differ in name alone, so the name tells which file was read.
    binaryModel.name = "fromBinary";
    std::filesystem::create_directories(folder.path() / "models");
    filetest::writeFile(folder.path() / "models/arm", modeltest::toXml(xmlModel));
    filetest::writeFile(folder.path() / "models/cup", modeltest::toXml(xmlModel));
    const auto bytes = modeltest::toBinary(binaryModel);
    // "models/arm" now exists in both forms, the binary one under the same path with ".bin" added;
    // "models/cup" has only XML. Building the string from iterators keeps the zero bytes.
    filetest::writeFile(folder.path() / "models/arm.bin", std::string(bytes.begin(), bytes.end()));
    filetest::writeFile(folder.path() / "resources.xml", R"(<Resources><ModelAnimations group="Models">
        <animation id="arm" path="models/arm"/>
        <animation id="cup" path="models/cup"><scaling x="2" y="2" z="2"/><translation x="10" y="0" z="0"/></animation>
        <animation id="broken" path="models/none"/>
      </ModelAnimations></Resources>)");
    auto manager = std::make_unique<Core::ResourceManagerImpl>();
    manager->LoadResource("resources.xml");

    auto arm = manager->getModelAnimation("arm");
    ASSERT_TRUE(arm && arm->getModel());
    EXPECT_EQ(arm->getModel()->getName(), "fromBinary");
    auto cup = manager->getModelAnimation("cup");
    ASSERT_TRUE(cup && cup->getModel());
    // World matrices are computed by update, so it has to run before they are read.
    cup->getModel()->update(0.0f);
    // Doubled, then moved: the tip of the arm (x 4, 2 past the lower bone) lands at 10 + 8.
    EXPECT_EQ(cup->getModel()->getWorldMatrix().getTranslation(), Vector3(10, 0, 0));
    // In steps: 2 + 2 = 4 along the arm, doubled to 8, moved to 18. Moving before scaling would
    // give (4 + 10) * 2 = 28.
    EXPECT_EQ(Vector3(2, 0, 0).TransformCoord(cup->getModel()->getNode("lower")->getWorldMatrix()), Vector3(18, 0, 0));
    // Each request is a clone of its own.
    EXPECT_NE(manager->getModelAnimation("cup")->getModel(), cup->getModel());
    auto broken = manager->getModelAnimation("broken");
    // A missing file still yields a resource, but one without a model, so callers have to check
    // getModel.
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->getModel(), nullptr);
    EXPECT_EQ(log.count("Cannot read the model file models/none"), 1u);
}
