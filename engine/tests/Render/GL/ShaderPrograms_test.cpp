// Content shader programs: the registers the device assigns to a GLSL source's uniforms, the
// register tables of a "Shaders" description, and programs on a real context whose constants
// change the drawn pixels; broken shaders are refused with the compiler's text.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/ShaderProgramGLSL.h"
#include "Render/Images/PixelType.h"
#include "Render/Texture.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"

#include <gtest/gtest.h>

#include <rapidxml.hpp>

#include <fstream>
#include <memory>
#include <sstream>

using Render::ShaderProgramGLSL;
using Render::ShaderUniform;
using math::Vector3;
using namespace gltest::colours;

namespace {

// Reads the position alone, so neither the quad's vertex colours nor its texture coordinates reach
// the pixel stage. The device's transform has no effect either unless the caller puts it into
// mModelViewProj.
const char* TINT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 mModelViewProj;
void main() { gl_Position = mModelViewProj * vec4(aPosition, 1.0); }
)";

// The output is tint and nothing else. A quad drawn with white texture and white vertices that
// comes out red therefore proves that the constant arrived.
const char* TINT_PS = R"(#version 330 core
uniform vec4 unused;   // takes register 0 whether the compiler keeps it or not
uniform vec4 tint;
out vec4 colour;
void main() { colour = tint; }
)";

// A program made from an XML element's text (the element lives as long as the parse buffer).
std::unique_ptr<ShaderProgramGLSL> fromXml(std::string text)
{
    // parse<0> works in place and leaves names and values pointing into text, so the string is
    // taken by value and must be writable. Document and text both end on return; afterwards the
    // element must not be reached through the program.
    rapidxml::xml_document<> document;
    document.parse<0>(text.data());
    return std::make_unique<ShaderProgramGLSL>(document.first_node());
}

} // namespace

TEST(ShaderRegisters, AssignedInDeclarationOrderBySize)
{
    // Registers are handed out by a running sum: the mat4 takes 0 to 3, tint 4, the three weights
    // 5 to 7, the mat3 8 to 10, so last lands on 11. Samplers count on their own from 0, one for
    // each name in a comma list. Commented declarations and uDeviceWorldViewProj yield no entry
    // and use up no register.
    const std::vector<ShaderUniform> uniforms = Render::assignShaderRegisters(R"(
        uniform mat4 mModelViewProj;
        uniform highp vec4 tint;   // uniform vec4 commented;
        /* uniform vec4 alsoCommented; */
        uniform float weights[3];
        uniform mat3 normals;
        uniform mat4 uDeviceWorldViewProj;
        uniform sampler2D diffuseTexture, detailTexture;
        uniform vec2 last;
    )");
    // For a sampler, reg is its number among the samplers and registers is 0, as it takes no space
    // among the constants.
    struct Expected
    {
        const char* name;
        int reg;
        int registers;
        bool sampler;
    } expected[] = {{"mModelViewProj", 0, 4, false}, {"tint", 4, 1, false},           {"weights", 5, 3, false},
                    {"normals", 8, 3, false},        {"diffuseTexture", 0, 0, true}, {"detailTexture", 1, 0, true},
                    {"last", 11, 1, false}};
    // Fatal on purpose: the loop runs to uniforms.size() and would read past the end of expected
    // if more uniforms came back.
    ASSERT_EQ(uniforms.size(), std::size(expected));
    for (size_t i = 0; i < uniforms.size(); ++i)
    {
        EXPECT_EQ(uniforms[i].name, expected[i].name);
        EXPECT_EQ(uniforms[i].reg, expected[i].reg) << expected[i].name;
        EXPECT_EQ(uniforms[i].registers, expected[i].registers) << expected[i].name;
        EXPECT_EQ(uniforms[i].sampler, expected[i].sampler) << expected[i].name;
    }
}

TEST(ShaderRegisters, TheSourceOverridesTheDescriptionAndUnknownNamesAreEnteredAtZero)
{
    // The register text ' 7x' is read as 7: the leading blank and the trailing letter do no harm.
    auto program = fromXml("<shader vs='a' ps='b'><VSParam name='world' register='4'/>"
                           "<VSParam name='other' register=' 7x'/><PSParam name='diffuseTexture' register='2'/>"
                           "<PSParam register='3'/></shader>");
    EXPECT_EQ(program->vertexConstants["other"], 7);
    EXPECT_EQ(program->pixelConstants[""], 3);
    // Without a device that compiles here the sources are kept for later.
    ASSERT_TRUE(program->CompileSources("uniform mat4 a; uniform mat4 b; uniform mat4 world;", ""));
    // a takes 0 to 3 and b 4 to 7, so world is at 8, which replaces the 4 given in the XML.
    // diffuseTexture is not declared in the source and keeps its described 2.
    EXPECT_EQ(program->vertexConstants["world"], 8);
    EXPECT_EQ(program->pixelConstants["diffuseTexture"], 2);
    // The order matters: GetPixelRegister itself enters the unknown name with register 0, so the
    // same question is answered false before the call and true after it.
    EXPECT_FALSE(program->HasPixelConstant("specular"));
    EXPECT_EQ(program->GetPixelRegister("specular"), 0);
    EXPECT_TRUE(program->HasPixelConstant("specular"));
}

namespace {

// Gives each test an open frame in 2-D mode and a single white texel to draw with. As the device
// multiplies texture by vertex colour, a quad drawn without a program shows exactly its vertex
// colour.
class GLShaders : public gltest::CurrentDeviceTest
{
protected:
    GLShaders() : CurrentDeviceTest("shader test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before gl is used. TearDown still runs afterwards, which is why it tests white and
        // gl for null.
        if (HasFatalFailure())
            return;
        gltest::beginFrame(*gl);
        gl->Begin2D();
        white = new Render::Texture;
        white->id = "white";
        white->image.width = white->image.height = 1;
        white->image.bytesPerPixel = 4;
        white->image.pixelType = Render::Pixel8888;
        white->image.hasAlpha = true;
        white->image.pixels.assign(4, 0xFF);
        white->width = white->height = white->allocWidth = white->allocHeight = 1;
        gl->Upload(white);
    }

    void TearDown() override
    {
        if (white)
        {
            // The texture is released while gl is still there, and only then deleted; the base
            // TearDown comes last.
            white->Release();
            delete white;
        }
        if (gl)
            gl->End2D();
        CurrentDeviceTest::TearDown();
    }

    void quad(float x, float y, float w, float h, uint32_t colour = WHITE)
    {
        white->Bind(0, 0);
        // The corners go row by row (lower left, lower right, upper left, upper right), not round
        // the edge.
        gl->DrawQuad(Vector3(x, y, 0), Vector3(x + w, y, 0), Vector3(x, y + h, 0), Vector3(x + w, y + h, 0), colour,
                     colour, colour, colour, 0.0f, 1.0f, 0.0f, 1.0f);
    }
    uint32_t screen(int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0); }

    filetest::TempWorkingFolder folder;
    Render::Texture* white = nullptr;
};

} // namespace

TEST_F(GLShaders, AProgramFromAShadersSectionSetsItsConstantsAndChangesThePixels)
{
    filetest::writeFile("shaders/tint.vs", TINT_VS);
    filetest::writeFile("shaders/tint.ps", TINT_PS);
    filetest::writeFile("shaders.xml", "<Resources><Shaders><shader id='tint' vs='shaders/tint.vs' "
                                       "ps='shaders/tint.ps'/></Shaders></Resources>");
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    resources.LoadResource("shaders.xml");
    Render::ShaderProgram* program = resources.getShader("tint");
    ASSERT_NE(program, nullptr);
    // Read again (a script reloading its resources): the known program stays, the second copy is
    // freed (LeakSanitizer fails the test otherwise).
    resources.LoadResource("shaders.xml");
    EXPECT_EQ(resources.getShader("tint"), program);
    EXPECT_TRUE(program->HasVertexConstant("mModelViewProj"));
    EXPECT_EQ(program->GetPixelRegister("tint"), 1);

    program->Bind();
    EXPECT_EQ(gl->GetShaderProgram(), program);
    // Taken after SetUp's Begin2D, so it holds the 2-D projection. Its 16 floats fill the four
    // registers of the mat4; without them TINT_VS would not place the quad where the probes look.
    const math::Matrix4 mvp = gl->GetWorldViewProjMatrix();
    program->SetVertexConstant("mModelViewProj", mvp.data(), 16);
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    program->SetPixelConstant("tint", red, 4);
    quad(10, 10, 20, 20);
    EXPECT_EQ(screen(15, 15), RED);
    program->SetPixelConstant("tint", green, 4);
    quad(40, 10, 20, 20);
    EXPECT_EQ(screen(45, 15), GREEN);
    // The first quad is read again after the constant has changed: a new value may affect later
    // quads only, not those already drawn.
    EXPECT_EQ(screen(15, 15), RED);

    // Unbound, the device's own drawing is back: texture × vertex colour.
    program->Unbind();
    EXPECT_EQ(gl->GetShaderProgram(), nullptr);
    quad(70, 10, 20, 20, BLUE);
    EXPECT_EQ(screen(75, 15), BLUE);
    // The manager is a singleton that outlives the test, so its program is given up here, while
    // the device is still open.
    resources.ReleaseResourceGroup("Common");
}

TEST_F(GLShaders, APixelShaderAloneDrawsWithTheDevicesVertexShader)
{
    ShaderProgramGLSL program(nullptr);
    ASSERT_TRUE(program.CompileSources("", TINT_PS));
    program.Create();
    program.Bind();
    const float yellow[4] = {1, 1, 0, 1};
    program.SetPixelConstant("tint", yellow, 4);
    // The quad is drawn at 0 to 10 and moved to 100 to 110. The probe at (5, 5) is where it would
    // appear if the transform were lost.
    gl->Translate(Vector3(100, 100, 0));   // the device's world transform applies
    quad(0, 0, 10, 10);
    gl->LoadIdentity();
    EXPECT_EQ(screen(105, 105), YELLOW);
    EXPECT_EQ(screen(5, 5), BLACK);
    // The device refers to the bound program, which is a local here, so it must be unbound before
    // it goes out of scope.
    program.Unbind();
}

TEST_F(GLShaders, ConstantsSetWholeRegistersOnly)
{
    ShaderProgramGLSL program(nullptr);
    ASSERT_TRUE(program.CompileSources("", "#version 330 core\nuniform vec4 first;\nuniform vec4 second;\n"
                                           "out vec4 colour;\nvoid main() { colour = first + second; }\n"));
    program.Bind();
    // Eight floats fill both registers: first becomes opaque black and second all zero, a known
    // start for the sum.
    const float zero[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    gl->SetPixelShaderConstants(0, zero, 8);
    // Six floats make 6 / 4 = 1 whole register, and the last two are dropped. Were they written
    // too, second would be (1, 1, 0, 0) and the sum white instead of blue.
    const float six[6] = {0, 0, 1, 1, 1, 1};   // one whole register: second stays 0
    gl->SetPixelShaderConstants(0, six, 6);
    quad(0, 0, 10, 10);
    EXPECT_EQ(screen(5, 5), BLUE);
    const float beyond[4] = {1, 1, 1, 1};
    gl->SetPixelShaderConstants(100000, beyond, 4);   // outside the register file: ignored
    gl->SetPixelShaderConstants(-1, beyond, 4);
    program.Unbind();
    EXPECT_FALSE(gl->SupportsGpuSkinning(84));
}

TEST_F(GLShaders, AShaderThatDoesNotCompileIsRefusedWithTheCompilersText)
{
    // Being local to the test, the capture ends before the fixture's folder, where its log file
    // lies, is taken away.
    filetest::LogCapture log(folder.path() / "log.htm");
    filetest::writeFile("shaders/broken.ps", "#version 330 core\nout vec4 colour;\nvoid main() { colour = nonsense; }\n");
    filetest::writeFile("broken.xml", "<Resources><Shaders><shader id='broken' ps='shaders/broken.ps'/>"
                                      "<shader id='missing' ps='shaders/none.ps'/></Shaders></Resources>");
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    resources.LoadResource("broken.xml");
    EXPECT_FALSE(resources.hasShader("broken"));
    EXPECT_FALSE(resources.hasShader("missing"));
    EXPECT_EQ(log.count("Shader Failed!"), 2u);
    // The undeclared name occurs only in the shader's source, so finding it in the log shows that
    // the compiler's message was passed on.
    EXPECT_EQ(log.count("nonsense"), 1u) << log.text();
    EXPECT_EQ(log.count("shaders/none.ps is missing"), 1u);
    // Drawing goes on.
    quad(0, 0, 10, 10, GREEN);
    EXPECT_EQ(screen(5, 5), GREEN);
}
