// The tutorial's window cells and its arrows, drawn through a recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "Quests/TutorialArrow.h"
#include "Quests/TutorialNineSlice.h"
#include "Quests/TutorialSettings.h"
#include "Support/QuadDevice.h"

namespace {

// The scales are the part of the padded allocation that the picture fills: 200 by 150 in 256 by
// 256 gives uScale 0.78125 and vScale 0.5859375.
void sizePicture(Render::Texture& t, const std::string& id, int w, int h, int aw, int ah)
{
    t.id = id;
    t.width = w;
    t.height = h;
    t.allocWidth = aw;
    t.allocHeight = ah;
    t.uScale = static_cast<float>(w) / static_cast<float>(aw);
    t.vScale = static_cast<float>(h) / static_cast<float>(ah);
}

// Render::device and TutorialSettings are shared by the whole process, and the tests put addresses
// of their own local textures into the settings. The destructor therefore puts the old device back
// and resets the settings, so that nothing carries over into the next test.
class TutorialDrawingTest : public ::testing::Test
{
protected:
    TutorialDrawingTest()
    {
        previous = Render::device;
        Render::device = &device;
    }
    ~TutorialDrawingTest() override
    {
        Render::device = previous;
        TutorialSettings::get().Reset();
    }

    Render::RenderDeviceInterface* previous = nullptr;
    QuadDevice device;
};

TEST_F(TutorialDrawingTest, TheShadowIsCutLikeTheFrameWithItsUnevenBorders)
{
    Render::Texture frame, shade;
    sizePicture(frame, "#HintWindow", 200, 150, 256, 256);
    sizePicture(shade, "#HintWindowShade", 64, 32, 64, 32);   // its own size plays no part
    TutorialSettings::get().hintWindow = &frame;
    // The quads take whichever texture is bound, while the cuts are measured on hintWindow, so the
    // shade is bound and the frame only set.
    shade.Bind(0, 0);
    DrawNineSlice(IRect(10, 20, 300, 180));

    const auto quads = device.of("#HintWindowShade");
    ASSERT_EQ(quads.size(), 9u);
    // Rows bottom to top, columns left to right.
    const float columns[] = {10, 93, 275, 310};
    // Borders keep their pixel size and the middle stretches: 74 units at the bottom, 35 (150 -
    // 115) at the top, and 71 between them where the picture has 41.
    const float rows[] = {20, 94, 165, 200};
    const float us[] = {0, 83 / 256.0f, 165 / 256.0f, 200 / 256.0f};
    const float vs[] = {0, 74 / 256.0f, 115 / 256.0f, 150 / 256.0f};
    for (int i = 0; i < 9; ++i) {
        // Quad 5, for example, is column 2 of row 1: 275 to 310 across and 94 to 165 up.
        const int c = i % 3, r = i / 3;
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i].left, columns[c]);
        EXPECT_FLOAT_EQ(quads[i].right, columns[c + 1]);
        EXPECT_FLOAT_EQ(quads[i].bottom, rows[r]);
        EXPECT_FLOAT_EQ(quads[i].top, rows[r + 1]);
        EXPECT_FLOAT_EQ(quads[i].u1, us[c]);
        EXPECT_FLOAT_EQ(quads[i].u2, us[c + 1]);
        EXPECT_FLOAT_EQ(quads[i].v1, vs[r]);
        EXPECT_FLOAT_EQ(quads[i].v2, vs[r + 1]);
    }
    device.quads.clear();
    // Without a frame there is nothing to measure the cuts on, so no quad may come out even though
    // the shade was bound.
    TutorialSettings::get().hintWindow = nullptr;
    DrawNineSlice(IRect(0, 0, 300, 180));
    EXPECT_TRUE(device.quads.empty());
}

TEST_F(TutorialDrawingTest, AnArrowWaitsForItsDelayThenDrawsItsShadowAndItself)
{
    Render::Texture picture;
    sizePicture(picture, "#ARROW", 64, 120, 64, 128);
    TutorialSettings::get().arrow = &picture;
    TutorialArrow arrow(0.0f, 0.85f, 1.5f, IPoint(300, 200));
    arrow.Draw(1.4f);
    EXPECT_TRUE(device.quads.empty());

    // The delay is inclusive: at exactly 1.5 the arrow is already there.
    arrow.Draw(1.5f);
    ASSERT_EQ(device.quads.size(), 2u);
    // The shadow comes first so that the body lies over it; it uses the right half of the picture,
    // the body the left.
    const QuadDevice::Quad& shadow = device.quads[0];
    const QuadDevice::Quad& body = device.quads[1];
    EXPECT_FLOAT_EQ(shadow.u1, 0.5f);
    EXPECT_FLOAT_EQ(shadow.u2, 1.0f);
    EXPECT_FLOAT_EQ(body.u1, 0.0f);
    EXPECT_FLOAT_EQ(body.u2, 0.5f);
    EXPECT_FLOAT_EQ(body.v1, 0.065625f * 120 / 128);   // mapped onto the padded texture
    EXPECT_FLOAT_EQ(body.v2, 120 / 128.0f);
    EXPECT_NEAR(shadow.left - body.left, 4.0f, 1e-3);
    EXPECT_NEAR(shadow.bottom - body.bottom, -4.0f, 1e-3);
    // At its start the arrow stands upright, squashed by the bounce and lowered by 15 × size.
    const float bounce = 0.15f * std::sin(3.14159265f / 4.0f);
    // With these numbers bounce is about 0.106, so the height is 93.5 × 0.9045, about 84.6.
    EXPECT_NEAR(body.height(), 110 * 0.85f * (1 - 0.9f * bounce), 1e-2);
    EXPECT_NEAR(body.bottom, 200 - 15 * (1 - 0.9f * bounce), 1e-2);
    EXPECT_EQ(device.GetMatrixMode(), Render::MATRIX_WORLD);

    device.quads.clear();
    arrow.angle = 90.0f;   // lies on its side
    arrow.Draw(2.0f);
    ASSERT_EQ(device.quads.size(), 2u);
    EXPECT_GT(device.quads[1].width(), device.quads[1].height());
}

} // namespace
