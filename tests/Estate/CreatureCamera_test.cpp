// The creatures' camera on the OpenGL device: the plane z = 0 shows the logical screen at scale 1,
// read back from the drawn pixels.
#include "Estate/CreatureCamera.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Support/GLTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CreatureCameraGL : public gltest::CurrentDeviceTest
{
protected:
    CreatureCameraGL() : CurrentDeviceTest("creature camera test", 800, 600) {}

    void SetUp() override
    {
        CurrentDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->EnableTexturing(false);
    }

    // A 2 × 2 square in the camera's plane with its lower-left corner at (x, y).
    void square(float x, float y)
    {
        const std::uint32_t white = gltest::colours::WHITE;
        gl->DrawQuad(math::Vector3(x, y, 0), math::Vector3(x + 2, y, 0), math::Vector3(x, y + 2, 0),
                     math::Vector3(x + 2, y + 2, 0), white, white, white, white, 0.0f, 1.0f, 0.0f, 1.0f);
    }

    std::uint32_t pixel(int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0); }
};

} // namespace

TEST_F(CreatureCameraGL, ThePlaneShowsTheLogicalScreenAtScaleOne)
{
    struct Case
    {
        int x, y;
    };
    const Case places[] = {{0, 0}, {798, 598}, {0, 598}, {798, 0}, {400, 300}, {123, 456}};
    {
        CreatureCamera camera;
        for (const Case& p : places)
            square(static_cast<float>(p.x) - 400.0f, static_cast<float>(p.y) - 300.0f);
    }
    for (const Case& p : places) {
        EXPECT_EQ(pixel(p.x, p.y), gltest::colours::WHITE) << p.x << "," << p.y;
        EXPECT_EQ(pixel(p.x + 1, p.y + 1), gltest::colours::WHITE) << p.x << "," << p.y;
        if (p.x > 0) {
            EXPECT_EQ(pixel(p.x - 1, p.y), gltest::colours::BLACK) << p.x << "," << p.y;
        }
        if (p.y < 598) {
            EXPECT_EQ(pixel(p.x, p.y + 2), gltest::colours::BLACK) << p.x << "," << p.y;
        }
    }
    // The corners of the screen: (±400, ±300, 0).
    EXPECT_EQ(pixel(0, 0), gltest::colours::WHITE);
    EXPECT_EQ(pixel(799, 599), gltest::colours::WHITE);
    // The camera put the 2-D transforms back: a quad drawn now lands where the 2-D drawing puts it.
    square(600.0f, 100.0f);
    EXPECT_EQ(pixel(600, 100), gltest::colours::WHITE);
}
