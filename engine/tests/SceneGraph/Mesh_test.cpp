// Meshes and materials: uploads into the device's buffers, clones, and what the OpenGL device draws
// of them (lighting by each kind of light, lit per vertex, specular highlights, fog, the material's
// texture, indices past the vertices, vertices drawn in their order by primitive kind).
#include "Core/Util/Log.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"
#include "SceneGraph/Light.h"
#include "SceneGraph/Mesh.h"
#include "SceneGraph/MeshNode.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace SceneGraph;
using math::Matrix4;
using math::Vector3;

namespace {

// A w × h rectangle from (0, 0) facing the viewer (normal (0, 0, -1)).
std::shared_ptr<Mesh> square(float w, float h, const std::vector<int>& indices = {0, 1, 2, 2, 1, 3})
{
    auto data = std::make_shared<MeshData>(4, int(indices.size()));
    data->addVertex(Vector3(0, 0, 0), Vector3(0, 0, -1), 0, 1);
    data->addVertex(Vector3(w, 0, 0), Vector3(0, 0, -1), 1, 1);
    data->addVertex(Vector3(0, h, 0), Vector3(0, 0, -1), 0, 0);
    data->addVertex(Vector3(w, h, 0), Vector3(0, 0, -1), 1, 0);
    for (int i : indices)
        data->addIndex(i);
    auto mesh = Mesh::create(4, int(indices.size()) / 3);
    mesh->setMeshData(data);
    mesh->upload();
    return mesh;
}

} // namespace

TEST(SceneGraphMesh, UploadsAndClones)
{
    auto mesh = square(1, 1);
    EXPECT_EQ(mesh->getVertexBuffer()->getByteSize(), 4 * 32);
    EXPECT_EQ(std::memcmp(mesh->getVertexBuffer()->bytes().data(), mesh->getMeshData()->getVertices().data(), 128), 0);
    uint16_t indices[6];
    std::memcpy(indices, mesh->getIndexBuffer()->bytes().data(), sizeof indices);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));

    auto material = std::make_shared<Material>();
    EXPECT_EQ(material->getAmbient(), (Material::Colour{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(material->getDiffuse(), (Material::Colour{1, 1, 1, 1}));
    EXPECT_EQ(material->getSpecular(), (Material::Colour{0, 0, 0, 1}));
    EXPECT_EQ(material->getPower(), 0.0f);
    Render::Texture texture;   // owned here, as the resource manager owns the real ones
    material->setSharedTexture(std::shared_ptr<Render::Texture>(&texture, null_deleter()));
    mesh->setMaterial(material);

    auto copy = mesh->clone();
    auto copyOfCopy = copy->clone();
    copy->getMaterial()->setDiffuse(1, 0, 0, 1);
    EXPECT_EQ(mesh->getMaterial()->getDiffuse()[1], 1.0f);
    EXPECT_EQ(copy->getMaterial()->getSharedTexture(), mesh->getMaterial()->getSharedTexture());
    EXPECT_EQ(copy->getMeshData(), mesh->getMeshData());
    EXPECT_NE(copy->getVertexBuffer(), mesh->getVertexBuffer());
    EXPECT_EQ(copyOfCopy->getVertexCount(), 4);
    EXPECT_EQ(copyOfCopy->getFaceCount(), 2);
    EXPECT_EQ(copyOfCopy->getVertexSize(), 32);

    // Zero faces: an empty index buffer, and a node's bounds from its meshes.
    auto empty = square(1, 1, {});
    EXPECT_EQ(empty->getIndexBuffer()->getCount(), 0);
    MeshNode node("n", {});
    node.addMesh(empty);
    node.addMesh(nullptr);
    EXPECT_EQ(node.getMeshes().size(), 1u);
    EXPECT_EQ(node.getBoundingBox().max, Vector3(1, 1, 0));
}

class GLMesh : public gltest::CurrentDeviceTest
{
protected:
    GLMesh() : CurrentDeviceTest("mesh test", 200, 200) {}
    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->SetCulling(false);
    }
    // The square drawn 100 × 100 at (50, 50) and the pixel at its centre.
    uint32_t drawCentre(Mesh& mesh)
    {
        MeshNode node("n", {});
        node.setLocalTransform(Matrix4::translation(50, 50, 0));
        node.updateWorldMatrix();
        node.addMesh(std::shared_ptr<Mesh>(&mesh, null_deleter()));
        node.draw();
        gl->FlushBatch();
        return gl->ReadPixels(100, 100, 1, 1).at(0);
    }

};

TEST_F(GLMesh, LightsOfEachKind)
{
    auto mesh = square(100, 100);
    auto material = std::make_shared<Material>();
    material->setDiffuse(1, 0.5f, 0.25f, 1);
    material->setAmbient(1, 1, 1, 1);
    material->setEmissive(0, 0, 0.25f, 1);
    mesh->setMaterial(material);

    struct Case
    {
        const char* what;
        std::shared_ptr<Light> light;
        uint32_t expected;
    };
    auto light = [](int type, Vector3 position, Vector3 direction) {
        auto made = std::make_shared<Light>(type);
        made->position = position;
        made->direction = direction;
        return made;
    };
    auto disabled = light(Light::DIRECTIONAL, {}, Vector3(0, 0, 1));
    disabled->enabled = false;
    // Lit at the corners and interpolated: lights far in front reach every corner almost head on.
    auto dim = light(Light::POINT, Vector3(100, 100, -2000), {});
    dim->range = 5000.0f;
    dim->attenuation0 = 2.0f;   // half strength
    auto outOfRange = light(Light::POINT, Vector3(100, 100, -10), {});
    outOfRange->range = 5.0f;
    auto spot = light(Light::SPOT, Vector3(100, 100, -2000), Vector3(0, 0, 1));
    spot->range = 5000.0f;
    spot->theta = 0.2f;
    spot->phi = 0.4f;
    // Close to the middle: the centre would be lit head on, but the corners see it at a slant
    // (N·L = 10 / |(50, 50, -10)| = 0.14) and the face takes what they catch.
    auto close = light(Light::POINT, Vector3(100, 100, -10), {});
    auto missingSpot = light(Light::SPOT, Vector3(100, 100, -10), Vector3(1, 0, 0));
    missingSpot->theta = 0.2f;
    missingSpot->phi = 0.4f;
    auto ambient = light(Light::DIRECTIONAL, {}, Vector3(0, 0, -1));   // from behind: no diffuse
    ambient->ambient = {0.5f, 0.5f, 0.5f, 1};

    const Case cases[] = {
        {"straight on: diffuse plus emissive", light(Light::DIRECTIONAL, {}, Vector3(0, 0, 1)), 0xFFFF8080u},
        {"at 60 degrees: half the diffuse", light(Light::DIRECTIONAL, {}, Vector3(std::sin(1.0471976f), 0, std::cos(1.0471976f))), 0xFF804060u},
        {"disabled: only emissive", disabled, 0xFF000040u},
        {"point light with attenuation 2", dim, 0xFF804060u},
        {"point light out of range", outOfRange, 0xFF000040u},
        {"spot light inside its cone", spot, 0xFFFF8080u},
        {"point light close to the middle: lit per vertex", close, 0xFF241249u},
        {"spot light pointing away", missingSpot, 0xFF000040u},
        {"ambient of a light from behind", ambient, 0xFF8080C0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gltest::beginFrame(*gl);
        gl->EnableLighting(true);
        gl->AddLight(c.light);
        const uint32_t pixel = drawCentre(*mesh);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2) << std::hex << pixel;
    }

    // Unlit: white times the current colour; the material changes nothing.
    gltest::beginFrame(*gl);
    gl->EnableLighting(false);
    gl->SetColor(Color(0, 255, 0, 255));
    EXPECT_EQ(drawCentre(*mesh), 0xFF00FF00u);
}

TEST_F(GLMesh, IndicesPastTheVerticesAreNotDrawn)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.html"};
    auto bad = square(100, 100, {0, 1, 2, 2, 1, 9});
    gl->SetColor(Color(255, 255, 255, 255));
    EXPECT_EQ(drawCentre(*bad), 0xFF000000u);
    EXPECT_EQ(drawCentre(*bad), 0xFF000000u);
    EXPECT_EQ(log.count("A mesh names a vertex it does not have"), 1u);
    EXPECT_EQ(drawCentre(*square(100, 100)), 0xFFFFFFFFu);
}

namespace {

// A projection that shows the 200 × 200 window's square centred on x = y = 0 at depth 10000 with
// the viewer at the origin looking along +z: clip x, y = world / 100, clip z from -1 at 0 to 1 at 20000.
const Matrix4 DEEP_VIEW = Matrix4::scaling(0.01f, 0.01f, 0.0001f) * Matrix4::translation(0, 0, -1);

} // namespace

TEST_F(GLMesh, SpecularHighlightOnlyWithASpecularMaterial)
{
    auto mesh = square(100, 100);
    gl->SetMatrixMode(Render::MATRIX_PROJECTION);
    gl->LoadMatrix(DEEP_VIEW);
    auto draw = [&](std::shared_ptr<Material> material, Vector3 direction, bool lightShines) {
        mesh->setMaterial(material);
        auto light = std::make_shared<Light>(Light::DIRECTIONAL);
        light->direction = direction;
        if (lightShines)
            light->specular = {1, 1, 1, 1};
        gltest::beginFrame(*gl);
        gl->SetMatrixMode(Render::MATRIX_PROJECTION);
        gl->LoadMatrix(DEEP_VIEW);
        gl->EnableLighting(true);
        gl->AddLight(light);
        MeshNode node("n", {});
        node.setLocalTransform(Matrix4::translation(-50, -50, 10000));
        node.updateWorldMatrix();
        node.addMesh(mesh);
        node.draw();
        gl->FlushBatch();
        return gl->ReadPixels(100, 100, 1, 1).at(0);
    };
    auto material = [](float specular, float power) {
        auto made = std::make_shared<Material>();
        made->setDiffuse(0.5f, 0.25f, 0, 1);
        made->setAmbient(0, 0, 0, 1);
        made->setSpecular(specular, specular, specular, 1);
        made->setPower(power);
        return made;
    };
    const Vector3 straight(0, 0, 1), slanted(std::sin(1.0471976f), 0, std::cos(1.0471976f));
    struct Case
    {
        const char* what;
        std::shared_ptr<Material> material;
        Vector3 direction;
        bool lightShines;
        uint32_t expected;
    } cases[] = {
        {"no specular colour: diffuse alone", material(0, 10), straight, true, 0xFF804000u},
        {"head on: the whole highlight", material(0.5f, 10), straight, true, 0xFFFFBF80u},
        // H halfway between the light at 60 degrees and the viewer: N·H = cos 30, 0.866^10 = 0.237.
        {"at 60 degrees: power 10 narrows it", material(0.5f, 10), slanted, true, 0xFF5E3E1Eu},
        {"a light without specular colour", material(0.5f, 10), straight, false, 0xFF804000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint32_t pixel = draw(c.material, c.direction, c.lightShines);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2) << std::hex << pixel;
    }
}

TEST_F(GLMesh, FogByModeAndDistance)
{
    auto mesh = square(100, 100);
    // Fog colour blue; the square is white, unlit: red and green are the fog factor × 255.
    struct Case
    {
        const char* what;
        bool enabled;
        int mode;     // 1 exp, 2 exp2, 3 linear
        int kind;     // 1 per vertex, else per pixel
        float start, end, density;
        float depth;
        float factor;
    } cases[] = {
        {"fog off", false, 3, 1, 0, 20000, 0, 10000, 1.0f},
        {"linear, half way", true, 3, 1, 0, 20000, 0, 10000, 0.5f},
        {"linear, nearer than the start", true, 3, 1, 5000, 20000, 0, 2000, 1.0f},
        {"linear, past the end", true, 3, 1, 0, 15000, 0, 16000, 0.0f},
        {"exp", true, 1, 1, 0, 0, 0.0001f, 5000, std::exp(-0.5f)},
        {"exp2", true, 2, 1, 0, 0, 0.0001f, 5000, std::exp(-0.25f)},
        // Per pixel the factor reads the depth buffer's 0..1 under this projection: 0.5 here.
        {"linear per pixel", true, 3, 0, 0, 1, 0, 10000, 0.5f},
        {"exp per pixel", true, 1, 0, 0, 0, 2, 10000, std::exp(-1.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gltest::beginFrame(*gl);
        gl->SetMatrixMode(Render::MATRIX_PROJECTION);
        gl->LoadMatrix(DEEP_VIEW);
        gl->SetFog(c.start, c.end, c.density, c.mode, c.kind, Color(0, 0, 255, 255));
        gl->EnableFog(c.enabled);
        MeshNode node("n", {});
        node.setLocalTransform(Matrix4::translation(-50, -50, c.depth));
        node.updateWorldMatrix();
        node.addMesh(mesh);
        node.draw();
        gl->FlushBatch();
        gl->EnableFog(false);
        const uint32_t pixel = gl->ReadPixels(100, 100, 1, 1).at(0);
        const int expected = int(std::lround(c.factor * 255.0f));
        EXPECT_NEAR(int((pixel >> 16) & 0xFF), expected, 2) << std::hex << pixel;
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), expected, 2) << std::hex << pixel;
        EXPECT_EQ(pixel & 0xFF, 0xFFu) << std::hex << pixel;
    }
}

namespace {

// Ten vertices along a band from x 20 to 180, y 50 to 150: bottom and top at each of five columns
// 40 apart. As a strip they make 8 triangles, two a column: the lower-left one of column c
// (triangle 2c) and the upper-right one (2c + 1).
std::shared_ptr<MeshVertexBuffer> band(Render::RenderDeviceInterface& device)
{
    auto buffer = device.CreateMeshVertexBuffer(VERTEX_PLAIN, 32, 10);
    auto* vertex = static_cast<float*>(buffer->lock());
    for (int i = 0; i < 10; ++i, vertex += 8)
    {
        const float values[8] = {20.0f + 40.0f * float(i / 2), i % 2 ? 150.0f : 50.0f, 0, 0, 0, -1, 0, 0};
        std::memcpy(vertex, values, sizeof values);
    }
    buffer->unlock();
    return buffer;
}

// Whether each of the band's 8 triangles was drawn, by a pixel well inside it.
std::string trianglesDrawn(Render::RenderDeviceImpl& device)
{
    std::string drawn;
    for (int triangle = 0; triangle < 8; ++triangle)
    {
        const int column = 20 + 40 * (triangle / 2);
        const bool upper = triangle % 2 != 0;
        const uint32_t pixel = device.ReadPixels(column + (upper ? 30 : 10), upper ? 140 : 60, 1, 1).at(0);
        drawn += pixel == 0xFFFFFFFFu ? '#' : '.';
    }
    return drawn;
}

} // namespace

TEST_F(GLMesh, PlainDrawTakesThePrimitiveCountFromTheVertices)
{
    auto vertices = band(*gl);
    struct Case
    {
        int primitive;
        const char* drawn;
    } cases[] = {
        {4, "########"},   // a strip of 10 vertices: 8 triangles
        {3, "#..#..#."},   // a list: 3 triangles, the tenth vertex left over
        {7, "........"},   // no such kind
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.primitive);
        gltest::beginFrame(*gl);
        gl->EnableLighting(false);
        gl->SetColor(Color(255, 255, 255, 255));
        gl->DrawMeshBuffer(c.primitive, vertices);
        gl->FlushBatch();
        EXPECT_EQ(trianglesDrawn(*gl), c.drawn);
    }
    // The device keeps no hold on the buffer it was given.
    EXPECT_EQ(vertices.use_count(), 1);
}

TEST(MeshPrimitives, CountByKind)
{
    const int counts[][3] = {{0, 10, 10}, {1, 10, 5}, {2, 10, 9}, {3, 10, 3}, {4, 10, 8}, {4, 2, 0}, {5, 10, 0}, {-1, 10, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(Render::meshPrimitiveCount(c[0], c[1]), c[2]) << c[0] << " with " << c[1];

    Render::RecordingDevice recorder;
    auto vertices = recorder.CreateMeshVertexBuffer(VERTEX_PLAIN, 32, 10);
    recorder.DrawMeshBuffer(4, vertices);
    EXPECT_EQ(recorder.callTexts(), std::vector<std::string>{"DrawMeshBuffer(4, 10, 8)"});
    // The interface's own draw only lets go of the buffer.
    Render::RenderDeviceInterface& plain = recorder;
    plain.RenderDeviceInterface::DrawMeshBuffer(4, vertices);
    EXPECT_EQ(vertices.use_count(), 1);
}
