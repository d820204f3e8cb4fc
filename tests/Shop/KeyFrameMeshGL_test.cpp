// The key-framed mesh and its camera on the OpenGL device, read back from the drawn pixels: the
// perspective lands where the camera's planes say, nearer faces hide farther ones whatever the
// drawing order, nothing outside the near and far planes is drawn, and a picture or a render
// target shows upright on a mesh (padded to powers of two or not).
#include "Render/Target.h"
#include "Shell/Transitions/RenderTargetHolder.h"
#include "Shop/KeyFrameMeshSet.h"
#include "Shop/MeshCamera.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using namespace gltest::colours;

// One key frame of a flat rectangle at depth z, facing the camera; the picture's top-left corner
// (v = 0 in the file) at its top-left.
std::string quad(const std::string& name, int textureId, float x0, float y0, float x1, float y1, float z)
{
    std::ostringstream text;
    text << "<mesh name='" << name << "'><faces><face a='0' b='1' c='2'/><face a='2' b='1' c='3'/></faces>"
         << "<texture id='" << textureId << "'><uv u='0' v='1'/><uv u='1' v='1'/><uv u='0' v='0'/><uv u='1' v='0'/>"
         << "</texture><frames><frame>";
    for (float y : {y0, y1})
        for (float x : {x0, x1})
            text << "<vertex x='" << x << "' y='" << y << "' z='" << z << "'/>";
    text << "</frame></frames></mesh>";
    return text.str();
}

class KeyFrameMeshGL : public texturetest::GLTextureTest
{
protected:
    // tan(fov / 2) = 0.5 across a 2:1 screen of 256 x 128: at distance d, 256 / d pixels a unit,
    // the camera's axis through the screen's centre (128, 64).
    void SetUp() override
    {
        GLTextureTest::SetUp();
        camera.SetPerspective(2.0f * std::atan(0.5f) * 180.0f / 3.14159265f, 90.0f, 200.0f, 2.0f);
    }

    void load(const std::string& text)
    {
        filetest::writeFile("model.xml", text);
        set.Clear();
        ASSERT_TRUE(set.Load("model.xml"));
    }

    void drawScene()
    {
        beginFrame();
        camera.Begin();
        gl->EnableTexturing(true);
        gl->EnableDepth(true);
        gl->SetCulling(false);
        set.Draw();
        gl->EnableDepth(false);
        camera.End();
    }

    // The picture marker (top-left sixth of the width, half of the height blue, the rest white).
    static std::uint32_t marker(int x, int y) { return x < 6 && y >= 6 ? 0x0000FFu : 0xFFFFFFu; }

    MeshCamera camera;
    KeyFrameMeshSet set;
};

} // namespace

TEST_F(KeyFrameMeshGL, TheCameraProjectsThroughItsPlanesAndKeepsTheNearerFace)
{
    texturetest::writeSolidPicture("kfm_green.png", 4, 4, 0x00FF00u);
    texturetest::writeSolidPicture("kfm_red.png", 4, 4, 0xFF0000u);
    // Drawn first and nearer (distance 120): x 106.7..149.3, y 42.7..85.3. Farther (150) and drawn
    // after: x 76.8..128, y 29.9..98.1. Beyond the far plane and before the near plane: nothing.
    load("<model><textures><texture name='kfm_green'/><texture name='kfm_red'/></textures>"
         + quad("front", 0, -10, -10, 10, 10, -120) + quad("back", 1, -30, -20, 0, 20, -150)
         + quad("beyond", 0, 10, -10, 40, 10, -250) + quad("tooNear", 1, 10, 2, 20, 8, -50) + "</model>");
    drawScene();
    EXPECT_EQ(rgb(120, 64), 0x00FF00u);   // both cover it: the nearer one
    EXPECT_EQ(rgb(145, 80), 0x00FF00u);
    EXPECT_EQ(rgb(90, 64), 0xFF0000u);
    EXPECT_EQ(rgb(80, 95), 0xFF0000u);
    EXPECT_EQ(rgb(155, 64), 0u);          // where "beyond" would be
    EXPECT_EQ(rgb(200, 90), 0u);          // where "tooNear" would be
    EXPECT_EQ(rgb(72, 64), 0u);
    EXPECT_EQ(rgb(140, 95), 0u);

    // The camera moved 20 to the right: the scene moves left (green now x 64..106.7).
    camera.position = math::Vector3(20.0f, 0.0f, 0.0f);
    drawScene();
    EXPECT_EQ(rgb(70, 64), 0x00FF00u);
    EXPECT_EQ(rgb(100, 80), 0x00FF00u);
    EXPECT_EQ(rgb(120, 64), 0u);

    // The mesh's own transform: translated, then scaled (the translation too).
    camera.position = math::Vector3(0.0f, 0.0f, 0.0f);
    set.SetVisible("back", false);
    set.SetPosition(math::Vector3(10.0f, 0.0f, 0.0f));
    set.SetScale(math::Vector3(2.0f, 1.0f, 1.0f));
    drawScene();
    // x from (−10 + 10) × 2 = 0 to (10 + 10) × 2 = 40 at distance 120: pixels 128 .. 213.
    EXPECT_EQ(rgb(124, 64), 0u);
    EXPECT_EQ(rgb(132, 64), 0x00FF00u);
    EXPECT_EQ(rgb(209, 64), 0x00FF00u);
    EXPECT_EQ(rgb(217, 64), 0u);
}

TEST_F(KeyFrameMeshGL, PicturesAndRenderTargetsShowUprightOnTheMesh)
{
    // Quad x 76.8..179.2, y 38.4..89.6: 24 × 12 texels of 4.27 pixels; the marker at the top-left.
    struct Probe
    {
        int x, y;
        std::uint32_t colour;
    };
    const Probe probes[] = {{86, 78, 0x0000FFu}, {172, 85, 0xFFFFFFu}, {84, 44, 0xFFFFFFu},
                            {172, 44, 0xFFFFFFu}, {110, 78, 0xFFFFFFu}, {86, 60, 0xFFFFFFu}};
    for (bool pow2 : {false, true}) {
        open(pow2);
        const std::string id = pow2 ? "kfm_marker_pow2" : "kfm_marker";
        texturetest::writePicture(id + ".png", 24, 12, marker);
        load("<model><textures><texture name='" + id + "'/></textures>" + quad("page", 0, -20, -10, 20, 10, -100)
             + "</model>");
        ASSERT_NE(set.GetTexture("page"), nullptr);
        EXPECT_EQ(set.GetTexture("page")->hasUVScale(), pow2);

        drawScene();
        for (const Probe& p : probes)
            EXPECT_EQ(rgb(p.x, p.y), p.colour) << "picture, pow2 " << pow2 << " at " << p.x << "," << p.y;

        // The same marker drawn into a target (2-D, origin bottom-left) and shown instead.
        RenderTargetHolder page(24, 12);
        ASSERT_TRUE(page.BeginRender(0xFFFFFFFFu));
        gl->EnableTexturing(false);
        gl->DrawQuad(math::Vector3(0, 6, 0), math::Vector3(6, 6, 0), math::Vector3(0, 12, 0), math::Vector3(6, 12, 0),
                     BLUE, BLUE, BLUE, BLUE, 0.0f, 1.0f, 0.0f, 1.0f);
        page.EndRender();
        EXPECT_EQ(page.getTarget()->isPadded(), pow2);
        ASSERT_TRUE(set.SetRenderTarget("page", &page));
        drawScene();
        for (const Probe& p : probes)
            EXPECT_EQ(rgb(p.x, p.y), p.colour) << "target, pow2 " << pow2 << " at " << p.x << "," << p.y;
        set.Clear();
        page.Free();
    }
}
