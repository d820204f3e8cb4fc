// Video frames to RGB: the fixed-point tables, the conversion of whole planes into the texture's
// top-row-first picture, and the flipped texture rectangle that shows it upright.
#include "Render/YuvTexture.h"

#include <gtest/gtest.h>

#include <vector>

using Render::YuvTexture;

namespace {

// A frame of one luma and one chroma value per plane (4:2:0).
struct Planes
{
    Planes(int w, int h, unsigned char y, unsigned char cb, unsigned char cr)
        : luma(size_t(w * h), y), cbPlane(size_t(w * h / 4), cb), crPlane(size_t(w * h / 4), cr)
    {
        frame.luma = {luma.data(), w, h, w};
        frame.cb = {cbPlane.data(), w / 2, h / 2, w / 2};
        frame.cr = {crPlane.data(), w / 2, h / 2, w / 2};
    }
    std::vector<unsigned char> luma, cbPlane, crPlane;
    Render::YuvFrame frame;
};

// Blue, green, red of a pixel of the texture's picture (row 0 = the frame's top row).
std::array<int, 3> bgr(const YuvTexture& texture, int x, int y)
{
    const unsigned char* p = &texture.image.pixels[(size_t(y) * size_t(texture.allocWidth) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

} // namespace

TEST(YuvTexture, TablesRoundInSixteenSixteenFixedPoint)
{
    const Render::YuvTables& t = Render::yuvTables();
    EXPECT_EQ(t.crToRed[0], -222);
    EXPECT_EQ(t.crToRed[255], 220);
    EXPECT_EQ(t.crToGreen[255], 89);
    EXPECT_EQ(t.cbToGreen[0], -43);
    EXPECT_EQ(t.cbToBlue[0], -222);
    for (auto* table : {&t.crToRed, &t.crToGreen, &t.cbToGreen, &t.cbToBlue})
        EXPECT_EQ((*table)[128], 0);
}

TEST(YuvTexture, ConvertsFramesIntoAPowerOfTwoPictureAndClamps)
{
    YuvTexture texture(0, 0, 320, 240);
    EXPECT_EQ(texture.allocWidth, 512);
    EXPECT_EQ(texture.allocHeight, 256);
    EXPECT_FLOAT_EQ(texture.uScale, 0.625f);
    EXPECT_FLOAT_EQ(texture.vScale, 0.9375f);
    EXPECT_TRUE(texture.dynamic);
    EXPECT_FALSE(texture.image.hasAlpha);

    struct Case
    {
        unsigned char y, cb, cr;
        std::array<int, 3> bgr;
    } cases[] = {
        {128, 128, 128, {128, 128, 128}},
        {0, 0, 255, {0, 0, 220}},        // green 0 + 43 − 89 and blue 0 − 222 clamp to 0
        {255, 255, 0, {255, 255, 33}},   // blue over 255 clamps
    };
    for (const Case& c : cases)
    {
        Planes planes(320, 240, c.y, c.cb, c.cr);
        texture.setFrame(planes.frame);
        EXPECT_EQ(bgr(texture, 0, 0), c.bgr);
        EXPECT_EQ(bgr(texture, 319, 239), c.bgr);
        EXPECT_EQ(bgr(texture, 320, 0), (std::array<int, 3>{0, 0, 0}));   // padding stays black
    }
}

TEST(YuvTexture, ChromaIsSharedByTwoByTwoLumaPixelsAndRowsStayTopFirst)
{
    Planes planes(4, 4, 30, 128, 128);
    planes.luma[0] = 200;             // the frame's top-left pixel
    planes.crPlane[3] = 255;          // the chroma of the bottom-right 2 × 2 block
    YuvTexture texture(0, 0, 4, 4);
    texture.setFrame(planes.frame);
    EXPECT_EQ(bgr(texture, 0, 0)[0], 200);
    for (int y : {2, 3})
        for (int x : {2, 3})
            EXPECT_EQ(bgr(texture, x, y)[2], 30 + 220) << x << "," << y;
    EXPECT_EQ(bgr(texture, 1, 1)[2], 30);
}

TEST(YuvTexture, AFrameLargerThanTheTextureIsClippedAndTheRectangleIsFlipped)
{
    YuvTexture texture(0, 0, 8, 8);
    Planes planes(32, 32, 50, 128, 128);
    texture.setFrame(planes.frame);   // only the 8 × 8 that fit
    EXPECT_EQ(bgr(texture, 7, 7)[0], 50);

    YuvTexture video(0, 0, 320, 240);
    FRect xy(0, 10, 0, 10), uv(0, 1, 0, 1);
    video.scaleUVRect(xy, uv);
    EXPECT_FLOAT_EQ(uv.xEnd, 0.625f);
    EXPECT_FLOAT_EQ(uv.yStart, 0.9375f);
    EXPECT_FLOAT_EQ(uv.yEnd, 0.0f);
}
