// What the shop's HUD needs of the OpenGL device, read back from the drawn pixels: a framed
// window from an asymmetric, padded picture keeps its orientation and its corners' size; a quad
// turned about y (the design padlock, the letter) is not clipped by the 2-D projection's depth
// range, mirrored drawing is not culled, and a scissor rectangle made from logical units lands on
// the right device pixels in a 1:1 window and on a wide full screen with side bars.
#include "Render/Images/PixelType.h"
#include "Render/NineSlice.h"
#include "Render/Scissor.h"
#include "Render/Texture.h"
#include "Support/GLTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using math::Vector3;
using namespace gltest::colours;

namespace {

// A width × height picture in the lower-left corner of a larger allocated texture (bottom row
// first), its four quadrants red (top left), green (top right), blue (bottom left) and yellow
// (bottom right), white along the middle cross.
void setQuadrantPicture(Render::Texture& texture, int width, int height, int allocated)
{
    texture.image.width = uint32_t(allocated);
    texture.image.height = uint32_t(allocated);
    texture.image.bytesPerPixel = 4;
    texture.image.pixelType = Render::Pixel8888;
    texture.image.hasAlpha = true;
    texture.image.pixels.assign(size_t(allocated) * size_t(allocated) * 4, 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const bool top = row >= height * 2 / 3, bottom = row < height / 3;
            const bool left = column < width / 3, right = column >= width * 2 / 3;
            uint32_t argb = WHITE;
            if (top && left)
                argb = RED;
            else if (top && right)
                argb = GREEN;
            else if (bottom && left)
                argb = BLUE;
            else if (bottom && right)
                argb = YELLOW;
            const size_t i = (size_t(row) * size_t(allocated) + size_t(column)) * 4;
            for (int b = 0; b < 4; ++b)
                texture.image.pixels[i + size_t(b)] = uint8_t(argb >> (8 * b));
        }
    }
    texture.width = width;
    texture.height = height;
    texture.allocWidth = allocated;
    texture.allocHeight = allocated;
    texture.filter = 0;
}

class ShopDrawingGL : public gltest::CurrentDeviceTest
{
protected:
    ShopDrawingGL() : CurrentDeviceTest("shop drawing test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        gltest::beginFrame(*gl);
        gl->Begin2D();
    }
    void TearDown() override
    {
        if (picture) {
            picture->Release();
            picture.reset();
        }
        CurrentDeviceTest::TearDown();
    }

    void quad(float x, float y, float w, float h)
    {
        gl->DrawQuad(Vector3(x, y, 0), Vector3(x + w, y, 0), Vector3(x, y + h, 0), Vector3(x + w, y + h, 0), WHITE,
                     WHITE, WHITE, WHITE, 0.0f, 1.0f, 0.0f, 1.0f);
    }
    uint32_t pixel(int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0); }

    std::unique_ptr<Render::Texture> picture;
};

} // namespace

TEST_F(ShopDrawingGL, AFrameFromAnAsymmetricPaddedPictureKeepsItsOrientationAndCornerSizes)
{
    picture = std::make_unique<Render::Texture>();
    setQuadrantPicture(*picture, 90, 90, 128);
    gl->Upload(picture.get());
    Render::NineSliceBorders borders;
    borders.left = borders.right = borders.bottom = borders.top = 30;
    Render::DrawNineSlice(picture.get(), IRect(100, 100, 300, 120), borders);
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {101, 218, RED}, {129, 191, RED},       // top-left corner, 30 × 30
        {398, 218, GREEN}, {371, 191, GREEN},   // top-right
        {101, 101, BLUE}, {129, 129, BLUE},     // bottom-left
        {398, 101, YELLOW}, {371, 129, YELLOW}, // bottom-right
        {250, 160, WHITE}, {131, 218, WHITE}, {250, 101, WHITE}, // centre and stretched edges
        {99, 150, BLACK}, {401, 150, BLACK}, {250, 99, BLACK}, {250, 221, BLACK}, // nothing outside
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    // A gap in the bottom edge for a pointer: 20 units from the corner cell, 40 long.
    gltest::beginFrame(*gl);
    Render::NineSliceGap gap;
    gap.edge = Render::NineSliceEdge::Bottom;
    gap.start = 20;
    gap.length = 40;
    Render::DrawNineSlice(picture.get(), IRect(100, 100, 300, 120), borders, gap);
    EXPECT_EQ(pixel(145, 110), WHITE);
    EXPECT_EQ(pixel(155, 110), BLACK);
    EXPECT_EQ(pixel(185, 110), BLACK);
    EXPECT_EQ(pixel(195, 110), WHITE);
}

TEST_F(ShopDrawingGL, AQuadTurnedAboutYOrXIsNotClippedAndAMirroredOneIsDrawn)
{
    gl->EnableTexturing(false);
    // 600 wide, turned 60° about y round its middle: it reaches ±260 in depth and shows 300 wide.
    gl->PushMatrix();
    gl->Translate(Vector3(400, 300, 0));
    gl->Rotate(Vector3(0, 1, 0), 60.0f);
    gl->Rotate(Vector3(1, 0, 0), 26.4f);
    quad(-300, -20, 600, 40);
    gl->PopMatrix();
    EXPECT_EQ(pixel(400, 300), WHITE);
    EXPECT_EQ(pixel(252, 300), WHITE);
    EXPECT_EQ(pixel(548, 300), WHITE);
    EXPECT_EQ(pixel(240, 300), BLACK);
    EXPECT_EQ(pixel(560, 300), BLACK);

    // Drawn through a mirror (its triangles wound the other way).
    gl->PushMatrix();
    gl->Translate(Vector3(100, 500, 0));
    gl->Scale(-1, -1, 1);
    quad(0, 0, 40, 40);
    gl->PopMatrix();
    EXPECT_EQ(pixel(80, 480), WHITE);
}

TEST_F(ShopDrawingGL, AScissorFromLogicalUnitsKeepsOnlyItsRectangle)
{
    gl->EnableTexturing(false);
    gl->SetScissorRect(Render::ScissorForLogicalRect(IRect(100, 200, 300, 50)));
    EXPECT_EQ(Render::ScissorForLogicalRect(IRect(100, 200, 300, 50)), IRect(100, 350, 300, 50));
    quad(0, 0, 800, 600);
    gl->DisableScissor();
    EXPECT_EQ(pixel(100, 200), WHITE);
    EXPECT_EQ(pixel(399, 249), WHITE);
    EXPECT_EQ(pixel(99, 220), BLACK);
    EXPECT_EQ(pixel(400, 220), BLACK);
    EXPECT_EQ(pixel(200, 199), BLACK);
    EXPECT_EQ(pixel(200, 250), BLACK);
    // Switched off, the whole screen is drawn again.
    quad(0, 0, 800, 600);
    EXPECT_EQ(pixel(10, 10), WHITE);
}

TEST(ShopDrawingWideGL, OnAWideFullScreenTheScissorTakesTheSideBarAndTheScaleIntoAccount)
{
    const int savedWidth = Render::logicalScreenWidth(), savedHeight = Render::logicalScreenHeight();
    Render::setLogicalScreenSize(800, 600);
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> gl;
    gltest::openDevice(window, gl, "wide scissor test", 1280, 800, false);
    if (HasFatalFailure()) {
        Render::setLogicalScreenSize(savedWidth, savedHeight);
        return;
    }
    Render::RenderDeviceInterface* savedDevice = Render::device;
    Render::device = gl.get();
    // The logical screen is 1066.7 pixels wide from x 106.7: 4/3 of a pixel per unit.
    const IRect scissor = Render::ScissorForLogicalRect(IRect(100, 200, 300, 150));
    EXPECT_EQ(scissor, IRect(240, 333, 400, 200));
    gltest::beginFrame(*gl);
    gl->Begin2D();
    gl->EnableTexturing(false);
    gl->SetScissorRect(scissor);
    gl->DrawQuad(Vector3(0, 0, 0), Vector3(800, 0, 0), Vector3(0, 600, 0), Vector3(800, 600, 0), WHITE, WHITE, WHITE,
                 WHITE, 0.0f, 1.0f, 0.0f, 1.0f);
    gl->DisableScissor();
    // Read-back rows count from the bottom: the rectangle covers rows 800 − 533 … 800 − 334.
    auto pixel = [&](int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0); };
    EXPECT_EQ(pixel(240, 267), WHITE);
    EXPECT_EQ(pixel(639, 466), WHITE);
    EXPECT_EQ(pixel(239, 300), BLACK);
    EXPECT_EQ(pixel(640, 300), BLACK);
    EXPECT_EQ(pixel(400, 266), BLACK);
    EXPECT_EQ(pixel(400, 467), BLACK);
    Render::device = savedDevice;
    gl.reset();
    window.reset();
    Render::setLogicalScreenSize(savedWidth, savedHeight);
}
