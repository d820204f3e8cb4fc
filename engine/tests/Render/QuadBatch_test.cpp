// The video quad batch: the first entry's texture rectangle (mapped and flipped for a video frame)
// is laid over the screen rectangle, entries bind at their stages, and an empty batch draws nothing.
#include "Render/QuadBatch.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/YuvTexture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class QuadBatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Render::device;
        Render::device = &recording;
    }
    void TearDown() override { Render::device = saved; }

    int draws() const
    {
        const std::vector<std::string> names = recording.callNames();
        return int(std::count(names.begin(), names.end(), "DrawVertexBuffer"));
    }

    Render::RecordingDevice recording;
    Render::RenderDeviceInterface* saved = nullptr;
};

} // namespace

TEST_F(QuadBatchTest, AVideoFrameIsLaidUprightOverTheRectangleAndTheFirstRectangleStays)
{
    Render::YuvTexture video(0, 0, 320, 240);
    Render::QuadBatch batch;
    batch.Add(&video, FRect(0, 1, 0, 1));
    batch.setRect(10, 330, 20, 260);
    ASSERT_EQ(batch.getUVRects().size(), 1u);
    EXPECT_EQ(batch.getUVRects()[0], FRect(0.0f, 0.625f, 0.9375f, 0.0f));
    const std::vector<Vertex2D>& v = batch.getQuad().vertices;
    ASSERT_EQ(v.size(), 4u);
    // Corner c0 (left-bottom) shows the picture's bottom: v = vScale (the frame is stored top first).
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[0].y, 20.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.9375f);
    EXPECT_FLOAT_EQ(v[3].x, 330.0f);
    EXPECT_FLOAT_EQ(v[3].y, 260.0f);
    EXPECT_FLOAT_EQ(v[3].u, 0.625f);
    EXPECT_FLOAT_EQ(v[3].v, 0.0f);

    Render::YuvTexture other(0, 0, 64, 64);
    batch.Add(&other, FRect(0, 0.5f, 0, 0.5f));
    EXPECT_FLOAT_EQ(batch.getQuad().vertices[3].u, 0.625f);

    recording.clearCalls();
    batch.Draw();
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(recording.callTexts().back(), "DrawVertexBuffer(0, 4, true)");  // four corners, drawn indexed
    batch.ClearEntries();
    batch.Draw();
    EXPECT_EQ(draws(), 1);
    batch.Clear();
    video.Release();
    other.Release();
}

TEST_F(QuadBatchTest, ARectangleBeforeAnyEntryWaitsForTheFirstEntry)
{
    Render::YuvTexture video(0, 0, 16, 16);
    Render::QuadBatch batch;
    batch.setRect(0, 100, 0, 50);
    EXPECT_TRUE(batch.getQuad().vertices.empty());
    batch.Draw();
    EXPECT_EQ(draws(), 0);
    batch.Add(&video, FRect(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(batch.getQuad().vertices[3].x, 100.0f);
    batch.Clear();
    video.Release();
}
