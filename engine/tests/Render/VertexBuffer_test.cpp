// Vertex buffers against the recording device: quad layouts, the index pattern, what is uploaded
// and drawn, a word's glyph quads, and fading.
#include "Render/Recording/RecordingDevice.h"
#include "Render/Text/TWord.h"
#include "Render/Texture.h"
#include "Support/RichTextSupport.h"
#include "Render/VertexBufferIndexed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class Buffers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Render::device;
        Render::device = &recorder;
    }
    void TearDown() override { Render::device = saved; }

    Render::RecordingDevice recorder;
    Render::RenderDeviceInterface* saved = nullptr;
};

} // namespace

TEST_F(Buffers, IndexedQuadPatternAndWhatIsUploaded)
{
    VertexBufferIndexed buffer;
    buffer.reserveQuads(2);
    EXPECT_EQ(buffer.vertexCount, 8);
    EXPECT_EQ(buffer.indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}));

    // The particle systems draw part of the pattern. The whole pattern is sent all the same: the
    // indices go up once, and a later, larger batch (the next system) draws with them.
    buffer.indexCount = 6;
    recorder.clearCalls();
    buffer.upload(-1);
    EXPECT_EQ(recorder.callTexts(), (std::vector<std::string>{"UploadIndexBuffer(12)", "UploadVertexBuffer(-1)"}));
    EXPECT_EQ(buffer.indexCount, 6);
    buffer.indexCount = 12;
    recorder.clearCalls();
    buffer.upload(-1);
    EXPECT_EQ(recorder.callTexts(), (std::vector<std::string>{"UploadVertexBuffer(-1)"}));

    // A hand-set index ends the pattern: the next upload sends all indices.
    buffer.indexCount = 12;
    buffer.setIndex(11, 0);
    EXPECT_FALSE(buffer.quadPattern);
    recorder.clearCalls();
    buffer.upload(-1);
    EXPECT_EQ(recorder.callTexts().front(), "UploadIndexBuffer(12)");
}

TEST_F(Buffers, SetQuadMapsOntoThePaddedTextureAndRotationTurnsCounterClockwise)
{
    Render::Texture padded;
    padded.uvScaled = true;
    padded.uScale = 100.0f / 128.0f;
    padded.vScale = 50.0f / 64.0f;
    recorder.SetBoundTexture(&padded);

    VertexBuffer buffer;
    buffer.reserveQuads(2);
    buffer.setQuad(0, 10, 20, 30, 40, Color());
    EXPECT_EQ(buffer.vertices[0].x, 10.0f);
    EXPECT_EQ(buffer.vertices[0].y, 20.0f);
    EXPECT_EQ(buffer.vertices[0].u, 0.0f);
    EXPECT_EQ(buffer.vertices[3].x, 40.0f);
    EXPECT_EQ(buffer.vertices[3].y, 60.0f);
    EXPECT_FLOAT_EQ(buffer.vertices[3].u, 0.78125f);
    EXPECT_FLOAT_EQ(buffer.vertices[3].v, 0.78125f);

    // Corner (cx + w/2, cy − h/2) (c1) turned by π/2 lands on (cx + h/2, cy + w/2).
    buffer.setQuadRotated(1, 100, 100, 20, 10, float(M_PI / 2), Color(), 0, 1, 0, 1);
    EXPECT_NEAR(buffer.vertices[5].x, 105.0f, 1e-4);
    EXPECT_NEAR(buffer.vertices[5].y, 110.0f, 1e-4);
    recorder.SetBoundTexture(nullptr);
}

// Quads are four corners each, drawn through the device's quad indices; a buffer sized by resize
// is a triangle list, a quad written into it six vertices. A word keeps one quad per glyph.
TEST_F(Buffers, QuadsAreFourCornersAndListsStayTriangles)
{
    auto drawn = [this](VertexBuffer& buffer) {
        recorder.clearCalls();
        buffer.draw(-1);
        return recorder.callTexts().back();
    };
    VertexBuffer quads;
    quads.reserveQuads(2);
    const Vertex2D corners[4] = {Vertex2D(0, 0, 0, 1, 0, 0), Vertex2D(1, 0, 0, 2, 1, 0), Vertex2D(0, 1, 0, 3, 0, 1),
                                 Vertex2D(1, 1, 0, 4, 1, 1)};
    quads.writeQuad(1, corners);
    quads.writeQuad(2, corners);  // past the end: not written
    ASSERT_EQ(quads.vertices.size(), 8u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(quads.vertices[size_t(4 + k)].color, uint32_t(k + 1));
    EXPECT_EQ(drawn(quads), "DrawVertexBuffer(0, 8, true)");

    VertexBuffer copy(quads);
    EXPECT_EQ(drawn(copy), "DrawVertexBuffer(0, 8, true)");

    VertexBuffer list;
    list.resize(6);
    list.writeQuad(0, corners);
    std::vector<uint32_t> order;
    for (const Vertex2D& v : list.vertices)
        order.push_back(v.color);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 2, 3, 4}));
    EXPECT_EQ(drawn(list), "DrawVertexBuffer(0, 6, false)");

    richtext::FontState fonts;
    Render::Font* mono = richtext::makeMonoFont("mono", 10, 10, 20);
    mono->texture = std::make_shared<Render::Texture>();
    TextStyle style;
    style.font = mono;
    TWord word("Hi yo", "", &style);
    recorder.clearCalls();
    word.Draw(0, 0);
    const std::vector<std::string> calls = recorder.callTexts();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "CreateVertexBuffer(16)"), calls.end());
    EXPECT_EQ(calls.back(), "PopMatrix()");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawVertexBuffer(0, 16, true)"), calls.end());
}

TEST_F(Buffers, DrawFadedScalesAlphaForTheDrawOnly)
{
    VertexBuffer buffer;
    buffer.reserveQuads(1);
    buffer.setQuad(0, 0, 0, 10, 10, Color(10, 20, 30, 255));
    buffer.upload(-1);
    recorder.SetAlpha(128);

    // The recording device keeps no vertices, so look at them while they are sent.
    struct Spy : Render::RecordingDevice
    {
        uint32_t seen = 0;
        void UploadVertexBuffer(VertexBuffer* b, int count) override
        {
            seen = b->vertices[0].color;
            RecordingDevice::UploadVertexBuffer(b, count);
        }
    } spy;
    spy.SetAlpha(128);
    Render::device = &spy;
    buffer.drawFaded();
    EXPECT_EQ(spy.seen, 0x800A141Eu);
    EXPECT_EQ(buffer.vertices[0].color, 0xFF0A141Eu);
    EXPECT_TRUE(buffer.dirty);
    EXPECT_EQ(spy.callNames().back(), "DrawVertexBuffer");
    Render::device = &recorder;
}
