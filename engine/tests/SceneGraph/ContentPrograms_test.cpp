// Meshes drawn while a content shader program is bound: the program places them with the
// "mModelViewProj" the mesh sets, reads the mesh vertex's inputs and the material's texture from
// the stage of its "diffuseTexture", blends device-skinned meshes from its own "mBonesArray", and
// stays bound across the model's debug overlays.
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/PixelType.h"
#include "Render/ShaderProgramGLSL.h"
#include "Render/Texture.h"
#include "SceneGraph/GPUSkinnedMesh.h"
#include "SceneGraph/Mesh.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/ModelNode.h"
#include "SceneGraph/XmlContentProvider.h"
#include "Support/GLTestSupport.h"
#include "Support/ModelFileSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace SceneGraph;
using math::Matrix4;
using math::Vector3;
using Render::ShaderProgramGLSL;

namespace {

// Placed by the mesh's constant; the colour shows that the normal and the current colour arrive.
const char* PLACED_VS = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColour;
uniform mat4 mModelViewProj;
out vec4 vColour;
void main()
{
    gl_Position = mModelViewProj * vec4(aPosition, 1.0);
    vColour = vec4(aColour.rgb * abs(aNormal.z), 1.0);
}
)";

const char* COLOUR_PS = R"(#version 330 core
in vec4 vColour;
out vec4 colour;
void main() { colour = vColour; }
)";

// Device skinning the content's way: three rows a bone, the view and projection apart.
const char* BONES_VS = R"(#version 330 core
in vec3 aPosition;
in vec4 aWeights;
in vec4 aBoneIndices;
uniform mat4 mViewProj;
uniform vec4 mBonesArray[249];
out vec4 vColour;
void main()
{
    vec4 rest = vec4(aPosition, 1.0);
    vec3 position = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int row = int(aBoneIndices[i] + 0.5) * 3;
        position += aWeights[i] * vec3(dot(rest, mBonesArray[row]), dot(rest, mBonesArray[row + 1]),
                                       dot(rest, mBonesArray[row + 2]));
    }
    gl_Position = mViewProj * vec4(position, 1.0);
    vColour = vec4(1.0);
}
)";

const char* GREEN_PS = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }
)";

std::shared_ptr<Mesh> square(float size)
{
    auto data = std::make_shared<MeshData>(4, 6);
    data->addVertex(Vector3(0, 0, 0), Vector3(0, 0, -1), 0, 1);
    data->addVertex(Vector3(size, 0, 0), Vector3(0, 0, -1), 1, 1);
    data->addVertex(Vector3(0, size, 0), Vector3(0, 0, -1), 0, 0);
    data->addVertex(Vector3(size, size, 0), Vector3(0, 0, -1), 1, 0);
    for (int i : {0, 1, 2, 2, 1, 3})
        data->addIndex(i);
    auto mesh = Mesh::create(4, 2);
    mesh->setMeshData(data);
    mesh->upload();
    return mesh;
}

std::shared_ptr<ModelNode> loadShadedArm()
{
    return XmlContentProvider().loadText(modeltest::toXml(modeltest::skinnedArm()), "arm.xml");
}

int countDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 2)
            {
                ++differing;
                break;
            }
    return differing;
}

int countOf(const std::vector<uint32_t>& pixels, uint32_t colour)
{
    int n = 0;
    for (uint32_t p : pixels)
        n += p == colour;
    return n;
}

class GLContentPrograms : public gltest::CurrentDeviceTest
{
protected:
    GLContentPrograms() : CurrentDeviceTest("content program test", 400, 300) {}

    void begin()
    {
        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->SetCulling(false);
        gl->EnableLighting(false);
        gl->SetColor(Color(255, 255, 255, 255));
    }
    std::vector<uint32_t> end()
    {
        gl->End2D();
        gl->FlushBatch();
        return gl->ReadPixels(0, 0, 400, 300);
    }

    // The arm bent by 0.5 s of its animation, 50 pixels a unit from (100, 150), blended on the
    // device with program bound; declared stands for a "SkinningDefault" of the "Shaders" section.
    std::vector<uint32_t> drawBentArm(Render::ShaderProgram* program, Render::ShaderProgram* declared = nullptr)
    {
        gl->SetGpuSkinningAllowed(true);
        auto model = loadShadedArm();
        EXPECT_TRUE(model);
        if (!model)
            return {};
        model->setBaseTransform(Matrix4::scaling(50, 50, 50) * Matrix4::translation(100, 150, 0));
        model->getAnimation("bend")->play();
        model->update(0.5f);
        begin();
        if (program)
            program->Bind();
        for (const auto& entry : model->getMeshNodes())
        {
            auto meshes = std::static_pointer_cast<MeshNode>(entry.second)->getMeshes();
            auto* gpu = dynamic_cast<GPUSkinnedMesh*>(meshes.at(0).get());
            EXPECT_TRUE(gpu);
            if (gpu && declared)
                gpu->setProgram(declared);
            entry.second->draw();
        }
        // The program the caller bound is bound still, whoever drew the mesh.
        EXPECT_EQ(gl->GetShaderProgram(), program);
        if (program)
            program->Unbind();
        return end();
    }

};

} // namespace

TEST_F(GLContentPrograms, AProgramsModelViewProjPlacesTheMeshWhereTheDeviceDoes)
{
    auto draw = [&](Render::ShaderProgram* program) {
        begin();
        gl->SetColor(Color(255, 128, 0, 255));
        if (program)
            program->Bind();
        MeshNode node("n", {});
        node.setLocalTransform(Matrix4::scaling(2, 1, 1) * Matrix4::rotationZ(0.3f) * Matrix4::translation(150, 60, 0));
        node.updateWorldMatrix();
        node.addMesh(square(80));
        node.draw();
        if (program)
            program->Unbind();
        return end();
    };
    const std::vector<uint32_t> device = draw(nullptr);
    ShaderProgramGLSL program(nullptr);
    ASSERT_TRUE(program.CompileSources(PLACED_VS, COLOUR_PS));
    ASSERT_TRUE(program.HasVertexConstant("mModelViewProj"));
    const std::vector<uint32_t> content = draw(&program);

    // The device draws the mesh in the current colour; the program in the current colour times
    // |normal z| (1): the same colour on the same pixels.
    const uint32_t orange = 0xFFFF8000u;
    EXPECT_GT(countOf(device, orange), 6000);
    EXPECT_EQ(countOf(content, orange), countOf(device, orange));
    EXPECT_EQ(countDifferent(device, content), 0);
}

TEST_F(GLContentPrograms, GpuSkinningThroughABonesProgramDrawsLikeTheBuiltInOne)
{
    const std::vector<uint32_t> builtIn = drawBentArm(nullptr);
    ShaderProgramGLSL bones(nullptr);
    ASSERT_TRUE(bones.CompileSources(BONES_VS, COLOUR_PS));
    const std::vector<uint32_t> content = drawBentArm(&bones);
    ASSERT_EQ(builtIn.size(), content.size());
    EXPECT_GT(countOf(builtIn, 0xFFFFFFFFu), 8000);
    // Edges may fall on the other side of a pixel centre; nothing more.
    EXPECT_LT(countDifferent(builtIn, content), 40);

    // A program without bones steps aside for the device's own skinning and is bound again after.
    ShaderProgramGLSL green(nullptr);
    ASSERT_TRUE(green.CompileSources("", GREEN_PS));
    const std::vector<uint32_t> besideGreen = drawBentArm(&green);
    EXPECT_EQ(countOf(besideGreen, 0xFF00FF00u), 0);
    EXPECT_LT(countDifferent(builtIn, besideGreen), 40);
}

TEST_F(GLContentPrograms, ADeclaredSkinningProgramBlendsUnlessTheBoundOneReadsBones)
{
    const std::vector<uint32_t> builtIn = drawBentArm(nullptr);
    ShaderProgramGLSL declared(nullptr);
    ASSERT_TRUE(declared.CompileSources(BONES_VS, GREEN_PS));
    ShaderProgramGLSL bones(nullptr);
    ASSERT_TRUE(bones.CompileSources(BONES_VS, COLOUR_PS));
    ShaderProgramGLSL plain(nullptr);
    ASSERT_TRUE(plain.CompileSources("", COLOUR_PS));

    // Nothing bound, or a program without bones: the declared one blends (green where the
    // device's own drew white).
    for (Render::ShaderProgram* bound : {static_cast<Render::ShaderProgram*>(nullptr),
                                         static_cast<Render::ShaderProgram*>(&plain)})
    {
        const std::vector<uint32_t> pixels = drawBentArm(bound, &declared);
        EXPECT_EQ(countOf(pixels, 0xFF00FF00u), countOf(builtIn, 0xFFFFFFFFu));
    }
    // A bound program that reads bones comes first.
    EXPECT_LT(countDifferent(builtIn, drawBentArm(&bones, &declared)), 40);

    // A declared program the device refused is passed over for the device's own.
    ShaderProgramGLSL refused(nullptr);
    const char* broken = "#version 330 core\nuniform vec4 mBonesArray[249];\nvoid main() { nonsense; }\n";
    EXPECT_FALSE(refused.CompileSources(broken, GREEN_PS));
    EXPECT_LT(countDifferent(builtIn, drawBentArm(nullptr, &refused)), 40);
}

TEST_F(GLContentPrograms, OverlaysLeaveABoundProgramBound)
{
    auto model = loadShadedArm();
    ASSERT_TRUE(model);
    model->setBaseTransform(Matrix4::scaling(50, 50, 50) * Matrix4::translation(100, 150, 0));
    model->update(0.0f);
    model->showSkeleton = true;
    model->showBounds = true;
    ShaderProgramGLSL green(nullptr);
    ASSERT_TRUE(green.CompileSources("", GREEN_PS));

    begin();
    green.Bind();
    model->draw();
    EXPECT_EQ(gl->GetShaderProgram(), &green);
    // The lines kept their own colours: the skeleton white along y = 150 from x = 100 to 200, the
    // bounds red around the arm (x 100..300, y 125..175).
    const std::vector<uint32_t> lines = gl->ReadPixels(0, 0, 400, 300);
    EXPECT_GT(countOf(lines, 0xFFFFFFFFu), 80);
    EXPECT_GT(countOf(lines, 0xFFFF0000u), 300);
    EXPECT_EQ(countOf(lines, 0xFF00FF00u), 0);
    // And the program still draws what comes next.
    gl->DrawLine(Vector3(50, 50, 0), Vector3(350, 50, 0));
    green.Unbind();
    EXPECT_GT(countOf(end(), 0xFF00FF00u), 250);
}

TEST_F(GLContentPrograms, TheMaterialsTextureGoesToTheStageOfDiffuseTexture)
{
    // One green texel (green sits in the same byte whatever the channel order).
    Render::Texture texture;
    texture.id = "green";
    texture.image.width = texture.image.height = 1;
    texture.image.bytesPerPixel = 4;
    texture.image.pixelType = Render::Pixel8888;
    texture.image.hasAlpha = true;
    texture.image.pixels = {0, 0xFF, 0, 0xFF};
    texture.width = texture.height = texture.allocWidth = texture.allocHeight = 1;
    gl->Upload(&texture);

    ShaderProgramGLSL program(nullptr);
    ASSERT_TRUE(program.CompileSources(PLACED_VS, R"(#version 330 core
uniform sampler2D detail;
uniform sampler2D diffuseTexture;
in vec4 vColour;
out vec4 colour;
void main() { colour = texture(diffuseTexture, vec2(0.5)) + 0.0 * texture(detail, vec2(0.5)); }
)"));
    ASSERT_EQ(program.GetPixelRegister("diffuseTexture"), 1);
    auto mesh = square(80);
    auto material = std::make_shared<Material>();
    material->setTexture(&texture);
    mesh->setMaterial(material);

    begin();
    program.Bind();
    MeshNode node("n", {});
    node.setLocalTransform(Matrix4::translation(100, 100, 0));
    node.updateWorldMatrix();
    node.addMesh(mesh);
    node.draw();
    program.Unbind();
    EXPECT_EQ(end().at(140 * 400 + 140), 0xFF00FF00u);
    texture.Release();
}
