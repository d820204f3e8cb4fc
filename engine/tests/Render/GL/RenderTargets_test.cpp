// Render targets and colour picking on a real OpenGL context: what is drawn into a target lands
// upright in its texture and on screen, targets report when they must be drawn again, picking reads
// the colour drawn under a point, and copies into textures refuse a texture too small.
#include "Support/GLTestSupport.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/PixelType.h"
#include "Render/Target.h"
#include "Render/Texture.h"

#include <gtest/gtest.h>

#include <memory>

using Render::RenderDeviceImpl;
using Render::Target;
using math::Vector3;
using namespace gltest::colours;

namespace {

class GLTargets : public gltest::CurrentDeviceTest
{
protected:
    GLTargets() : CurrentDeviceTest("target test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        gltest::beginFrame(*gl);
        gl->Begin2D();
        white = makeTexture(1, 1, "white");
    }

    void TearDown() override
    {
        for (Render::Texture* texture : textures)
        {
            texture->Release();
            delete texture;
        }
        if (gl)
            gl->End2D();
        CurrentDeviceTest::TearDown();
    }

    // An opaque white picture of the size, uploaded.
    Render::Texture* makeTexture(int width, int height, const char* id)
    {
        auto* texture = new Render::Texture;
        texture->id = id;
        texture->image.width = uint32_t(width);
        texture->image.height = uint32_t(height);
        texture->image.bytesPerPixel = 4;
        texture->image.pixelType = Render::Pixel8888;
        texture->image.hasAlpha = true;
        texture->image.pixels.assign(size_t(width) * size_t(height) * 4, 0xFF);
        texture->width = texture->allocWidth = width;
        texture->height = texture->allocHeight = height;
        texture->filter = 0;
        gl->Upload(texture);
        textures.push_back(texture);
        return texture;
    }

    // A quad of one colour (the white picture times the vertex colour).
    void fill(float x, float y, float w, float h, uint32_t colour)
    {
        white->Bind(0, 0);
        gl->DrawQuad(Vector3(x, y, 0), Vector3(x + w, y, 0), Vector3(x, y + h, 0), Vector3(x + w, y + h, 0),
                     colour, colour, colour, colour, 0.0f, 1.0f, 0.0f, 1.0f);
    }

    uint32_t screen(int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0); }

    std::vector<Render::Texture*> textures;
    Render::Texture* white = nullptr;
};

} // namespace

TEST_F(GLTargets, DrawnIntoUprightAndDrawnBackUprightWhereTheScreenWas)
{
    Target* target = gl->CreateTarget(64, 32, true, false, false);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->needRedraw());

    gl->BeginRenderToTarget(target, Color(0, 0, 255, 255));
    EXPECT_EQ(gl->GetScreenWidth(), 64);
    EXPECT_EQ(gl->GetScreenHeight(), 32);
    fill(0, 0, 32, 16, RED);      // bottom-left quarter
    fill(32, 16, 32, 16, GREEN);  // top-right quarter
    gl->EndRenderToTarget();
    EXPECT_FALSE(target->needRedraw());
    EXPECT_EQ(gl->GetScreenWidth(), 800);

    // In the target: row 0 is the bottom.
    const std::vector<uint32_t> pixels = gl->ReadTargetPixels(target, 0, 0, 64, 32);
    EXPECT_EQ(pixels[0], RED);
    EXPECT_EQ(pixels[31 * 64 + 63], GREEN);
    EXPECT_EQ(pixels[31 * 64 + 0], BLUE);

    // Drawn back with v = 0 at the bottom, at a place of the screen: the screen's projection and
    // viewport are back.
    gl->BindTarget(target, 0, 0);
    target->filter = 0;
    gl->DrawQuad(Vector3(100, 200, 0), Vector3(164, 200, 0), Vector3(100, 232, 0), Vector3(164, 232, 0), WHITE,
                 WHITE, WHITE, WHITE, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(screen(101, 201), RED);
    EXPECT_EQ(screen(162, 230), GREEN);
    EXPECT_EQ(screen(101, 230), BLUE);
    EXPECT_EQ(screen(99, 199), BLACK);

    // Lost and made again (as after a device loss): it must be drawn again.
    gl->SimulateTargetLoss();
    EXPECT_FALSE(target->isCreated());
    EXPECT_TRUE(target->needRedraw());
    gl->RestoreTargets();
    EXPECT_TRUE(target->isCreated());
    EXPECT_TRUE(target->needRedraw());

    // Destroying the bound target leaves nothing bound and empties the pointer.
    gl->BindTarget(target, 0, 0);
    gl->DestroyTarget(target);
    EXPECT_EQ(target, nullptr);
    fill(300, 300, 10, 10, RED);
    EXPECT_EQ(screen(305, 305), RED);
}

TEST_F(GLTargets, DepthTargetClearsAndTestsDepth)
{
    Target* target = gl->CreateTarget(16, 16, false, false, true);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->hasDepth);
    gl->BeginRenderToTarget(target, Color(0, 0, 0, 255));
    gl->EnableDepth(true);
    fill(0, 0, 16, 16, RED);
    gl->EnableDepth(false);
    gl->EndRenderToTarget();
    EXPECT_EQ(gl->ReadTargetPixels(target, 8, 8, 1, 1).at(0), RED);
    gl->DestroyTarget(target);
}

TEST_F(GLTargets, RefusesWhatTheDeviceCannotMake)
{
    EXPECT_EQ(gl->CreateTarget(1 << 20, 16, true, false, false), nullptr);
    EXPECT_EQ(gl->CreateTarget(0, 16, true, false, false), nullptr);
    // Null targets are harmless everywhere.
    gl->BeginRenderToTarget(nullptr, Color());
    gl->BindTarget(nullptr, 0, 0);
    EXPECT_FALSE(gl->CopyTargetToTexture(nullptr, white));
    fill(10, 10, 5, 5, GREEN);
    EXPECT_EQ(screen(12, 12), GREEN);
}

TEST_F(GLTargets, PickingReadsTheColourDrawnAtThePoint)
{
    // Nothing to read before any picking pass.
    EXPECT_EQ(gl->ReadPickPixel(IPoint(10, 10)), 0xFFFFFFu);

    gl->BeginPicking();
    EXPECT_TRUE(gl->IsPicking());
    ASSERT_NE(gl->GetPickingTarget(), nullptr);
    fill(200, 150, 10, 10, 0xFF0A141Eu);   // (10, 20, 30)
    EXPECT_EQ(gl->ReadPickPixel(IPoint(205, 155)), 0x000A141Eu);
    EXPECT_FALSE(gl->IsPicking());

    // Elsewhere the white of the clear; off the screen nothing can be read.
    gl->BeginPicking();
    fill(200, 150, 10, 10, 0xFF0A141Eu);
    EXPECT_EQ(gl->ReadPickPixel(IPoint(50, 50)), 0xFFFFFFu);
    EXPECT_EQ(gl->ReadPickPixel(IPoint(-1, 900)), 0xFFFFFFu);

    // The screen was not drawn on.
    EXPECT_EQ(screen(205, 155), BLACK);
}

TEST_F(GLTargets, CopyToTextureTakesThePowerOfTwoPictureAndRefusesASmallerTexture)
{
    Target* target = gl->CreateTarget(60, 30, true, false, false);
    ASSERT_NE(target, nullptr);
    gl->BeginRenderToTarget(target, Color(0, 0, 0, 255));
    fill(0, 0, 60, 30, RED);
    fill(59, 29, 1, 1, GREEN);
    gl->EndRenderToTarget();

    Render::Texture* large = makeTexture(64, 32, "large");
    ASSERT_TRUE(gl->CopyTargetToTexture(target, large));
    EXPECT_EQ(large->image.width, 64u);
    EXPECT_EQ(large->image.height, 32u);
    ASSERT_EQ(large->image.pixels.size(), size_t(64 * 32 * 4));
    auto argbAt = [&](int x, int y) {
        const uint8_t* p = &large->image.pixels[(size_t(y) * 64 + size_t(x)) * 4];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    EXPECT_EQ(argbAt(0, 0), RED);
    EXPECT_EQ(argbAt(59, 29), GREEN);
    EXPECT_EQ(argbAt(63, 31), 0u);   // padding

    // The device texture has the pixels too: drawn, the picture's corner is red.
    large->Bind(0, 0);
    gl->DrawQuad(Vector3(0, 0, 0), Vector3(64, 0, 0), Vector3(0, 32, 0), Vector3(64, 32, 0), WHITE, WHITE, WHITE,
                 WHITE, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(screen(1, 1), RED);

    Render::Texture* small = makeTexture(32, 32, "small");
    EXPECT_FALSE(gl->CopyTargetToTexture(target, small));
    gl->DestroyTarget(target);
}

TEST(TargetGeometry, PaddedTargetMapsTextureCoordinatesOntoItsUsedPart)
{
    Target target(300, 200);
    target.allocWidth = 512;   // as on a device that needs powers of two
    target.allocHeight = 256;
    EXPECT_TRUE(target.isPadded());
    FPoint uv(1.0f, 1.0f);
    target.scaleUV(uv);
    EXPECT_FLOAT_EQ(uv.x, 0.5859375f);
    EXPECT_FLOAT_EQ(uv.y, 0.78125f);
    EXPECT_TRUE(target.needRedraw());
}

// A test run that reads only some frames drops the others' screen drawing: the screen keeps the
// last frame drawn (no clear, no draw, no swap), while what the game draws into a target, which a
// later frame may show, is still drawn.
TEST_F(GLTargets, DroppedScreenDrawsLeaveTheScreenAndStillFillTargets)
{
    fill(10, 10, 20, 20, RED);
    gl->EndFrame();
    gl->Present();

    Target* target = gl->CreateTarget(16, 16, true, false, false);
    ASSERT_NE(target, nullptr);
    gl->SetScreenDrawsDropped(true);
    gl->BeginFrame();   // its clear is dropped too
    gl->SetFullViewport();
    fill(10, 10, 20, 20, GREEN);
    fill(50, 50, 10, 10, GREEN);
    gl->BeginRenderToTarget(target, Color(0, 0, 255, 255));
    fill(0, 0, 8, 8, GREEN);
    gl->EndRenderToTarget();
    gl->EndFrame();
    gl->Present();
    EXPECT_EQ(screen(15, 15), RED);
    EXPECT_EQ(screen(55, 55), BLACK);
    const std::vector<uint32_t> pixels = gl->ReadTargetPixels(target, 0, 0, 16, 16);
    ASSERT_EQ(pixels.size(), 256u);
    EXPECT_EQ(pixels[0], GREEN);
    EXPECT_EQ(pixels[15 * 16 + 15], BLUE);

    // The next frame that is read is drawn whole, the target shown in it.
    gl->SetScreenDrawsDropped(false);
    gl->BeginFrame();
    gl->SetFullViewport();
    gl->BindTarget(target, 0, 0);
    target->filter = 0;
    gl->DrawQuad(Vector3(100, 100, 0), Vector3(116, 100, 0), Vector3(100, 116, 0), Vector3(116, 116, 0), WHITE,
                 WHITE, WHITE, WHITE, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(screen(15, 15), BLACK);
    EXPECT_EQ(screen(101, 101), GREEN);
    EXPECT_EQ(screen(114, 114), BLUE);
    gl->DestroyTarget(target);
}
