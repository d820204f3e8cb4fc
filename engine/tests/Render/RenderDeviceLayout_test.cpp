// The render device's arithmetic that needs no GL: where the logical screen sits on the display,
// the full-screen mode choice, the matrix stacks, and the recording device that tests of drawing
// code stand on.
#include "Render/ScreenLayout.h"
#include "Render/GL/TransformState.h"
#include "Render/Recording/RecordingDevice.h"

#include <gtest/gtest.h>

using Render::ScreenLayout;

namespace {

// Fixes the logical screen at 800 × 600 (aspect 1.3333), so a case varies only the display size
// and the windowed flag.
ScreenLayout layoutOf(int deviceWidth, int deviceHeight, bool windowed)
{
    ScreenLayout layout;
    layout.screenWidth = 800;
    layout.screenHeight = 600;
    layout.deviceWidth = deviceWidth;
    layout.deviceHeight = deviceHeight;
    layout.windowed = windowed;
    return layout;
}

} // namespace

// One display and the answers expected for it. FRect values run xStart, xEnd, yStart, yEnd, while
// IRect values run x, y, width, height.
struct BoxingCase
{
    int deviceWidth, deviceHeight;
    bool windowed;
    // Aspect of the logical screen compared with the display's: 1.3333 against 1280 / 1024 = 1.25
    // is wider. Both stay false when windowed or when the aspects count as equal.
    bool wider, narrower;
    FRect onDevice, inLogical;
    IRect fullViewport;
};

TEST(RenderDeviceLayout, LogicalScreenIsBoxedOnlyInFullScreen)
{
    // The tighter axis sets the scale. At 1280 × 1024 it is 1280 / 800 = 1.6, so the height is 600
    // × 1.6 = 960 and each bar (1024 - 960) / 2 = 32. At 1920 × 1080 it is 1080 / 600 = 1.8, so
    // the width is 1440 and each bar 240. The logical offsets are the bars divided by the scale:
    // 32 / 1.6 = 20 and 240 / 1.8 = 133.333.
    const BoxingCase cases[] = {
        // 4:3 logical on 5:4: bars top and bottom.
        {1280, 1024, false, true, false, {0, 1280, 32, 992}, {0, 800, 20, 620}, {0, 32, 1280, 960}},
        // 4:3 logical on 16:9: bars left and right.
        {1920, 1080, false, false, true, {240, 1680, 0, 1080}, {133.333f, 933.333f, 0, 600}, {240, 0, 1440, 1080}},
        // Windowed: never boxed, whatever the aspect.
        {1920, 1080, true, false, false, {0, 1920, 0, 1080}, {0, 800, 0, 600}, {0, 0, 1920, 1080}},
        // Same aspect: the whole display.
        {1024, 768, false, false, false, {0, 1024, 0, 768}, {0, 800, 0, 600}, {0, 0, 1024, 768}},
        // Aspects within 0.005 of each other count as equal (1.3333 against 1.3300).
        {1330, 1000, false, false, false, {0, 1330, 0, 1000}, {0, 800, 0, 600}, {0, 0, 1330, 1000}},
    };
    for (const BoxingCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.deviceWidth) + "x" + std::to_string(c.deviceHeight) +
                     (c.windowed ? " windowed" : " full screen"));
        const ScreenLayout layout = layoutOf(c.deviceWidth, c.deviceHeight, c.windowed);
        EXPECT_EQ(layout.isScreenWider(), c.wider);
        EXPECT_EQ(layout.isScreenNarrower(), c.narrower);
        const FRect onDevice = layout.logicalRectOnDevice();
        EXPECT_FLOAT_EQ(onDevice.xStart, c.onDevice.xStart);
        EXPECT_FLOAT_EQ(onDevice.xEnd, c.onDevice.xEnd);
        EXPECT_FLOAT_EQ(onDevice.yStart, c.onDevice.yStart);
        EXPECT_FLOAT_EQ(onDevice.yEnd, c.onDevice.yEnd);
        const FRect inLogical = layout.deviceRectInLogical();
        // The table rounds 133.333… to three decimals, so these values need a tolerance rather
        // than float equality.
        EXPECT_NEAR(inLogical.xStart, c.inLogical.xStart, 0.001);
        EXPECT_NEAR(inLogical.xEnd, c.inLogical.xEnd, 0.001);
        EXPECT_NEAR(inLogical.yStart, c.inLogical.yStart, 0.001);
        EXPECT_NEAR(inLogical.yEnd, c.inLogical.yEnd, 0.001);
        // A viewport over the whole logical screen must fill exactly the boxed area.
        EXPECT_EQ(layout.viewportFor(0, 0, 800, 600), c.fullViewport);
    }
}

TEST(RenderDeviceLayout, ViewportOfAPartTruncatesTowardZero)
{
    // 1280 × 1024 full screen: the logical area is 1280 × 960 from y = 32.
    const ScreenLayout layout = layoutOf(1280, 1024, false);
    // At scale 1.6, x = 160 and y = 32 + 80 = 112. The size 532.8 × 321.6 drops its fractions;
    // rounding would give 533 × 322.
    EXPECT_EQ(layout.viewportFor(100, 50, 333, 201), IRect(160, 112, 532, 321));
}

TEST(RenderDeviceLayout, BestDisplayMode)
{
    const std::vector<IRect> withExact = {{0, 0, 640, 480}, {0, 0, 800, 600}, {0, 0, 1024, 768},
                                          {0, 0, 1600, 1200}, {0, 0, 1920, 1080}};
    const std::vector<IRect> without800 = {{0, 0, 640, 480}, {0, 0, 1024, 768}, {0, 0, 1280, 720},
                                           {0, 0, 1600, 1200}, {0, 0, 1920, 1080}};
    const std::vector<IRect> no43 = {{0, 0, 1280, 720}, {0, 0, 1920, 1080}, {0, 0, 2560, 1080}};
    // Desktop of another aspect: the desktop, unless its aspect may be ignored.
    EXPECT_EQ(Render::chooseDisplayMode(withExact, 1920, 1080, false, 800, 600), IRect(0, 0, 1920, 1080));
    EXPECT_EQ(Render::chooseDisplayMode(withExact, 1920, 1080, true, 800, 600), IRect(0, 0, 800, 600));
    // 640 × 480 has the right aspect but is narrower than 800, so the next 4:3 mode is taken.
    EXPECT_EQ(Render::chooseDisplayMode(without800, 1920, 1080, true, 800, 600), IRect(0, 0, 1024, 768));
    // With no 4:3 mode listed, the expected answer is the widest mode, not the desktop.
    EXPECT_EQ(Render::chooseDisplayMode(no43, 1920, 1080, true, 800, 600), IRect(0, 0, 2560, 1080));
    // Desktop of the same aspect: the exact mode, else the first wider one of that aspect.
    EXPECT_EQ(Render::chooseDisplayMode(withExact, 1600, 1200, false, 800, 600), IRect(0, 0, 800, 600));
    // The desktop's own 1600 × 1200 is listed too, but 1024 × 768 comes earlier and is already
    // wide enough.
    EXPECT_EQ(Render::chooseDisplayMode(without800, 1600, 1200, false, 800, 600), IRect(0, 0, 1024, 768));
    // No modes listed at all: the desktop.
    EXPECT_EQ(Render::chooseDisplayMode({}, 1600, 1200, false, 800, 600), IRect(0, 0, 1600, 1200));
}

TEST(RenderDeviceTransforms, PushPopAndUnknownModes)
{
    Render::TransformState state;
    state.setMode(Render::MATRIX_WORLD);
    state.translate(math::Vector3(5, 6, 0));
    // Saves the current matrix and leaves it in place, so the scale below builds on the
    // translation.
    state.push();
    state.scale(2, 2, 1);
    // The later call is the left factor. Matrix products do not commute, so the reverse order
    // would scale the offset as well and fail here.
    EXPECT_EQ(state.world, math::Matrix4::scaling(2, 2, 1) * math::Matrix4::translation(5, 6, 0));
    state.pop();
    EXPECT_EQ(state.world, math::Matrix4::translation(5, 6, 0));
    state.pop();   // empty: nothing changes
    EXPECT_EQ(state.world, math::Matrix4::translation(5, 6, 0));
    // Depth counts saved matrices, not the current one, and the surplus pop must not take it below
    // zero.
    EXPECT_EQ(state.depth(Render::MATRIX_WORLD), 0);

    // No matrix belongs to mode 11, so the calls below must do nothing, and above all not fall
    // through to the world matrix.
    state.setMode(11);
    state.push();
    state.loadIdentity();
    EXPECT_EQ(state.depth(11), 0);
    EXPECT_EQ(state.world, math::Matrix4::translation(5, 6, 0));
}

TEST(RenderDeviceTransforms, TextureModesReplaceTranslationAndUniformScale)
{
    Render::TransformState state;
    state.setMode(Render::MATRIX_TEXTURE0);
    // No trace of this 3 may remain once the translation is set.
    state.scale(3, 3, 3);
    state.translate(math::Vector3(0.5f, 0.25f, 0));
    math::Matrix4 expected;
    // The texture offset belongs in the third row.
    expected(2, 0) = 0.5f;
    expected(2, 1) = 0.25f;
    EXPECT_EQ(state.texture[0], expected);

    state.scaleUniform(2);
    // The factor appears on all four diagonal entries, while the offset stays 0.5, 0.25 instead of
    // doubling.
    expected = math::Matrix4(2, 0, 0, 0, 0, 2, 0, 0, 0.5f, 0.25f, 2, 0, 0, 0, 0, 2);
    EXPECT_EQ(state.texture[0], expected);
}

TEST(RecordingDevice, RecordsAFrameAndAnswersFromItsState)
{
    Render::RecordingDevice device(800, 600, 1280, 1024, false);
    device.ResetViewportToDevice();
    device.BeginFrame();
    device.SetFullViewport();
    device.Begin2D();
    // Same boxing as the 1280 × 1024 full-screen case above.
    EXPECT_EQ(device.GetViewport(), IRect(0, 32, 1280, 960));
    // Begin2D saves one projection and one world matrix, which End2D has to take back.
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_PROJECTION), 1);
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), 1);
    EXPECT_EQ(device.GetFarPlane(), 1000.0f);
    // Changes the world matrix inside the 2D section, so the identity check at the end proves that
    // End2D restored it.
    device.Translate(math::Vector3(0.5f, 2, 0));
    device.End2D();
    device.EndFrame();
    device.Present();

    // The getters called in between leave no entry; only the commands are recorded, in call order.
    EXPECT_EQ(device.callTexts(),
              (std::vector<std::string>{"ResetViewportToDevice()", "BeginFrame()", "SetFullViewport()",
                                        "Begin2D()", "Translate(0.5, 2, 0)", "End2D()", "EndFrame()",
                                        "Present()"}));
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), 0);
    EXPECT_EQ(device.GetWorldMatrix(), math::Matrix4());
    EXPECT_EQ(device.GetMatrixMode(), Render::MATRIX_WORLD);
}
