// The render-target holder on a real device: made at the first drawing, drawn back, replaced after
// a (simulated) loss, and harmless without a target.
#include "Shell/Transitions/RenderTargetHolder.h"

#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Target.h"
#include "Support/GLTestSupport.h"

#include <gtest/gtest.h>

using math::Vector3;
using namespace gltest::colours;

namespace {

class HolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedWidth = Render::logicalScreenWidth();
        savedHeight = Render::logicalScreenHeight();
        gltest::openDevice(window, gl, "holder test", 320, 240, true);
        if (HasFatalFailure())
            return;
        saved = Render::device;
        Render::device = gl.get();
        Render::setLogicalScreenSize(320, 240);
        gltest::beginFrame(*gl);
        gl->Begin2D();
    }
    void TearDown() override
    {
        if (gl)
            gl->End2D();
        Render::device = saved;
        gl.reset();
        window.reset();
        Render::setLogicalScreenSize(savedWidth, savedHeight);
    }

    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> gl;
    Render::RenderDeviceInterface* saved = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
};

} // namespace

TEST_F(HolderTest, MakesItsTargetOnDemandAndReplacesALostOne)
{
    RenderTargetHolder holder(32, 16);
    EXPECT_FALSE(holder.IsValid());
    EXPECT_FALSE(holder.NeedsRedraw());
    holder.Bind();      // nothing to bind
    holder.Release();   // nothing to release

    ASSERT_TRUE(holder.BeginRender(0xFFFF0000u));
    holder.EndRender();
    EXPECT_TRUE(holder.IsValid());
    EXPECT_FALSE(holder.NeedsRedraw());
    EXPECT_EQ(gl->ReadTargetPixels(holder.getTarget(), 5, 5, 1, 1).at(0), RED);

    // Drawn back at stage 0.
    holder.Bind();
    gl->DrawQuad(Vector3(0, 0, 0), Vector3(32, 0, 0), Vector3(0, 16, 0), Vector3(32, 16, 0), WHITE, WHITE, WHITE, WHITE,
                 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(gl->ReadPixels(10, 8, 1, 1).at(0), RED);

    // A device reset would lose the content: lost until the next drawing, which replaces it.
    gl->SimulateTargetLoss();
    EXPECT_FALSE(holder.IsValid());
    EXPECT_TRUE(holder.NeedsRedraw());
    gl->RestoreTargets();
    EXPECT_TRUE(holder.IsLost());
    ASSERT_TRUE(holder.BeginRender(0xFF00FF00u));
    holder.EndRender();
    EXPECT_FALSE(holder.IsLost());
    EXPECT_NE(holder.getTarget(), nullptr);
    EXPECT_EQ(gl->ReadTargetPixels(holder.getTarget(), 5, 5, 1, 1).at(0), GREEN);

    holder.Free();
    EXPECT_EQ(holder.getTarget(), nullptr);
    EXPECT_FALSE(holder.IsValid());
}
