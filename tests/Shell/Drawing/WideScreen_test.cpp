// The side areas of a wide display: the logical screen's rectangle on it, and the bars drawn there.
#include "Shell/Drawing/WideScreen.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class WideScreen : public widgettest::WidgetFixture
{
};

bool hasCall(const Render::RecordingDevice& device, const std::string& text)
{
    const std::vector<std::string> calls = device.callTexts();
    return std::find(calls.begin(), calls.end(), text) != calls.end();
}

} // namespace

TEST_F(WideScreen, ASixteenByNineDisplayHasSideAreasOf133UnitsAndAWindowHasNone)
{
    Render::RecordingDevice wide(800, 600, 1920, 1080, false);
    Render::device = &wide;
    EXPECT_TRUE(IsWideScreen());
    EXPECT_EQ(wideScreenRect(wide.GetDeviceRectInLogical()), IRect(133, 0, 800, 600));

    Render::RecordingDevice windowed(800, 600, 1920, 1080, true);
    Render::device = &windowed;
    EXPECT_FALSE(IsWideScreen());
    DrawWideScreenBars();
    BeginWideScreenDraw();
    EndWideScreenDraw();
    EXPECT_TRUE(windowed.calls().empty());
}

TEST_F(WideScreen, TheBarsAreDrawnFromTheRightEdgeAndMirroredToEndAtTheLeftEdge)
{
    widgettest::declareTexture("RightBar", 140, 600);
    Render::RecordingDevice wide(800, 600, 1920, 1080, false);
    Render::device = &wide;
    DrawWideScreenBars();
    // The whole display with the logical origin kept, then back to the logical screen.
    EXPECT_TRUE(hasCall(wide, "SetOrthoProjection(1066, 600, -1000, 1000)"));
    EXPECT_TRUE(hasCall(wide, "Translate(133, 0, 0)"));
    EXPECT_TRUE(hasCall(wide, "Scale(-1, 1, 1)"));
    EXPECT_TRUE(hasCall(wide, "Translate(-133, 0, 0)"));
    EXPECT_TRUE(hasCall(wide, "SetOrthoProjection(800, 600, -1000, 1000)"));
    // The right bar from x = 799; the left one drawn from −1 under the mirror, so it ends at x = 1.
    const char* const rightBar = "DrawQuad(799 0 0, 939 0 0, 799 600 0, 939 600 0, 0xFFFFFFFF, 0xFFFFFFFF, "
                                 "0xFFFFFFFF, 0xFFFFFFFF, 0, 1, 0, 1)";
    const char* const leftBar = "DrawQuad(-1 0 0, 139 0 0, -1 600 0, 139 600 0, 0xFFFFFFFF, 0xFFFFFFFF, "
                                "0xFFFFFFFF, 0xFFFFFFFF, 0, 1, 0, 1)";
    const std::vector<std::string> calls = wide.callTexts();
    const auto mirror = std::find(calls.begin(), calls.end(), "Scale(-1, 1, 1)");
    EXPECT_NE(std::find(calls.begin(), mirror, rightBar), mirror);
    EXPECT_NE(std::find(mirror, calls.end(), leftBar), calls.end());
}
