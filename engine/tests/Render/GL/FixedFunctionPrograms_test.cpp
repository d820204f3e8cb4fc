// The device's fixed-function programs on a real context: the specialised programs draw exactly
// what the general program draws, the combiner presets, alpha test, fog and texture transforms
// land on screen as the fixed-function pipeline computed them, a refused program falls back, and
// a frame of many draws needs only a handful of programs.
#include "Core/Util/Log.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/ImageTestSupport.h"
#include "Render/CubeTexture.h"
#include "Render/GL/DrawState.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/PixelType.h"
#include "Render/Texture.h"
#include "Render/VolumeTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include <unistd.h>

using Render::RenderDeviceImpl;
using Render::StageState;
using math::Vector3;
using namespace gltest::colours;
using Choice = Render::ProgramCache::Choice;

namespace {

// 24 divides evenly by the small textures used here: a row of four texels gives bands of 6 pixels,
// a row of two gives bands of 12.
constexpr int SIDE = 24;   // every case draws one SIDE × SIDE quad at the origin

// Shift 16 picks red, 8 green and 0 blue. The result is signed so that differences in the
// tolerance checks cannot wrap around.
int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

void writeFile(const std::filesystem::path& path, const imagetest::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A plain 2 × 2 DDS body of n surfaces (faces or slices), each pixel a different colour.
imagetest::Bytes ddsBody(int surfaces)
{
    // Each surface adds 16 bytes. Surface 1, pixel 2 becomes 70, 140, 170, 175. Six surfaces is
    // the most these formulas allow: the first byte reaches 40 × 5 + 30 = 230, and a seventh
    // surface would overflow it.
    imagetest::Bytes body;
    for (int s = 0; s < surfaces; ++s)
        for (int p = 0; p < 4; ++p)
            body.insert(body.end(), {uint8_t(40 * s + 30), uint8_t(60 * p + 20), uint8_t(200 - 30 * s),
                                     uint8_t(255 - 40 * p)});
    return body;
}

// A drawing of a table case.
struct Case
{
    std::string name;
    // Runs twice, once for each program choice and each time after freshFrame, so it has to bind
    // its textures and set its states itself instead of relying on an earlier case.
    std::function<void()> draw;
};

// Fixture that opens a 2-D frame on a current device and owns what the tests create. Plain
// textures are kept in a list, the volume and cube textures are made on first use from DDS files
// in a temporary folder, and TearDown gives all of it back.
class GLPrograms : public gltest::CurrentDeviceTest
{
protected:
    GLPrograms() : CurrentDeviceTest("program test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself before it touches a device that may not be there.
        if (HasFatalFailure())
            return;
        gltest::beginFrame(*gl);
        gl->Begin2D();
    }

    void TearDown() override
    {
        // Textures are released before the base TearDown runs. The volume and cube objects
        // themselves live on until the fixture is destroyed, so they too must let go of their
        // device side here. The temporary files go last.
        for (Render::Texture* texture : textures)
        {
            texture->Release();
            delete texture;
        }
        if (volume)
            volume->Release();
        if (cube)
            cube->Release();
        CurrentDeviceTest::TearDown();
        if (!files.empty())
            std::filesystem::remove_all(files);
    }

    // 0xAARRGGBB pixels, bottom row first, point sampled.
    Render::Texture& texture(int width, int height, const std::vector<uint32_t>& argb, int addressMode = 1)
    {
        auto* made = new Render::Texture;
        made->id = "t" + std::to_string(textures.size());
        made->image.width = uint32_t(width);
        made->image.height = uint32_t(height);
        made->image.bytesPerPixel = 4;
        made->image.pixelType = Render::Pixel8888;
        made->image.hasAlpha = true;
        // The bytes are stored blue, green, red, alpha: 0x804080C0 becomes C0, 80, 40, 80.
        for (uint32_t pixel : argb)
            made->image.pixels.insert(made->image.pixels.end(), {uint8_t(pixel), uint8_t(pixel >> 8),
                                                                 uint8_t(pixel >> 16), uint8_t(pixel >> 24)});
        made->width = made->allocWidth = width;
        made->height = made->allocHeight = height;
        made->filter = 0;
        // Mode 0 repeats the picture outside 0 to 1, which the texture transform test relies on.
        // The default here is 1.
        made->addressMode = addressMode;
        gl->Upload(made);
        // From here on TearDown owns the texture. The list holds pointers, so the returned
        // reference stays valid when later textures make the list grow.
        textures.push_back(made);
        return *made;
    }

    // With a single texel every coordinate samples the same colour, so a test can work out the
    // result by hand.
    Render::Texture& solid(uint32_t argb) { return texture(1, 1, {argb}); }

    // A 4 × 4 picture of many colours and alphas.
    Render::Texture& gradient()
    {
        std::vector<uint32_t> pixels;
        // Every channel stays within its byte: from i = 0 to 15 alpha falls from 255 to 30, red
        // rises from 0 to 240, green falls from 200 to 65 and blue rises from 20 to 215. The wide
        // alpha range lets the alpha test and alpha blending treat the texels differently.
        for (uint32_t i = 0; i < 16; ++i)
            pixels.push_back(((255 - i * 15) << 24) | ((i * 16) << 16) | ((200 - i * 9) << 8) | (i * 13 + 20));
        return texture(4, 4, pixels, 0);
    }

    Render::VolumeTexture& volumeTexture()
    {
        if (volume)
            return *volume;
        imagetest::Bytes dds = imagetest::makePlainDds(2, 2, ddsBody(2));
        // In a DDS header offset 24 holds the depth and offset 112 the second capability word,
        // where 0x200000 marks a volume. The depth must agree with the two slices in the body.
        imagetest::put32le(dds, 24, 2);
        imagetest::put32le(dds, 112, 0x200000);
        volume = std::make_unique<Render::VolumeTexture>();
        volume->path = (folder() / "volume.dds").string();
        volume->filter = 0;
        // The upload is given only the texture object with its path, so the file has to be on disk
        // before that call.
        writeFile(volume->path, dds);
        gl->UploadVolumeTexture(volume.get());
        return *volume;
    }

    Render::CubeTexture& cubeTexture()
    {
        if (cube)
            return *cube;
        imagetest::Bytes dds = imagetest::makePlainDds(2, 2, ddsBody(6));
        // 0x200 marks a cube map and the six bits of 0xFC00 declare all six faces, matching the
        // six surfaces in the body.
        imagetest::put32le(dds, 112, 0x200 | 0xFC00);
        cube = std::make_unique<Render::CubeTexture>();
        cube->path = (folder() / "cube.dds").string();
        cube->filter = 0;
        writeFile(cube->path, dds);
        gl->UploadCubeTexture(cube.get());
        return *cube;
    }

    std::filesystem::path folder()
    {
        // An empty path means that no folder has been made, and TearDown uses the same test to
        // decide whether there is anything to delete. The process id keeps test processes running
        // side by side apart.
        if (files.empty())
        {
            files = std::filesystem::temp_directory_path() / ("programs_" + std::to_string(::getpid()));
            std::filesystem::create_directories(files);
        }
        return files;
    }

    // The quad of every case: corners of different colours and alphas, at depth z.
    void quad(float z = 0.0f, uint32_t c0 = 0xFFFF8040u, uint32_t c1 = 0xC040FF80u, uint32_t c2 = 0x808040FFu,
              uint32_t c3 = 0x40FFFFFFu)
    {
        // The corners go row by row, not around the outline: (0, 0), (SIDE, 0), (0, SIDE), (SIDE,
        // SIDE). The colours c0 to c3 follow that order, and the texture covers the quad exactly
        // once.
        gl->DrawQuad(Vector3(0, 0, z), Vector3(SIDE, 0, z), Vector3(0, SIDE, z), Vector3(SIDE, SIDE, z), c0, c1, c2,
                     c3, 0.0f, 1.0f, 0.0f, 1.0f);
    }

    // Equal corners leave nothing to interpolate, so one pixel can stand for the whole quad.
    void solidQuad(uint32_t colour, float z = 0.0f) { quad(z, colour, colour, colour, colour); }

    // An empty result from ReadPixels throws at at(0) instead of being read out of bounds.
    uint32_t pixel(int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0); }

    // Back to the start of a frame with the device's default states.
    void freshFrame()
    {
        // Unwinds every open 2-D section first, so that the Begin2D below starts from the same
        // matrix depth in each run.
        while (gl->GetMatrixStackDepth(1) > 0)
            gl->End2D();
        // The cases push at most two clip rectangles, so eight pops are more than enough. It also
        // means that popping with nothing pushed has to be harmless.
        for (int i = 0; i < 8; ++i)
            gl->PopClipRect();
        gl->SetDefaultStates();
        // Mode 3 is the texture transform, which some cases leave moved or scaled. Mode 1 is
        // selected again afterwards because the drawing code and the other cases expect it to be
        // current.
        gl->SetMatrixMode(3);
        gl->LoadIdentity();
        gl->SetMatrixMode(1);
        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->EnableTexturing(false);
        gl->UnbindCurrentTexture();
        // Stages 1 to 7 get blank states. Without this the textures of the eight-stage case would
        // still be combined in the cases after it.
        for (int stage = 0; stage < 8; ++stage)
            gl->SetStageState(stage, stage == 0 ? Render::defaultStageStates()[0] : StageState());
    }

    // Each case drawn with its specialised program and with the general one: the same pixels.
    void expectSameAsGeneral(const std::vector<Case>& cases);

    // Owned by the fixture: TearDown releases and deletes each one.
    std::vector<Render::Texture*> textures;
    std::unique_ptr<Render::VolumeTexture> volume;
    std::unique_ptr<Render::CubeTexture> cube;
    std::filesystem::path files;
};

// A stage state with the given operations and arguments, keeping what the bind set.
void combine(RenderDeviceImpl& gl, int stage, int colorOp, int colorArg1, int colorArg2, int alphaOp, int alphaArg1,
             int alphaArg2)
{
    // Has to be called after Bind, which writes the operations of its own preset into the stage
    // and would overwrite these.
    StageState state = gl.GetStageState(stage);
    state.colorOp = colorOp;
    state.colorArg1 = colorArg1;
    state.colorArg2 = colorArg2;
    state.alphaOp = alphaOp;
    state.alphaArg1 = alphaArg1;
    state.alphaArg2 = alphaArg2;
    gl.SetStageState(stage, state);
}

} // namespace

// Draws each case once specialised and once general, from the same fresh state, and compares the
// pixels. Afterwards the choice goes back to specialised, so the general program does not leak
// into the rest of the test.
void GLPrograms::expectSameAsGeneral(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        std::vector<uint32_t> drawn[2];
        for (int general = 0; general < 2; ++general)
        {
            freshFrame();
            gl->SetProgramChoice(general ? Choice::General : Choice::Specialised);
            gl->Clear(RenderDeviceImpl::CLEAR_TARGET, TEAL, 1.0f, 0);
            c.draw();
            // One row and one column more than the quad, so a program that spills over its edge is
            // noticed too.
            drawn[general] = gl->ReadPixels(0, 0, SIDE + 1, SIDE + 1);
        }
        gl->SetProgramChoice(Choice::Specialised);
        EXPECT_EQ(drawn[0], drawn[1]) << c.name;
        // Something of the case reached the screen.
        EXPECT_NE(std::count(drawn[0].begin(), drawn[0].end(), TEAL), long(drawn[0].size())) << c.name;
    }
}

TEST_F(GLPrograms, EveryOperationAndArgumentModifierMatchesTheGeneralProgram)
{
    using namespace Render;
    Texture& grad = gradient();
    std::vector<Case> cases;
    const int ALPHA_REPLICATE = 32;
    const int ops[] = {OP_SELECTARG1, OP_SELECTARG2, OP_MODULATE, OP_MODULATE2X, OP_MODULATE4X, OP_ADD,
                       OP_ADDSIGNED, OP_SUBTRACT, OP_BLENDDIFFUSEALPHA, OP_BLENDTEXTUREALPHA};
    // The operation is captured by value because the drawing runs after this loop has ended. The
    // texture and the device are captured by reference, which is fine since the list is used up
    // before the test returns.
    for (int op : ops)
        cases.push_back({"operation " + std::to_string(op), [&, op] {
                             grad.Bind(0, 0);
                             // Colour and alpha take their arguments in opposite order, so a
                             // program that mixes up the two halves or the two arguments gives a
                             // different picture.
                             combine(*gl, 0, op, ARG_TEXTURE, ARG_DIFFUSE, op, ARG_DIFFUSE, ARG_TEXTURE);
                             quad();
                         }});
    cases.push_back({"complement, alpha replicate, texture factor", [&] {
                         grad.Bind(0, 0);
                         // The texture factor is taken from the current colour, so the colour has
                         // to be set first. Its four bytes all differ, which shows up a swapped
                         // channel.
                         gl->SetColorARGB(0x9060A0C0u);
                         gl->UseColorAsTextureFactor();
                         combine(*gl, 0, OP_MODULATE, ARG_TEXTURE | ARG_COMPLEMENT, ARG_TFACTOR | ALPHA_REPLICATE,
                                 OP_ADD, ARG_TFACTOR | ARG_COMPLEMENT, ARG_CURRENT | ALPHA_REPLICATE);
                         quad();
                     }});
    expectSameAsGeneral(cases);
}

TEST_F(GLPrograms, AlphaTestAndEveryFogMatchTheGeneralProgram)
{
    using namespace Render;
    Texture& grad = gradient();
    std::vector<Case> cases;
    cases.push_back({"alpha test", [&] {
                         grad.Bind(0, 0);
                         gl->SetAlphaTest(140);
                         quad();
                     }});
    for (int mode = 1; mode <= 3; ++mode)
        for (int kind = 0; kind <= 1; ++kind)
            cases.push_back({"fog mode " + std::to_string(mode) + " kind " + std::to_string(kind), [&, mode, kind] {
                                 grad.Bind(0, 0);
                                 // The ranges suit what each kind measures at z = -300. Per pixel
                                 // the depth is 0.5 - 300 / 2000 = 0.35, so linear fog keeps (0.9
                                 // - 0.35) / 0.8 = 0.69 of the colour. Per vertex the distance is
                                 // 300, so it keeps (700 - 300) / 800 = 0.5. Both lie between no
                                 // fog and full fog, where a difference is visible.
                                 gl->SetFog(kind ? -100.0f : 0.1f, kind ? 700.0f : 0.9f,
                                            kind ? 0.003f : 0.9f, mode, kind, Color(200, 40, 90, 0));
                                 gl->EnableFog(true);
                                 quad(-300.0f);
                             }});
    expectSameAsGeneral(cases);
}

TEST_F(GLPrograms, OneToSixClipPlanesMatchTheGeneralProgram)
{
    using namespace Render;
    Texture& grad = gradient();
    std::vector<Case> cases;
    for (int planes = 1; planes <= 6; ++planes)
        cases.push_back({std::to_string(planes) + " clip planes", [&, planes] {
                             grad.Bind(0, 0);
                             // The matrix is turned only while the rectangles are pushed, then
                             // turned back. The clip edges cross the upright quad at a slant.
                             gl->Rotate(Vector3(0, 0, 1), 10.0f);
                             gl->PushClipRect(IRect(3, 4, 15, 14), true, planes >= 2, planes >= 3, planes >= 4);
                             // One rectangle gives at most four planes, one for each flag, so the
                             // fifth and sixth come from a second one: planes = 5 is 4 + 1 and
                             // planes = 6 is 4 + 2.
                             if (planes >= 5)
                                 gl->PushClipRect(IRect(6, 2, 10, 17), true, planes >= 6, false, false);
                             gl->Rotate(Vector3(0, 0, 1), -10.0f);
                             quad();
                         }});
    expectSameAsGeneral(cases);
}

TEST_F(GLPrograms, TextureKindsCoordinatesAndStagesMatchTheGeneralProgram)
{
    using namespace Render;
    Texture& grad = gradient();
    std::vector<Case> cases;
    cases.push_back({"volume stage", [&] {
                         volumeTexture().Bind(0, 0);
                         quad();
                     }});
    cases.push_back({"cube stage", [&] {
                         cubeTexture().Bind(0, 0);
                         quad();
                     }});
    cases.push_back({"volume and cube on later stages", [&] {
                         grad.Bind(0, 0);
                         // The high byte of a bind mode selects the colour preset and the low byte
                         // the alpha preset, so the two are chosen independently.
                         volumeTexture().Bind(1, 0x0402);
                         cubeTexture().Bind(2, 0x0702);
                         quad();
                     }});
    cases.push_back({"texture transform", [&] {
                         grad.Bind(0, 0);
                         gl->SetMatrixMode(3);
                         gl->Translate(Vector3(0.3f, 0.1f, 0));
                         gl->Rotate(Vector3(0, 0, 1), 30.0f);
                         gl->SetMatrixMode(1);
                         quad();
                     }});
    cases.push_back({"projected coordinates", [&] {
                         gl->SetMatrixMode(3);
                         gl->Scale(0.03f, 0.05f, 1.0f);
                         gl->SetMatrixMode(1);
                         grad.Bind(0, BIND_PROJECTED | 0x0202);
                         quad();
                     }});
    cases.push_back({"eight stages", [&] {
                         grad.Bind(0, 0);
                         // Stages 1 to 7 get the colour presets 3, 4, 5, 6, 7, 2, 3 and the alpha
                         // presets 1, 2, 3, 4, 5, 6, 0, so one program has to chain nearly all the
                         // combinations.
                         for (int stage = 1; stage < 8; ++stage)
                             grad.Bind(stage, ((2 + stage % 6) << 8) | (stage % 7));
                         quad();
                     }});
    cases.push_back({"untextured", [&] {
                         gl->EnableTexturing(false);
                         quad();
                     }});
    cases.push_back({"texture that could not be made", [&] {
                         // Made whole, then released and given a width of zero, so that Bind meets
                         // a picture it cannot upload. The case runs twice and makes a new one
                         // each time; TearDown releases both again.
                         Texture& broken = texture(1, 1, {RED});
                         broken.Release();
                         broken.image.width = 0;
                         // With the alpha test off and replace blending, the result reaches the
                         // screen whatever alpha it has.
                         gl->SetAlphaTest(0);
                         gl->SetBlendMode(BLEND_REPLACE);
                         broken.Bind(0, 0);
                         quad();
                     }});

    expectSameAsGeneral(cases);
}

TEST_F(GLPrograms, ColourAndAlphaPresetsThreeToSevenOnScreen)
{
    // Texture (64, 128, 192) alpha 128; vertex colour (192, 128, 64) alpha 192.
    Render::Texture& tex = solid(0x804080C0u);
    const uint32_t vertex = 0xC0C08040u;
    gl->SetAlphaTest(0);
    struct Case
    {
        int mode;
        // Worked for red, vertex 192 and texture 64: 192 × (1 - 64 / 255) = 143.8; the sum 256 is
        // clamped to 255; the difference is 128; blending by the vertex alpha 192 / 255 gives 64 ×
        // 0.753 + 192 × 0.247 = 95.6; blending by the texture alpha 128 / 255 gives 127.7.
        // Differences below zero are clamped to 0.
        int red, green, blue;   // with replace blending
    } colourCases[] = {
        {0x0300, 144, 64, 16},    // vertex × (1 − texture)
        {0x0400, 255, 255, 255},  // sum
        {0x0500, 128, 0, 0},      // vertex − texture
        {0x0600, 96, 128, 160},   // blend by the vertex alpha
        {0x0700, 128, 128, 128},  // blend by the texture alpha
    };
    gl->SetBlendMode(Render::BLEND_REPLACE);
    for (const Case& c : colourCases)
    {
        tex.Bind(0, c.mode);
        solidQuad(vertex);
        const uint32_t got = pixel(10, 10);
        EXPECT_NEAR(channel(got, 16), c.red, 1) << std::hex << c.mode;
        EXPECT_NEAR(channel(got, 8), c.green, 1) << std::hex << c.mode;
        EXPECT_NEAR(channel(got, 0), c.blue, 1) << std::hex << c.mode;
    }
    // Alpha presets through alpha blending of white over black: the pixel is 255 × alpha.
    struct AlphaCase
    {
        int mode;
        // From vertex alpha 192 and texture alpha 128: 192 × (1 - 128 / 255) = 95.6, the sum 320
        // clamped to 255, the difference 64, and the blend 128 × 0.753 + 192 × 0.247 = 143.8.
        int alpha;
    } alphaCases[] = {{0x0003, 96}, {0x0004, 255}, {0x0005, 64}, {0x0006, 144}};
    gl->SetBlendMode(Render::BLEND_ALPHA);
    for (const AlphaCase& c : alphaCases)
    {
        // Alpha blending adds to what is already there, so each case needs black underneath.
        gl->Clear(RenderDeviceImpl::CLEAR_TARGET, BLACK, 1.0f, 0);
        tex.Bind(0, c.mode);
        // Colour preset 0 passes the vertex colour through, so white vertices make the pixel
        // depend on alpha alone.
        solidQuad(vertex | 0xFFFFFFu);
        EXPECT_NEAR(channel(pixel(10, 10), 8), c.alpha, 1) << std::hex << c.mode;
    }
}

TEST_F(GLPrograms, ProjectedBitAloneMeansPresetsZeroAndZero)
{
    // Presets 0 and 0: colour and alpha from the vertex, not the default texture × vertex.
    Render::Texture& red = solid(RED);
    // A mode of exactly 0 stands for the default, texture × vertex. The projected bit makes the
    // mode nonzero, so its two preset bytes are taken literally.
    red.Bind(0, Render::BIND_PROJECTED);
    const StageState& stage = gl->GetStageState(0);
    EXPECT_EQ(stage.colorOp, Render::OP_SELECTARG1);
    EXPECT_EQ(stage.colorArg1, Render::ARG_CURRENT);
    EXPECT_EQ(stage.alphaOp, Render::OP_SELECTARG1);
    EXPECT_TRUE(stage.projected);
    solidQuad(YELLOW);
    // Multiplying by the red texture would have turned yellow into red, so yellow shows that the
    // texture is left out.
    EXPECT_EQ(pixel(10, 10), YELLOW);
}

TEST_F(GLPrograms, AllEightStagesAreEvaluated)
{
    Render::Texture& white = solid(WHITE);
    Render::Texture& red = solid(RED);
    white.Bind(0, 0);
    // White times white stays white through stages 0 to 6, so only stage 7 can turn the quad red.
    // If it were ignored, the quad would stay white.
    for (int stage = 1; stage < 7; ++stage)
        white.Bind(stage, 0x0200);   // colour × texture, alpha kept
    red.Bind(7, 0x0200);
    solidQuad(WHITE);
    EXPECT_EQ(gl->GetMaxSimultaneousTextures(), 8);
    EXPECT_EQ(pixel(10, 10), RED) << "the last stage's texture colours the quad";
}

TEST_F(GLPrograms, AlphaTestKeepsAlphaAtOrAboveTheReference)
{
    // Red pixels of alpha 0, 100, 200 and 255, each 6 pixels wide; replace blending shows what passed.
    Render::Texture& strip = texture(4, 1, {0x00FF0000u, 0x64FF0000u, 0xC8FF0000u, 0xFFFF0000u});
    gl->SetBlendMode(Render::BLEND_REPLACE);
    struct Case
    {
        int reference;
        bool kept[4];
    } cases[] = {{0, {true, true, true, true}},
                 {1, {false, true, true, true}},
                 {100, {false, true, true, true}},
                 {101, {false, false, true, true}},
                 {255, {false, false, false, true}}};
    for (const Case& c : cases)
    {
        // A dropped pixel keeps what was there before, which without the clear would be red from
        // the previous reference.
        gl->Clear(RenderDeviceImpl::CLEAR_TARGET, BLACK, 1.0f, 0);
        strip.Bind(0, 0);
        gl->SetAlphaTest(c.reference);
        solidQuad(WHITE);
        // Samples the middle of each band, at x = 3, 9, 15 and 21, and compares the colour bytes
        // only.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pixel(i * 6 + 3, 10) & 0xFFFFFFu, c.kept[i] ? 0xFF0000u : 0u)
                << "reference " << c.reference << " alpha pixel " << i;
    }
}

TEST_F(GLPrograms, FogKindChoosesPerPixelDepthOrPerVertexDistance)
{
    // White quads under black fog; the ortho projection puts z = 0 at depth 0.5, z = −500 at 0.25.
    gl->SetAlphaTest(0);
    gl->EnableTexturing(false);
    struct Case
    {
        const char* name;
        int mode;
        int kind;
        float start, end, density, z;
        // Linear fog gives (end - d) / (end - start), so depth 0.25 leaves 0.75. At depth 0.5 with
        // density 1, exp gives e^-0.5 = 0.60653 and exp2 gives e^-0.25 = 0.77880. At distance 500
        // with density 0.002, exp gives e^-1 = 0.36788.
        double factor;   // share of the quad's own colour
    } cases[] = {
        {"per-pixel linear at depth 0.5", Render::FOG_LINEAR, 0, 0.0f, 1.0f, 1.0f, 0.0f, 0.5},
        {"per-pixel linear at depth 0.25", Render::FOG_LINEAR, 0, 0.0f, 1.0f, 1.0f, -500.0f, 0.75},
        {"per-pixel exp", Render::FOG_EXP, 0, 0.0f, 1.0f, 1.0f, 0.0f, 0.60653},
        {"per-pixel exp2", Render::FOG_EXP2, 0, 0.0f, 1.0f, 1.0f, 0.0f, 0.77880},
        {"per-vertex linear at distance 0", Render::FOG_LINEAR, 1, 0.0f, 1000.0f, 1.0f, 0.0f, 1.0},
        {"per-vertex linear at distance 500", Render::FOG_LINEAR, 1, 0.0f, 1000.0f, 1.0f, -500.0f, 0.5},
        {"per-vertex exp at distance 500", Render::FOG_EXP, 1, 0.0f, 1.0f, 0.002f, -500.0f, 0.36788},
    };
    for (const Case& c : cases)
    {
        gl->Clear(RenderDeviceImpl::CLEAR_TARGET, TEAL, 1.0f, 0);
        gl->SetFog(c.start, c.end, c.density, c.mode, c.kind, Color(0, 0, 0, 255));
        gl->EnableFog(true);
        solidQuad(WHITE, c.z);
        EXPECT_NEAR(channel(pixel(10, 10), 8), 255.0 * c.factor, 1.01) << c.name;
    }
    gl->EnableFog(false);
    // The same depth kept only about 37 percent of the white in the last case, so full white here
    // comes from switching the fog off.
    solidQuad(WHITE, -500.0f);
    EXPECT_EQ(pixel(10, 10), WHITE) << "fog off";
}

TEST_F(GLPrograms, TextureTransformMovesTheCoordinates)
{
    // Red, green side by side, wrapped: a translation by half the width swaps them.
    Render::Texture& pair = texture(2, 1, {RED, GREEN}, 0);
    pair.Bind(0, 0);
    solidQuad(WHITE);
    EXPECT_EQ(pixel(3, 10), RED);
    EXPECT_EQ(pixel(20, 10), GREEN);
    gl->SetMatrixMode(3);
    // Pixel 3 samples at 3.5 / 24 = 0.146, which moves to 0.646, the green half. Pixel 20 moves
    // from 0.854 to 1.354, which wraps to 0.354, the red half.
    gl->Translate(Vector3(0.5f, 0.0f, 0.0f));
    gl->SetMatrixMode(1);
    solidQuad(WHITE);
    EXPECT_EQ(pixel(3, 10), GREEN);
    EXPECT_EQ(pixel(20, 10), RED);
    // Scaling by two repeats the pair: four bands.
    gl->SetMatrixMode(3);
    // The earlier shift by half is cleared first, otherwise the bands would begin with green.
    gl->LoadIdentity();
    gl->ScaleUniform(2.0f);
    gl->SetMatrixMode(1);
    solidQuad(WHITE);
    EXPECT_EQ(pixel(3, 10), RED);
    EXPECT_EQ(pixel(9, 10), GREEN);
    EXPECT_EQ(pixel(15, 10), RED);
    EXPECT_EQ(pixel(21, 10), GREEN);
}

TEST_F(GLPrograms, RefusedProgramIsLoggedOnceAndTheGeneralProgramDraws)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("refused_" + std::to_string(::getpid()) + ".htm");
    Core::Log::instance().open(path.string(), true);
    gl->SetProgramChoice(Choice::Refused);
    Render::Texture& red = solid(RED);
    red.Bind(0, 0x0400);   // states the device did not make at start
    solidQuad(0xFF000080u);
    // Preset 4 adds the texture to the vertex: red (255, 0, 0) plus (0, 0, 128). The general
    // program has to give this after the refusal.
    EXPECT_EQ(pixel(10, 10), 0xFFFF0080u);
    // Another combination needs another program and is refused again, which is what makes the
    // logged-once check below meaningful.
    red.Bind(0, 0x0500);
    solidQuad(0xFF0000FFu);
    EXPECT_EQ(pixel(10, 10), 0xFF0000FFu) << "vertex − texture, clamped";
    // The log is closed before the file is read, so that the text has been written out.
    Core::Log::instance().close();
    const std::string log = filetest::readFile(path);
    std::filesystem::remove(path);
    const std::string line = "The driver refused a generated shader program";
    const size_t first = log.find(line);
    // Has to be a fatal check: with npos, first + 1 wraps to 0 and the searches below would start
    // from the beginning of the file.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged once";
    EXPECT_NE(log.find("fragment shader: ", first), std::string::npos) << "with the compiler's text";
}

TEST_F(GLPrograms, AFrameOfManyDrawsNeedsOnlyAHandfulOfPrograms)
{
    const int atStart = gl->GeneratedProgramCount();
    EXPECT_GE(atStart, 3) << "plain sprite, untextured colour and glyphs are ready before the first frame";
    std::vector<Render::Texture*> pictures;
    // The shift binds tighter than the or, so i × 12 becomes the red byte. It ends at 228 and
    // stays within its byte.
    for (int i = 0; i < 20; ++i)
        pictures.push_back(&solid(0xFF000000u | uint32_t(i * 12) << 16));
    for (int round = 0; round < 10; ++round)
        for (int i = 0; i < 20; ++i)
        {
            // 200 draws that alternate between sprite and glyph, each with another texture, colour
            // and position. None of these may count as a reason for a new program.
            pictures[size_t(i)]->Bind(0, i % 2 ? Render::BIND_GLYPH : 0);
            gl->SetColorARGB(0xFF000000u | uint32_t(round * 20 + i));
            gl->Translate(Vector3(1, 0, 0));
            solidQuad(gl->GetColorARGB());
        }
    gl->EnableTexturing(false);   // after a glyph
    // Filled once after a glyph and once after a sprite, because the stage states left by either
    // bind must not lead to a new program variant.
    solidQuad(WHITE);
    pictures[0]->Bind(0, 0);
    gl->EnableTexturing(false);   // after a sprite
    solidQuad(WHITE);
    // Programs may be chosen only when the batch goes out, so the last draws are flushed before
    // the count is read.
    gl->FlushBatch();
    EXPECT_EQ(gl->GeneratedProgramCount(), atStart) << "sprites, glyphs and colour fills reuse the start-up programs";
}

TEST_F(GLPrograms, UniformsAreSentOnlyWhenTheyChange)
{
    Render::Texture& red = solid(RED);
    red.Bind(0, 0);
    // A reference of 1 under alpha blending needs no test at all: start with one that does.
    // (White vertices have programs of their own: the colours here are not white.)
    gl->SetAlphaTest(30);
    solidQuad(GREEN);
    // Each reading of the upload count comes after a flush, so the uniforms of the quad just drawn
    // are included.
    gl->FlushBatch();
    const int afterFirst = gl->UniformUploadCount();
    // Vertex colours and world moves travel in the vertices: nothing to send.
    gl->Translate(Vector3(30, 0, 0));
    solidQuad(BLUE);
    gl->FlushBatch();
    EXPECT_EQ(gl->UniformUploadCount(), afterFirst);
    // A new alpha reference under the same program: that one value.
    gl->SetAlphaTest(60);
    solidQuad(GREEN);
    gl->FlushBatch();
    // Exactly one more upload: both references need the test, so the program stays the same and
    // nothing but the changed value is sent.
    EXPECT_EQ(gl->UniformUploadCount(), afterFirst + 1);
}
