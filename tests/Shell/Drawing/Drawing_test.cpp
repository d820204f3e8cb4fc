// The three-part bar's layout and the spline ribbon's geometry and running highlight.
#include "Shell/Drawing/SplineTrail.h"
#include "Shell/Drawing/ThreePartTexture.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Bar and ribbon geometry is checked on numbers read straight from layOut and getVertices, while
// the drawing tests clear the recording device first and then read back the calls that Draw made.
// The fixture adds nothing to WidgetFixture, which supplies that device.
class Drawing : public widgettest::WidgetFixture
{
};

// The top byte of the packed colour is its alpha, so the shift leaves 0 to 255 with no mask
// needed.
std::uint32_t alphaOf(const Vertex2D& vertex) { return vertex.color >> 24; }

} // namespace

TEST(ThreePartTextureLayout, OnlyTheMiddleStretchesAndTheCapsKeepTheirTextureShare)
{
    // A 100-unit bar, caps of 20, a middle of 200.
    const auto full = ThreePartTexture::layOut(100, 32, FRect(0, 1, 0, 1), 20, 200);
    EXPECT_EQ(full.x, (std::array<float, 4> {0, 20, 220, 240}));
    EXPECT_EQ(full.y, (std::array<float, 2> {0, 32}));
    // A cap of 20 on a bar 100 wide owns 0.2 of the picture, so the middle runs from 0.2 to 0.8
    // whether it is drawn 60 or 200 units wide.
    EXPECT_FLOAT_EQ(full.u[1], 0.2f);
    EXPECT_FLOAT_EQ(full.u[2], 0.8f);
    EXPECT_EQ(full.u[3], 1.0f);
    EXPECT_EQ(full.v, (std::array<float, 2> {0, 1}));

    // A padded texture (the picture fills 100 of 128 texels): the right cap ends at the picture's
    // edge, not in the padding.
    const float share = 100.0f / 128.0f;
    const auto padded = ThreePartTexture::layOut(100, 32, FRect(0, share, 0, 1), 20, 50);
    // The cap's share is taken from the picture's part of the texture: 0.2 * 0.78125 = 0.15625,
    // not 0.2.
    EXPECT_FLOAT_EQ(padded.u[1], 0.2f * share);
    EXPECT_FLOAT_EQ(padded.u[2], 0.8f * share);
    EXPECT_FLOAT_EQ(padded.u[3], share);
    EXPECT_EQ(padded.x[3], 90.0f);
}

TEST_F(Drawing, ABarStartsAtItsPicturesWidthAndDrawsThreeQuads)
{
    widgettest::declareTexture("three_part_bar", 100, 32);
    ThreePartTexture bar("three_part_bar", 20);
    // The starting middle is what the two caps leave over: 100 - 2 * 20 = 60.
    EXPECT_FLOAT_EQ(bar.getMiddleWidth(), 60);
    EXPECT_EQ(bar.getLayout().x[3], 100.0f);
    device.clearCalls();
    bar.Draw();
    int quads = 0;
    // rfind with position 0 matches only a name that begins with "DrawQuad", so longer names with
    // that beginning count too.
    for (const Render::RecordedCall& call : device.calls())
        quads += call.name.rfind("DrawQuad", 0) == 0 ? 1 : 0;
    EXPECT_EQ(quads, 3) << ::testing::PrintToString(device.callTexts());
}

TEST_F(Drawing, AStraightTrailIsARibbonOfTwiceItsWidthWithTextureAlongIt)
{
    SplineTrail trail;
    trail.AddPoint(0, 0, 10);
    trail.AddPoint(100, 0, 10);
    // Four segments have five cross-sections of two vertices each, hence 10 vertices, and a strip
    // of 10 vertices holds 10 - 2 = 8 triangles.
    trail.Build(4, nullptr);
    ASSERT_EQ(trail.getVertices().size(), 10u);
    EXPECT_EQ(trail.getTriangleCount(), 8);
    for (int b = 0; b <= 4; ++b) {
        const Vertex2D& outer = trail.getVertices()[static_cast<std::size_t>(2 * b)];
        const Vertex2D& inner = trail.getVertices()[static_cast<std::size_t>(2 * b + 1)];
        EXPECT_FLOAT_EQ(outer.x, 25.0f * b);
        EXPECT_FLOAT_EQ(outer.y, -10);
        EXPECT_FLOAT_EQ(inner.y, 10);
        EXPECT_FLOAT_EQ(outer.u, 0.25f * b);
        EXPECT_EQ(outer.v, 0.0f);
        EXPECT_EQ(inner.v, 1.0f);
    }
    // A standing point has no direction: the ribbon pinches instead of becoming NaN.
    SplineTrail still;
    still.AddPoint(5, 5, 10);
    still.AddPoint(5, 5, 10);
    still.Build(2, nullptr);
    // NaN is unequal to every number, so this comparison also fails if a zero-length direction was
    // divided by its length.
    for (const Vertex2D& vertex : still.getVertices())
        EXPECT_EQ(vertex.x, 5.0f);
}

TEST_F(Drawing, TheHighlightBandRunsFromBeforeTheStartToPastTheEnd)
{
    SplineTrail trail;
    trail.AddPoint(0, 0, 4);
    trail.AddPoint(50, 20, 6);
    trail.AddPoint(100, 0, 4);
    trail.Build(9, nullptr);
    // At both end positions the whole band lies off the ribbon, so a highlight can enter and leave
    // without popping up at an edge.
    for (float position : {0.0f, 1.0f}) {
        trail.SetHighlight(position);
        for (const Vertex2D& vertex : trail.getVertices())
            EXPECT_EQ(alphaOf(vertex), 0u) << position;
    }
    trail.SetHighlight(0.5f);
    const auto& v = trail.getVertices();
    auto pair = [&](int i) { return alphaOf(v[static_cast<std::size_t>(2 * i)]); };
    // Nine segments give pairs 0 to 9. At 0.5 the peak is on pair 5, and alpha drops by 102 a
    // pair: 255, 153, 51, then zero, since the next step would be negative.
    EXPECT_EQ(pair(5), 255u);
    EXPECT_NEAR(pair(4), 153, 1);
    EXPECT_NEAR(pair(6), 153, 1);
    EXPECT_NEAR(pair(3), 51, 1);
    EXPECT_NEAR(pair(7), 51, 1);
    for (int i : {0, 1, 2, 8, 9})
        EXPECT_EQ(pair(i), 0u) << i;
    // Both edges of a cross-section share one colour, so the band fades along the ribbon and not
    // across it.
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(v[static_cast<std::size_t>(2 * i)].color, v[static_cast<std::size_t>(2 * i + 1)].color);

    device.clearCalls();
    trail.Draw();
    const std::vector<std::string> names = device.callNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "DrawTriangleStripDepth"), names.end());
    // Draw has to leave the world matrix current, or the next caller's transforms would land on
    // another matrix.
    EXPECT_EQ(device.GetMatrixMode(), Render::MATRIX_WORLD);
}
