// The drawn cursor: its three looks, the pictures it loads, where it draws (hanging down from the
// mouse point), and the pressed look while a clickable widget is held.
#include "Core/Screens/Cursor.h"
#include "Support/FileTestSupport.h"
#include "GUI/Widget.h"
#include "Support/ImageTestSupport.h"
#include "Render/Recording/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDevice = Render::device;
        Render::device = &device;
        writePicture("textures/cur_normal.png", 8, 16);
        writePicture("textures/cur_active.png", 8, 16);
        writePicture("textures/cur_press.png", 4, 10);
    }
    void TearDown() override
    {
        Core::cursorOffset = IPoint();
        GUI::Widget::setCursor(nullptr);
        Render::device = savedDevice;
    }
    void writePicture(const std::string& path, int width, int height)
    {
        const imagetest::Bytes pixels(static_cast<std::size_t>(width * height * 4), 0xFF);
        filetest::writeFile(folder.path() / path,
                            imagetest::asString(imagetest::makePng(width, height, PNG_COLOR_TYPE_RGBA, pixels)));
    }

    filetest::TempWorkingFolder folder;
    Render::RecordingDevice device {800, 600, 800, 600, true};
    Render::RenderDeviceInterface* savedDevice = nullptr;
};

TEST_F(CursorTest, LoadsThreePicturesAndSwitchesBetweenThem)
{
    Core::Cursor cursor;
    cursor.Load();
    ASSERT_NE(cursor.getCurrent(), nullptr);
    EXPECT_EQ(cursor.getCurrent()->getBitmapRect(), IRect(0, 0, 8, 16));
    EXPECT_FALSE(cursor.IsHighlighted());

    cursor.SetActive();
    EXPECT_TRUE(cursor.IsActive());
    EXPECT_TRUE(cursor.IsHighlighted());
    cursor.SetPressed(); // keeps "active"
    EXPECT_TRUE(cursor.IsActive());
    EXPECT_EQ(cursor.getCurrent()->getBitmapRect(), IRect(0, 0, 4, 10));
    cursor.SetNormal();
    EXPECT_FALSE(cursor.IsActive());
    EXPECT_FALSE(cursor.IsHighlighted());
    EXPECT_FALSE(cursor.IsForbidden());
}

TEST_F(CursorTest, DrawsHangingDownFromTheMousePoint)
{
    Core::Cursor cursor;
    cursor.Load();
    cursor.SetPressed();
    Core::cursorOffset = IPoint(3, 4);
    device.clearCalls();
    cursor.Draw(IPoint(100, 200));

    // The 4 × 10 picture's bottom-left corner lands at (103, 194): its top at the mouse point + offset.
    std::string quad;
    for (const Render::RecordedCall& call : device.calls())
        if (call.name.rfind("DrawQuad", 0) == 0)
            quad = call.text();
    ASSERT_FALSE(quad.empty());
    EXPECT_NE(quad.find("DrawQuad(103 194 0,"), std::string::npos) << quad;
    EXPECT_NE(quad.find("107 204 0,"), std::string::npos) << quad;
}

TEST_F(CursorTest, PressedLookWhileAClickableWidgetIsHeld)
{
    Core::Cursor cursor;
    cursor.Load();
    GUI::Widget::setCursor(&cursor);
    GUI::Widget button("button");
    button.setRect(IRect(0, 0, 100, 50));
    button.setFreeze(true);

    button.MouseMove(IPoint(10, 10));
    EXPECT_TRUE(cursor.IsActive());
    ASSERT_TRUE(button.MouseDown(IPoint(10, 10)));
    EXPECT_TRUE(cursor.isPressed());
    EXPECT_EQ(cursor.getCurrent()->getBitmapRect(), IRect(0, 0, 4, 10));

    // The next window message resets the look; moving while held makes it active again, and the
    // frame's cursor step turns an active look pressed while the button is down.
    cursor.SetNormal();
    button.MouseMove(IPoint(12, 12));
    EXPECT_TRUE(cursor.IsActive());

    button.MouseUp(IPoint(12, 12));
    cursor.SetNormal();
    button.MouseMove(IPoint(500, 500));
    EXPECT_FALSE(cursor.IsHighlighted());
}

} // namespace
