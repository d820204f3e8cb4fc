// The iris: its radius and overlay alpha along each mode, the commands that restart it, and what a
// real device shows: black before the first command, the scene mixed with black halfway open (the
// rim of the shade picture black), the scene alone when fully open.
#include "Shell/Transitions/MyFader.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Draw2D.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/ScreenLayout.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Support/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MyFaderLook, RadiusAndAlphaAlongEachMode)
{
    struct Case
    {
        int mode;
        float t;
        int radius;
        float alpha;
    };
    const Case cases[] = {
        {MyFader::Closing, 0.0f, 1500, 0.0f},
        {MyFader::Closing, 0.5f, 1500 - static_cast<int>(std::sin(0.785398f) * 1500.0f), 0.75f},
        {MyFader::Closing, 2.0f / 3.0f, 1500 - static_cast<int>(std::sin(1.047198f) * 1500.0f), 1.0f},
        {MyFader::Closing, 1.0f, 0, 1.0f},
        {MyFader::Opening, 0.0f, 0, 1.0f},
        {MyFader::Opening, 0.5f, static_cast<int>((1.0f - std::cos(0.785398f)) * 1500.0f), 0.25f},
        {MyFader::Opening, 1.0f, 1500, 0.0f},
        {MyFader::Opening, 7.0f, 1500, 0.0f}, // clamped
        {MyFader::Idle, 0.5f, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " t " + std::to_string(c.t));
        const MyFader::Look look = MyFader::lookAt(c.mode, c.t);
        EXPECT_NEAR(look.radius, c.radius, 1);
        EXPECT_NEAR(look.alpha, c.alpha, 1e-4f);
    }
}

TEST(MyFaderState, CommandsRestartItAndItStopsAtItsEnd)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log(folder.path() / "log.htm");
    MyFader fader("MyBlackScreen", nullptr);
    EXPECT_EQ(fader.getMode(), MyFader::Idle);
    fader.Update(5.0f);
    EXPECT_FALSE(fader.IsDone()) << "idle until the first command";

    fader.AcceptMessage(Message("Fade_In"));
    fader.Update(0.5f);
    EXPECT_FALSE(fader.IsDone());
    // "Fade_Out" while closing opens from the start.
    fader.AcceptMessage(Message("Fade_Out"));
    EXPECT_EQ(fader.getMode(), MyFader::Opening);
    EXPECT_EQ(fader.getTime(), 0.0f);
    fader.Update(0.79f);
    EXPECT_FALSE(fader.IsDone());
    fader.Update(0.02f);
    EXPECT_TRUE(fader.IsDone());
    EXPECT_FLOAT_EQ(fader.getTime(), MyFader::kDuration);
    fader.AcceptMessage(Message("Something"));
    EXPECT_TRUE(fader.IsDone()) << "other messages change nothing";
    EXPECT_EQ(fader.currentLook().radius, 1500);
}

class MyFaderOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedWidth = Render::logicalScreenWidth();
        savedHeight = Render::logicalScreenHeight();
        gltest::openDevice(window, gl, "iris test", 800, 600, true);
        if (HasFatalFailure())
            return;
        saved = Render::device;
        Render::device = gl.get();
        Render::setLogicalScreenSize(800, 600);
        declareShade();
    }
    void TearDown() override
    {
        Render::device = saved;
        gl.reset();
        window.reset();
        Render::setLogicalScreenSize(savedWidth, savedHeight);
    }

    // Black, clear within 20 texels of the centre, opaque from 30 on. The picture is written into
    // every test's own folder: a texture declared by an earlier test loads it from there again
    // when this test's device uploads it.
    static void declareShade()
    {
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        texturetest::writePicture("shade.png", 64, 64, [](int, int) { return 0u; },
                                  [](int x, int y) {
                                      const double d = std::hypot(x - 31.5, y - 31.5);
                                      return static_cast<std::uint8_t>(std::clamp((d - 20.0) / 10.0, 0.0, 1.0) * 255.0);
                                  });
        if (resources.hasTexture("FaderShade"))
            return;
        filetest::writeFile("shade.xml", "<Resources><Textures><texture id='FaderShade' path='shade.png'/></Textures></Resources>");
        resources.LoadResource("shade.xml");
    }

    // A red scene, then the iris over it; the pixels at the centre and at a corner.
    std::pair<std::uint32_t, std::uint32_t> drawOverRed(MyFader& fader)
    {
        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->EnableTexturing(false);
        gl->SetColor(Color(255, 0, 0, 255));
        Render::DrawRect(IRect(0, 0, 800, 600));
        gl->SetColor(Color(255, 255, 255, 255));
        gl->EnableTexturing(true);
        fader.Draw();
        // Colours only: what the blending leaves in the back buffer's alpha does not show.
        const std::uint32_t centre = gl->ReadPixels(400, 300, 1, 1).at(0) | 0xFF000000u;
        const std::uint32_t corner = gl->ReadPixels(10, 10, 1, 1).at(0) | 0xFF000000u;
        gl->End2D();
        return {centre, corner};
    }

    filetest::TempWorkingFolder folder;
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> gl;
    Render::RenderDeviceInterface* saved = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
};

std::uint32_t red(std::uint32_t argb) { return (argb >> 16) & 0xFF; }

} // namespace

TEST_F(MyFaderOnScreen, BlackBeforeItsFirstCommandAMixHalfwayAndTheSceneWhenOpen)
{
    MyFader fader("MyBlackScreen", nullptr);
    auto [centre, corner] = drawOverRed(fader);
    EXPECT_EQ(centre, gltest::colours::BLACK) << "a new iris is closed";
    EXPECT_EQ(corner, gltest::colours::BLACK);

    fader.AcceptMessage(Message("Fade_Out"));
    fader.Update(MyFader::kDuration / 2.0f);
    std::tie(centre, corner) = drawOverRed(fader);
    // Halfway open: the middle shows the scene under a quarter of black, the rim is black.
    EXPECT_NEAR(static_cast<int>(red(centre)), 191, 3);
    EXPECT_EQ(centre & 0xFFFFu, 0u);
    EXPECT_EQ(corner, gltest::colours::BLACK);

    fader.Update(MyFader::kDuration);
    std::tie(centre, corner) = drawOverRed(fader);
    EXPECT_EQ(centre, gltest::colours::RED);
    EXPECT_EQ(corner, gltest::colours::RED);

    // Closing again: a third of the way the overlay is half black.
    fader.AcceptMessage(Message("Fade_In"));
    fader.Update(MyFader::kDuration / 3.0f);
    std::tie(centre, corner) = drawOverRed(fader);
    EXPECT_NEAR(static_cast<int>(red(centre)), 128, 3) << "half black over the scene";
}
