// Drawing through the OpenGL render device on a real context: textures, blend modes, clip
// rectangles, block-compressed pictures, saving, batching. Everything is checked by reading back
// what landed in the back buffer.
#include "Core/Util/Log.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/DrawState.h"
#include "Render/GL/DxtBlocks.h"
#include "Render/GL/GLObjects.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Images/ImageBuffer.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/PixelType.h"
#include "Render/PartialTexture.h"
#include "Render/QuadBatch.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Target.h"
#include "Render/Texture.h"
#include "Render/VertexBufferIndexed.h"
#include "math/Vertex2D.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <unistd.h>

using Render::RenderDeviceImpl;
using math::Vector3;
using namespace gltest::colours;

namespace {

// 0xAARRGGBB pixels, bottom row first, as a texture's own picture with point sampling.
void setPicture(Render::Texture& texture, int width, int height, const std::vector<uint32_t>& argb)
{
    texture.image.width = uint32_t(width);
    texture.image.height = uint32_t(height);
    texture.image.bytesPerPixel = 4;
    texture.image.pixelType = Render::Pixel8888;
    texture.image.hasAlpha = true;
    texture.image.pixels.resize(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i)
    {
        texture.image.pixels[i * 4 + 0] = uint8_t(argb[i]);
        texture.image.pixels[i * 4 + 1] = uint8_t(argb[i] >> 8);
        texture.image.pixels[i * 4 + 2] = uint8_t(argb[i] >> 16);
        texture.image.pixels[i * 4 + 3] = uint8_t(argb[i] >> 24);
    }
    texture.width = width;
    texture.height = height;
    texture.allocWidth = width;
    texture.allocHeight = height;
    texture.filter = 0;
}

// A window and a device on it that is the process's device for the test, with an 800 × 600
// logical screen shown 1:1.
class GLDraw : public gltest::CurrentDeviceTest
{
protected:
    GLDraw() : CurrentDeviceTest("draw test", 800, 600) {}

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
        for (Render::Texture* texture : textures)
        {
            texture->Release();
            delete texture;
        }
        CurrentDeviceTest::TearDown();
    }

    Render::Texture& texture(int width, int height, const std::vector<uint32_t>& argb, const char* id = "t")
    {
        auto* made = new Render::Texture;
        made->id = id;
        setPicture(*made, width, height, argb);
        gl->Upload(made);
        textures.push_back(made);
        return *made;
    }

    Render::Texture& solid(uint32_t argb, const char* id)
    {
        return texture(1, 1, {argb}, id);
    }

    void quad(float x, float y, float w, float h, uint32_t colour = WHITE)
    {
        gl->DrawQuad(Vector3(x, y, 0), Vector3(x + w, y, 0), Vector3(x, y + h, 0), Vector3(x + w, y + h, 0),
                     colour, colour, colour, colour, 0.0f, 1.0f, 0.0f, 1.0f);
    }

    // A new frame, so that the draw calls counted are this test's.
    void restartFrame()
    {
        gl->EndFrame();
        gl->BeginFrame();
        gl->SetFullViewport();
    }

    uint32_t pixel(int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0); }
    uint32_t rgb(int x, int y) { return pixel(x, y) & 0xFFFFFFu; }

    // One drawing done twice in frames of its own, each draw alone and then joined: the pixels of
    // the area at the origin and the draw calls of each. Joining is left on, as the device starts.
    struct AloneAndJoined
    {
        std::vector<uint32_t> alone, joined;
        int aloneCalls = 0, joinedCalls = 0;
    };
    AloneAndJoined drawnAloneAndJoined(int width, int height, const std::function<void()>& draw)
    {
        AloneAndJoined drawn;
        for (bool joined : {false, true})
        {
            gl->SetDrawJoining(joined);
            restartFrame();
            draw();
            (joined ? drawn.joined : drawn.alone) = gl->ReadPixels(0, 0, width, height);
            (joined ? drawn.joinedCalls : drawn.aloneCalls) = gl->GetDrawCallCount();
        }
        gl->SetDrawJoining(true);
        return drawn;
    }

    static void expectSamePixels(const AloneAndJoined& drawn, int width)
    {
        for (size_t i = 0; i < drawn.alone.size(); ++i)
            ASSERT_EQ(drawn.joined[i], drawn.alone[i]) << "pixel " << i % width << ", " << i / width;
    }

    std::vector<Render::Texture*> textures;
};

} // namespace

TEST_F(GLDraw, PointSampledQuadCoversExactlyItsPixelsWithTheBottomRowAtTheBottom)
{
    // Bottom row red, green; top row blue, yellow.
    Render::Texture& picture = texture(2, 2, {RED, GREEN, BLUE, YELLOW});
    picture.Bind(0, 0);
    quad(0, 0, 100, 60);

    const std::vector<uint32_t> area = gl->ReadPixels(0, 0, 101, 61);
    for (int y = 0; y <= 60; ++y)
        for (int x = 0; x <= 100; ++x)
        {
            uint32_t expected = BLACK;
            if (x < 100 && y < 60)
                expected = y < 30 ? (x < 50 ? RED : GREEN) : (x < 50 ? BLUE : YELLOW);
            ASSERT_EQ(area[size_t(y) * 101 + size_t(x)], expected) << "pixel " << x << ", " << y;
        }
}

TEST_F(GLDraw, FiveBlendModes)
{
    // Source 0x80C04020 (alpha 128) over destination 0x6080A0.
    const float a = 128.0f / 255.0f;
    const float src[3] = {0xC0, 0x40, 0x20};
    const float dst[3] = {0x60, 0x80, 0xA0};
    struct Case
    {
        int mode;
        const char* name;
    } cases[] = {{Render::BLEND_ALPHA, "alpha"},
                 {Render::BLEND_MULTIPLY, "multiply"},
                 {Render::BLEND_ADD, "add"},
                 {Render::BLEND_REPLACE, "replace"},
                 {Render::BLEND_DARKEN, "darken"}};
    for (const Case& c : cases)
    {
        gl->Clear(RenderDeviceImpl::CLEAR_TARGET, 0xFF6080A0u, 1.0f, 0);
        gl->SetBlendMode(c.mode);
        quad(0, 0, 10, 10, 0x80C04020u);
        const uint32_t got = pixel(5, 5);
        for (int ch = 0; ch < 3; ++ch)
        {
            const float s = src[ch], d = dst[ch];
            float expected = 0;
            switch (c.mode)
            {
            case Render::BLEND_ALPHA: expected = s * a + d * (1 - a); break;
            case Render::BLEND_MULTIPLY: expected = s * d / 255.0f; break;
            case Render::BLEND_ADD: expected = std::min(255.0f, s * a + d); break;
            case Render::BLEND_REPLACE: expected = s; break;
            case Render::BLEND_DARKEN: expected = d * (1 - s / 255.0f); break;
            }
            const int value = int((got >> (16 - 8 * ch)) & 0xFF);
            EXPECT_NEAR(value, expected, 1.01) << c.name << " channel " << ch;
        }
    }
}

TEST_F(GLDraw, ClipRectangleKeepsExactlyItsPixelsAndPopsBack)
{
    gl->PushClipRect(IRect(10, 20, 30, 40), true, true, true, true);
    quad(0, 0, 800, 600);
    const std::vector<uint32_t> area = gl->ReadPixels(0, 0, 60, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
        {
            const bool inside = x >= 10 && x < 40 && y >= 20 && y < 60;
            ASSERT_EQ(area[size_t(y) * 60 + size_t(x)], inside ? WHITE : BLACK) << x << ", " << y;
        }
    // The rectangle follows the world transform it was pushed under; nested ones intersect.
    gl->Translate(Vector3(10, 0, 0));
    gl->PushClipRect(IRect(10, 0, 5, 5), true, false, false, false);   // left edge at x = 20
    gl->Translate(Vector3(-10, 0, 0));
    quad(0, 0, 800, 600, RED);
    EXPECT_EQ(pixel(19, 25), WHITE);
    EXPECT_EQ(pixel(20, 25), RED);
    EXPECT_EQ(pixel(39, 59), RED);
    EXPECT_EQ(pixel(40, 25), BLACK);
    EXPECT_EQ(pixel(25, 60), BLACK);
    gl->PopClipRect();
    gl->PopClipRect();
    gl->PopClipRect();   // empty stack: nothing changes
    quad(0, 0, 800, 600, GREEN);
    EXPECT_EQ(pixel(500, 500), GREEN);
}

TEST_F(GLDraw, Dxt5PictureShowsItsTopRowAtTheTop)
{
    // 4 × 8 pixels, two blocks stored top first. Top block: first row red, the rest green;
    // bottom block: first row blue, the rest white. Alpha: 255 in the top rows of both blocks,
    // 0 elsewhere in the bottom block (so the alpha rows are flipped too).
    auto block = [](uint16_t c0, uint16_t c1, bool alphaRowsClear) {
        std::vector<uint8_t> b(16, 0);
        b[0] = 255;   // alpha 0 = 255
        b[1] = 0;     // alpha 1 = 0
        if (alphaRowsClear)
        {
            // Rows 1-3 use alpha index 1 (value 0): 12 bits per row.
            uint64_t bits = 0;
            for (int pixel = 4; pixel < 16; ++pixel)
                bits |= uint64_t(1) << (3 * pixel);
            for (int i = 0; i < 6; ++i)
                b[2 + i] = uint8_t(bits >> (8 * i));
        }
        b[8] = uint8_t(c0);
        b[9] = uint8_t(c0 >> 8);
        b[10] = uint8_t(c1);
        b[11] = uint8_t(c1 >> 8);
        b[12] = 0x00;   // row 0: index 0
        b[13] = b[14] = b[15] = 0x55;
        return b;
    };
    std::vector<uint8_t> data = block(0xF800, 0x07E0, false);
    const std::vector<uint8_t> bottom = block(0x001F, 0xFFFF, true);
    data.insert(data.end(), bottom.begin(), bottom.end());

    auto* picture = new Render::Texture;
    textures.push_back(picture);
    picture->id = "dxt";
    picture->filter = 0;
    picture->image.width = 4;
    picture->image.height = 8;
    picture->image.fourCC = 0x35545844;
    picture->image.mipCount = 1;
    picture->image.dataSize = int(data.size());
    picture->image.pixels = data;
    picture->image.hasAlpha = true;
    gl->Upload(picture);
    ASSERT_NE(picture->deviceTexture, nullptr);

    picture->Bind(0, 0);
    gl->SetBlendMode(Render::BLEND_REPLACE);
    gl->SetAlphaTest(0);
    quad(0, 0, 4, 8);
    EXPECT_EQ(pixel(1, 7), RED);
    EXPECT_EQ(pixel(1, 5), GREEN);
    EXPECT_EQ(pixel(1, 3), BLUE | 0xFF000000u);
    EXPECT_EQ(rgb(1, 1), 0xFFFFFFu);

    // The decoder of drivers without block compression reads the same rows, top first.
    const std::vector<uint8_t> decoded = Render::decodeDxtLevel(data.data(), data.size(), 4, 8, 0x35545844);
    ASSERT_EQ(decoded.size(), 4u * 8u * 4u);
    EXPECT_EQ(decoded[2], 255);                      // row 0 red, opaque
    EXPECT_EQ(decoded[3], 255);
    EXPECT_EQ(decoded[(4 * 4 + 1) * 4 + 0], 255);    // row 4 blue
    EXPECT_EQ(decoded[(5 * 4 + 1) * 4 + 3], 0);      // row 5 clear
}

TEST_F(GLDraw, SavedTextureEqualsItsSource)
{
    const std::vector<uint32_t> source = {0xFF102030u, 0x80405060u, 0x00708090u, 0xFFA0B0C0u, 0x7FD0E0F0u,
                                          0xFF000000u};
    Render::Texture& picture = texture(3, 2, source, "saved");
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("saved_texture_" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(gl->SaveTextureToFile(&picture, path.string()), 0);

    Render::ImageScratchLock lock = Render::lockImageScratch();
    ImageBuffer loaded;
    loaded.LoadFromFile(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(loaded.width, 3u);
    ASSERT_EQ(loaded.height, 2u);
    ASSERT_EQ(loaded.bytesPerPixel, 4);
    const uint8_t* bytes = loaded.data();
    for (size_t i = 0; i < source.size(); ++i)
    {
        const uint32_t got = uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 |
                             uint32_t(bytes[i * 4 + 2]) << 16 | uint32_t(bytes[i * 4 + 3]) << 24;
        EXPECT_EQ(got, source[i]) << "pixel " << i;
    }
}

TEST_F(GLDraw, BatchingKeepsDrawOrderAndJoinsQuadsOfOneTexture)
{
    Render::Texture& red = solid(RED, "red");
    Render::Texture& green = solid(GREEN, "green");
    restartFrame();

    red.Bind(0, 0);
    quad(0, 0, 50, 50);
    green.Bind(0, 0);
    quad(25, 25, 50, 50);
    red.Bind(0, 0);
    quad(40, 40, 20, 20);
    for (int i = 0; i < 10; ++i)
        quad(200 + 10 * i, 0, 5, 5);   // same texture and state: one more draw call at most
    gl->SetColor(Color(0, 0, 255, 255));   // colour changes do not break a batch
    gl->Translate(Vector3(0, 100, 0));    // nor do world transforms
    quad(0, 0, 5, 5, BLUE);
    gl->Translate(Vector3(0, -100, 0));

    EXPECT_EQ(pixel(10, 10), RED);
    EXPECT_EQ(pixel(30, 30), GREEN);
    EXPECT_EQ(pixel(45, 45), RED);
    EXPECT_EQ(pixel(70, 70), GREEN);
    EXPECT_EQ(pixel(202, 2), RED);
    EXPECT_EQ(pixel(292, 2), RED);
    EXPECT_EQ(pixel(2, 102), 0xFF000000u) << "red texture × blue vertex colour";
    EXPECT_EQ(gl->GetDrawCallCount(), 1) << "both pictures sit on one atlas page";
}

TEST_F(GLDraw, ABlendSetAgainToItsValueKeepsTheBatchAndJoiningOffDrawsEachQuadAlone)
{
    const AloneAndJoined drawn = drawnAloneAndJoined(40, 30, [&] {
        gl->EnableTexturing(false);
        gl->SetBlendMode(Render::BLEND_ALPHA);
        quad(0, 0, 20, 20, 0x80FF0000u);
        // Objects set their blend before each picture, mostly the one in force.
        gl->SetBlendMode(Render::BLEND_ALPHA);
        gl->EnableBlending(true);
        quad(10, 10, 20, 20, 0x8000FF00u);
        gl->SetBlendMode(Render::BLEND_ADD);
        quad(20, 0, 20, 20, 0x800000FFu);
        gl->SetBlendMode(Render::BLEND_ALPHA);
    });
    expectSamePixels(drawn, 40);
    EXPECT_EQ(drawn.aloneCalls, 3);
    EXPECT_EQ(drawn.joinedCalls, 2) << "the two alpha-blended quads are one draw";
    const std::vector<uint32_t>& joined = drawn.joined;
    EXPECT_NE(joined[size_t(15) * 40 + 15], joined[size_t(5) * 40 + 5]) << "the second quad is over the first";
}

TEST_F(GLDraw, TheFrameCaptureNotesEachBatchWithTheBlendItWasDrawnWith)
{
    Render::FrameCapture capture;
    gl->SetFrameCapture(&capture);
    gl->EnableTexturing(false);
    gl->SetBlendMode(Render::BLEND_ALPHA);
    quad(0, 0, 10, 10);
    gl->SetBlendMode(Render::BLEND_ADD);
    quad(0, 0, 10, 10);
    gl->EnableBlending(false);
    quad(0, 0, 10, 10);
    gl->FlushBatch();
    gl->SetFrameCapture(nullptr);
    gl->EnableBlending(true);
    gl->SetBlendMode(Render::BLEND_ALPHA);
    ASSERT_EQ(capture.draws.size(), 3u);
    EXPECT_EQ(capture.draws[0].blendMode, Render::BLEND_ALPHA);
    EXPECT_TRUE(capture.draws[0].blending);
    EXPECT_EQ(capture.draws[1].blendMode, Render::BLEND_ADD);
    EXPECT_TRUE(capture.draws[1].blending);
    EXPECT_FALSE(capture.draws[2].blending);
}

TEST_F(GLDraw, BindOfATextureThatCannotLoadIsLoggedAndDrawsNothing)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bind_error_" + std::to_string(::getpid()) + ".htm");
    Core::Log::instance().open(path.string(), true);
    Render::Texture missing;
    missing.id = "missing";
    missing.Bind(0, 0);
    quad(0, 0, 50, 50);
    EXPECT_EQ(pixel(10, 10), BLACK);
    EXPECT_EQ(missing.deviceTexture, nullptr);
    Core::Log::instance().close();
    const std::string log = filetest::readFile(path);
    std::filesystem::remove(path);
    EXPECT_NE(log.find("Upload has not called for texture #missing"), std::string::npos);
    EXPECT_NE(log.find("RenderDeviceImpl::Upload, 3 : GL_INVALID_VALUE"), std::string::npos);
    missing.Release();
}

// The GL name behind a texture's device texture.
GLuint glNameOf(const Render::Texture& texture)
{
    return static_cast<const Render::GLTexture*>(texture.deviceTexture)->name;
}

TEST_F(GLDraw, ATextureDeletedWhileBoundTakesItsGLTextureAndLeavesTheDeviceNoRecordOfIt)
{
    auto* doomed = new Render::Texture;
    doomed->id = "doomed";
    setPicture(*doomed, 1, 1, {RED});
    gl->Upload(doomed);
    ASSERT_NE(doomed->deviceTexture, nullptr);
    const GLuint name = glNameOf(*doomed);
    doomed->Bind(0, 0);
    quad(0, 0, 10, 10);
    ASSERT_EQ(pixel(5, 5), RED);

    delete doomed;
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    EXPECT_EQ(gl->GetBoundTexture(), nullptr);
    // The next bind unbinds what the device thinks is bound, and draws with the new texture.
    Render::Texture& green = solid(GREEN, "green");
    green.Bind(0, 0);
    quad(20, 0, 10, 10);
    EXPECT_EQ(pixel(25, 5), GREEN);
    EXPECT_EQ(pixel(5, 5), RED);
}

// A picture shared between devices (a test's recording device, then a window's) carries the other
// device's bound mark: its bind here is no repeat, so it is uploaded and drawn, not skipped.
TEST_F(GLDraw, APictureBoundOnAnotherDeviceIsUploadedAndDrawnHere)
{
    Render::Texture& red = solid(RED, "red");
    auto* shared = new Render::Texture;
    shared->id = "shared";
    setPicture(*shared, 1, 1, {GREEN});
    textures.push_back(shared);
    {
        Render::RecordingDevice other;
        other.BindTexture(shared, 0, 0);
        ASSERT_TRUE(shared->bound);
        other.ReleaseTexture(shared);
        shared->bound = true; // as a device that went without unbinding leaves it
    }
    red.Bind(0, 0); // the same stage and mode as the shared picture's bind
    quad(0, 0, 10, 10);
    shared->Bind(0, 0);
    quad(20, 0, 10, 10);
    EXPECT_EQ(pixel(5, 5), RED);
    EXPECT_EQ(pixel(25, 5), GREEN);
    EXPECT_EQ(gl->GetBoundTexture(), shared);
}

TEST_F(GLDraw, AnAtlasFrameDeletedWhileBoundLeavesTheAtlasItsGLTexture)
{
    // Red, green side by side; the frame is the green pixel.
    Render::Texture& atlas = texture(2, 1, {RED, GREEN}, "atlas");
    const GLuint name = glNameOf(atlas);
    auto* frame = new Render::PartialTexture(&atlas, 1, 0, 1, 1, 0, 0, 1, 1);
    frame->Draw(0, 0);
    ASSERT_EQ(gl->GetBoundTexture(), frame);

    delete frame;
    EXPECT_EQ(gl->GetBoundTexture(), nullptr);
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    atlas.Bind(0, 0);
    quad(10, 0, 20, 10);
    EXPECT_EQ(pixel(15, 5), RED);
    EXPECT_EQ(pixel(25, 5), GREEN);
}

TEST_F(GLDraw, CombinerPresetsAndUntexturedDrawing)
{
    // Mode 2 (glyphs): colour from the vertex, alpha = vertex alpha × texture alpha.
    Render::Texture& mask = texture(2, 1, {0xFF000000u, 0x00000000u}, "mask");
    mask.Bind(0, Render::BIND_GLYPH);
    gl->SetAlphaTest(0);
    quad(0, 0, 20, 10, YELLOW);
    EXPECT_EQ(pixel(5, 5), YELLOW);
    EXPECT_EQ(pixel(15, 5), BLACK);

    // Colour as texture factor with texturing off: the current colour, whatever the vertices say.
    gl->EnableTexturing(false);
    gl->SetColorARGB(GREEN);
    gl->UseColorAsTextureFactor();
    quad(100, 0, 10, 10, WHITE);
    EXPECT_EQ(pixel(105, 5), GREEN);
}

TEST_F(GLDraw, IndexedVertexBufferDrawsItsQuads)
{
    VertexBufferIndexed buffer;
    buffer.reserveQuads(2);
    buffer.setQuad(0, 0, 0, 10, 10, Color(255, 0, 0, 255));
    buffer.setQuad(1, 20, 0, 10, 10, Color(0, 0, 255, 255));
    buffer.upload(-1);
    buffer.draw(-1);
    EXPECT_EQ(pixel(5, 5), RED);
    EXPECT_EQ(pixel(25, 5), BLUE);
    EXPECT_EQ(pixel(15, 5), BLACK);
}

// Retained quads (a word's glyphs, the video quad) take exactly the pixels of the same quads
// drawn through the immediate batch: bilinear sampling, translucent and turned quads, fractional
// corners, and a world transform that the retained draw applies on the GPU.
TEST_F(GLDraw, RetainedQuadsDrawThePixelsOfTheSameImmediateQuads)
{
    Render::Texture& picture = texture(2, 2, {RED, GREEN, BLUE, 0x80FFFF00u}, "picture");
    picture.filter = 1;
    struct Turned
    {
        float cx, cy, w, h, angle;
        uint32_t colour;
    };
    const Turned shapes[] = {{50.5f, 40.25f, 61.0f, 33.0f, 0.0f, WHITE},
                             {200.0f, 100.0f, 80.0f, 50.0f, 0.6f, 0x80FF8040u},
                             {330.3f, 60.7f, 20.0f, 90.0f, 2.0f, WHITE}};
    std::vector<std::array<Vertex2D, 4>> quads;
    for (const Turned& t : shapes)
    {
        const float c = std::cos(t.angle), s = std::sin(t.angle);
        std::array<Vertex2D, 4> corners;
        for (int k = 0; k < 4; ++k)
        {
            const float dx = (k % 2 ? 0.5f : -0.5f) * t.w, dy = (k / 2 ? 0.5f : -0.5f) * t.h;
            corners[size_t(k)] = Vertex2D(t.cx + dx * c - dy * s, t.cy + dx * s + dy * c, 0.0f, t.colour,
                                          float(k % 2), float(k / 2));
        }
        quads.push_back(corners);
    }
    auto point = [](const Vertex2D& v) { return Vector3(v.x, v.y, v.z); };
    auto drawn = [&](bool retained) {
        gltest::beginFrame(*gl);
        gl->Begin2D();
        gl->EnableBlending(true);
        gl->SetBlendMode(Render::BLEND_ALPHA);
        picture.Bind(0, 0);
        gl->Translate(Vector3(7.25f, 3.5f, 0));
        VertexBuffer buffer;
        buffer.reserveQuads(int(quads.size()));
        for (size_t i = 0; i < quads.size(); ++i)
        {
            const std::array<Vertex2D, 4>& q = quads[i];
            if (retained)
            {
                const Color k = Color::fromARGB(q[0].color);
                buffer.setQuadCorners(int(i), point(q[0]), point(q[1]), point(q[2]), point(q[3]), k, 0, 1, 0, 1);
            }
            else
                gl->DrawQuadVertices(q.data());
        }
        if (retained)
        {
            buffer.upload(-1);
            buffer.draw(-1);
        }
        gl->Translate(Vector3(-7.25f, -3.5f, 0));
        return gl->ReadPixels(0, 0, 400, 200);
    };
    const std::vector<uint32_t> immediate = drawn(false);
    const std::vector<uint32_t> retained = drawn(true);
    ASSERT_EQ(immediate.size(), retained.size());
    for (size_t i = 0; i < immediate.size(); ++i)
        ASSERT_EQ(retained[i], immediate[i]) << "pixel " << i % 400 << ", " << i / 400;
    EXPECT_NE(immediate[size_t(40) * 400 + 57], BLACK) << "the first quad is drawn";
}

// The video quad: the batch's rectangle and first texture rectangle, as the same quad drawn
// immediately.
TEST_F(GLDraw, QuadBatchDrawsThePixelsOfItsQuad)
{
    Render::Texture& picture = texture(2, 2, {RED, GREEN, BLUE, YELLOW}, "picture");
    picture.filter = 1;
    const FRect uv(0.1f, 0.9f, 0.2f, 0.7f);
    auto drawn = [&](bool batched) {
        gltest::beginFrame(*gl);
        gl->Begin2D();
        if (batched)
        {
            Render::QuadBatch batch;
            batch.Add(&picture, uv);
            batch.setRect(10.5f, 290.25f, 20.0f, 177.5f);
            batch.Draw();
            batch.Clear();
        }
        else
        {
            picture.Bind(0, 0);
            gl->DrawQuad(Vector3(10.5f, 20.0f, 0), Vector3(290.25f, 20.0f, 0), Vector3(10.5f, 177.5f, 0),
                         Vector3(290.25f, 177.5f, 0), WHITE, WHITE, WHITE, WHITE, uv.xStart, uv.xEnd, uv.yStart,
                         uv.yEnd);
        }
        return gl->ReadPixels(0, 0, 300, 200);
    };
    const std::vector<uint32_t> immediate = drawn(false);
    const std::vector<uint32_t> batched = drawn(true);
    for (size_t i = 0; i < immediate.size(); ++i)
        ASSERT_EQ(batched[i], immediate[i]) << "pixel " << i % 300 << ", " << i / 300;
    EXPECT_NE(immediate[size_t(100) * 300 + 150], BLACK);
}

TEST_F(GLDraw, TrianglesAndTriangleListsJoinTheQuadBatchAndDrawOnlyThemselves)
{
    Render::Texture& red = solid(RED, "red");
    restartFrame();
    red.Bind(0, 0);
    gl->SetColorARGB(WHITE);

    // A lone triangle: the lower left half of a 40 × 40 square.
    gl->DrawTriangle(0, 0, 40, 0, 0, 40, 0, 0, 1, 0, 0, 1);
    // A list: a quad's two triangles, two triangles that are no quad, and one more triangle.
    auto corner = [](float x, float y) { return Vertex2D(x, y, 0.0f, WHITE, 0.0f, 0.0f); };
    const Vertex2D list[15] = {corner(100, 0), corner(140, 0), corner(100, 40), corner(100, 40), corner(140, 0),
                               corner(140, 40), corner(200, 0), corner(240, 0), corner(200, 40), corner(300, 0),
                               corner(340, 0), corner(300, 40), corner(400, 0), corner(440, 0), corner(400, 40)};
    gl->DrawTriangleList(list, 15);
    quad(500, 0, 40, 40);

    for (int left : {0, 200, 300, 400})
    {
        EXPECT_EQ(pixel(left + 5, 5), RED) << "triangle at " << left;
        EXPECT_EQ(pixel(left + 35, 35), BLACK) << "beyond the triangle at " << left;
    }
    EXPECT_EQ(pixel(135, 35), RED) << "the list's quad";
    EXPECT_EQ(pixel(535, 35), RED);
    EXPECT_EQ(gl->GetDrawCallCount(), 1);
}

// Lines under one state are one draw with the pixels of one draw per line: translucent lines that
// cross and share their ends, a world move between them, a quad over some and a line over the quad.
TEST_F(GLDraw, ConsecutiveLinesAreOneDrawWithThePixelsOfOneDrawPerLine)
{
    auto drawn = [&](bool eachAlone, int& calls) {
        restartFrame();
        gl->EnableTexturing(false);
        auto line = [&](float x1, float y1, float x2, float y2) {
            gl->DrawLine(Vector3(x1, y1, 0), Vector3(x2, y2, 0));
            if (eachAlone)
                gl->FlushBatch();
        };
        gl->SetColorARGB(0x80FF4020u);
        for (int i = 0; i < 10; ++i)
            line(10.5f + 7.0f * float(i), 10.5f, 60.5f - 3.0f * float(i), 80.5f);
        gl->SetColorARGB(0x8020C0FFu);
        gl->PushMatrix();
        gl->Translate(Vector3(100, 5, 0));
        for (int i = 0; i < 5; ++i)
            line(0.5f, 10.5f + 9.0f * float(i), 70.5f, 50.5f - 4.0f * float(i));
        gl->PopMatrix();
        quad(20, 20, 30, 30, 0xFF808080u);
        gl->SetColorARGB(0xC0FFFFFFu);
        line(5.5f, 35.5f, 190.5f, 35.5f);
        std::vector<uint32_t> pixels = gl->ReadPixels(0, 0, 200, 100);
        calls = gl->GetDrawCallCount();
        return pixels;
    };
    int aloneCalls = 0, joinedCalls = 0;
    const std::vector<uint32_t> alone = drawn(true, aloneCalls);
    const std::vector<uint32_t> joined = drawn(false, joinedCalls);
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ(joined[i], alone[i]) << "pixel " << i % 200 << ", " << i / 200;
    EXPECT_EQ(aloneCalls, 17);
    EXPECT_EQ(joinedCalls, 4) << "the first ten lines, the five moved, the quad, the last line";
    EXPECT_NE(joined[size_t(35) * 200 + 30], 0xFF808080u) << "the last line is over the quad";
    EXPECT_NE(joined[size_t(35) * 200 + 150], BLACK);
}

TEST_F(GLDraw, MoreQuadsThanOneBatchHoldsAreAllDrawn)
{
    Render::Texture& red = solid(RED, "red");
    restartFrame();
    red.Bind(0, 0);
    // One pixel each, row by row; a batch holds 16,384 quads.
    const int quads = 16384 + 100;
    for (int i = 0; i < quads; ++i)
        quad(float(i % 800), float(i / 800), 1, 1);
    EXPECT_EQ(pixel(0, 0), RED);
    EXPECT_EQ(pixel((quads - 1) % 800, (quads - 1) / 800), RED) << "the last quad";
    EXPECT_EQ(pixel(quads % 800, quads / 800), BLACK) << "past the last quad";
    EXPECT_EQ(gl->GetDrawCallCount(), 2);
}

// A frame's quads stream through a vertex buffer of a few megabytes that is reused from its front
// once full; frames of different sizes make the reuse start at different places. Every frame must
// show its own colour on its first and last quad, never a stale vertex of an earlier frame.
TEST_F(GLDraw, StreamedQuadsStayRightWhileTheStreamBufferIsReusedFrameAfterFrame)
{
    Render::Texture& red = solid(RED, "red");
    Render::Texture& green = solid(GREEN, "green");
    for (int frame = 0; frame < 12; ++frame)
    {
        restartFrame();
        const uint32_t colour = frame % 2 ? GREEN : RED;
        (frame % 2 ? green : red).Bind(0, 0);
        const int quads = 16384 - 211 * frame;
        for (int i = 0; i < quads; ++i)
            quad(float(i % 800), float(i / 800), 1, 1);
        ASSERT_EQ(pixel(0, 0), colour) << "frame " << frame;
        ASSERT_EQ(pixel((quads - 1) % 800, (quads - 1) / 800), colour) << "frame " << frame << ", last quad";
        ASSERT_EQ(pixel(quads % 800, quads / 800), BLACK) << "frame " << frame << ", past the last quad";
    }
}

// The ortho projection puts z = 0 at depth 0.5 and z = −500 at 0.25; the test passes less or equal.
TEST_F(GLDraw, DepthOfQuadsAndTheFrameDepthClear)
{
    Render::Texture& white = solid(WHITE, "white");
    Render::Texture& clear = solid(0x00FFFFFFu, "clear");
    auto quadAt = [this](float x, float z, uint32_t colour) {
        gl->DrawQuad(Vector3(x, 0, z), Vector3(x + 20, 0, z), Vector3(x, 20, z), Vector3(x + 20, 20, z), colour,
                     colour, colour, colour, 0.0f, 1.0f, 0.0f, 1.0f);
    };
    white.Bind(0, 0);
    gl->EnableDepth(true);
    // In one batch: a quad at z = 0, a near green one, a red one at z = 0 behind it.
    quadAt(100, 0, BLUE);
    quadAt(0, -500, GREEN);
    quadAt(0, 0, RED);
    EXPECT_EQ(pixel(10, 10), GREEN) << "the batch kept the near quad's z";

    // A fragment of alpha 0 is discarded under alpha blending: it writes no depth either.
    clear.Bind(0, 0);
    quadAt(200, -500, WHITE);
    white.Bind(0, 0);
    quadAt(200, 0, RED);
    EXPECT_EQ(pixel(210, 10), RED);

    // A frame's near quad is gone in the next frame, whether the test stayed on or was switched on
    // after some drawing without it.
    for (bool stayedOn : {true, false})
    {
        gl->EnableDepth(true);
        white.Bind(0, 0);
        quadAt(0, -500, GREEN);
        gl->EndFrame();
        gl->Present();
        if (!stayedOn)
            gl->EnableDepth(false);
        gltest::beginFrame(*gl);
        quadAt(300, 0, BLUE);
        gl->EnableDepth(true);
        quadAt(0, 0, RED);
        EXPECT_EQ(pixel(10, 10), RED) << (stayedOn ? "depth test on throughout" : "depth test switched on");
    }
    gl->EnableDepth(false);
}

TEST(DrawState, BindModesSetThePresets)
{
    Render::StageState stage;
    Render::applyBindMode(stage, 0x0302, 1);
    EXPECT_EQ(stage.alphaOp, Render::OP_MODULATE);
    EXPECT_EQ(stage.alphaArg1, Render::ARG_CURRENT);
    EXPECT_EQ(stage.alphaArg2, Render::ARG_TEXTURE);
    EXPECT_EQ(stage.colorOp, Render::OP_MODULATE);
    EXPECT_EQ(stage.colorArg2, Render::ARG_TEXTURE | Render::ARG_COMPLEMENT);

    Render::applyBindMode(stage, 0, 2);
    EXPECT_EQ(stage.colorOp, Render::OP_ADD);
    EXPECT_EQ(stage.alphaOp, Render::OP_MODULATE);

    // Presets outside the tables change nothing.
    Render::StageState before = stage;
    Render::applyBindMode(stage, 0x0807, 1);
    EXPECT_EQ(stage.colorOp, before.colorOp);
    EXPECT_EQ(stage.alphaOp, before.alphaOp);
}

TEST(DxtBlocks, FlipReordersBlockRowsAndPixelRows)
{
    // 256 × 256 DXT5: 64 rows of 64 blocks; rows swap pairwise, each block's rows reverse.
    std::vector<uint8_t> level(65536);
    for (size_t i = 0; i < level.size(); ++i)
        level[i] = uint8_t(i * 7 + i / 1024);
    std::vector<uint8_t> flipped = level;
    Render::flipDxtLevel(flipped.data(), 256, 256, 0x35545844);
    const size_t pitch = 64 * 16;
    const uint8_t* original = &level[63 * pitch];   // last block row becomes the first
    const uint8_t* block = &flipped[0];
    EXPECT_EQ(block[0], original[0]);
    EXPECT_EQ(block[1], original[1]);
    EXPECT_EQ(block[12], original[15]);
    EXPECT_EQ(block[13], original[14]);
    // DXT5 alpha rows through the word formula of the format's documentation.
    auto word = [](const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    const uint32_t a = word(original), b = word(original + 4);
    const uint32_t b2 = ((a >> 28) << 8 & 0xFFF) | (b >> 12 & 0xFF) | (b << 12 & 0xFFFFF) | ((a >> 16) << 20);
    const uint32_t a2 = ((b >> 20) << 16 & 0xFFFFFFF) | (a & 0xFFFF) | ((b >> 8) << 28);
    EXPECT_EQ(word(block), a2);
    EXPECT_EQ(word(block + 4), b2);

    // A 2 × 2 DXT1 level is one block, copied as it is.
    std::vector<uint8_t> tiny = {1, 2, 3, 4, 5, 6, 7, 8};
    Render::flipDxtLevel(tiny.data(), 2, 2, 0x31545844);
    EXPECT_EQ(tiny, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// ---------------------------------------------------------------------------------------------
// The picture atlas: small static pictures drawn from shared pages when draws are joined.

namespace {

// A picture whose every texel differs, so that a sample of a neighbour on the page would show.
std::vector<uint32_t> gradient(int width, int height, uint32_t seed)
{
    std::vector<uint32_t> argb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb.push_back(0xFF000000u | ((seed * 37u + uint32_t(x) * 61u) & 0xFFu) << 16 |
                           ((seed * 11u + uint32_t(y) * 89u) & 0xFFu) << 8 | ((seed * 53u + uint32_t(x * y) * 7u) & 0xFFu));
    return argb;
}

const Render::AtlasSlot& slotOf(const Render::Texture& texture)
{
    return static_cast<const Render::GLTexture*>(texture.deviceTexture)->atlasSlot;
}

} // namespace

// Pictures on a page sample exactly what their own textures give, edges included: linear and
// point filtering, coordinates of 0 and 1, parts of pictures, scaled, turned and fractional quads,
// translucent colours, one picture after another. Joined they are one GL draw.
TEST_F(GLDraw, AtlasPicturesDrawThePixelsOfTheirOwnTexturesInOneDraw)
{
    Render::Texture& a = texture(3, 2, gradient(3, 2, 1), "a");
    Render::Texture& b = texture(5, 7, gradient(5, 7, 2), "b");
    Render::Texture& c = texture(1, 1, {0x80FF8000u}, "c");
    Render::Texture& d = texture(16, 4, gradient(16, 4, 3), "d");
    a.filter = 1;
    b.filter = 1;
    d.filter = 1;
    struct Draw
    {
        Render::Texture* picture;
        float x, y, w, h, angle, u1, u2, v1, v2;
        uint32_t colour;
    };
    const Draw draws[] = {{&a, 10.5f, 10.25f, 97.0f, 61.0f, 0.0f, 0, 1, 0, 1, WHITE},
                          {&b, 130.0f, 20.0f, 33.0f, 91.0f, 0.3f, 0, 1, 0, 1, 0xC0FFFFFFu},
                          {&a, 200.3f, 5.7f, 13.0f, 170.0f, 0.0f, 0.25f, 1.0f, 0.0f, 0.5f, WHITE},
                          {&c, 60.0f, 40.0f, 120.0f, 30.0f, 0.0f, 0, 1, 0, 1, WHITE},
                          {&d, 250.0f, 30.0f, 140.0f, 80.0f, 2.5f, 0, 1, 0, 1, 0xFF80FF40u},
                          {&b, 20.0f, 120.0f, 5.0f, 7.0f, 0.0f, 0, 1, 0, 1, WHITE},
                          {&d, 330.0f, 150.0f, 61.0f, 43.0f, -0.7f, 0.1f, 0.9f, 1.0f, 0.0f, WHITE}};
    const AloneAndJoined drawn = drawnAloneAndJoined(400, 200, [&] {
        gl->SetBlendMode(Render::BLEND_ALPHA);
        for (const Draw& q : draws)
        {
            q.picture->Bind(0, 0);
            const float cs = std::cos(q.angle), sn = std::sin(q.angle);
            auto at = [&](float dx, float dy) {
                return Vector3(q.x + dx * cs - dy * sn, q.y + dx * sn + dy * cs, 0.0f);
            };
            gl->DrawQuad(at(0, 0), at(q.w, 0), at(0, q.h), at(q.w, q.h), q.colour, q.colour, q.colour, q.colour,
                         q.u1, q.u2, q.v1, q.v2);
        }
    });
    const std::vector<uint32_t>& alone = drawn.alone;
    const std::vector<uint32_t>& joined = drawn.joined;
    // The page's coordinates round a little differently from the picture's own: a channel may
    // differ by one step of the filter's weights, never by a neighbour's texel.
    int differing = 0;
    for (size_t i = 0; i < alone.size(); ++i)
    {
        differing += joined[i] != alone[i] ? 1 : 0;
        for (int shift = 0; shift < 32; shift += 8)
            ASSERT_LE(std::abs(int((joined[i] >> shift) & 0xFFu) - int((alone[i] >> shift) & 0xFFu)), 1)
                << "pixel " << i % 400 << ", " << i / 400;
    }
    EXPECT_LT(differing, int(alone.size()) / 100);
    EXPECT_EQ(drawn.aloneCalls, 7);
    EXPECT_EQ(drawn.joinedCalls, 3) << "the point-sampled picture needs a sampler of its own";
    for (Render::Texture* picture : {&a, &b, &c, &d})
        EXPECT_TRUE(slotOf(*picture)) << picture->id;
    EXPECT_EQ(slotOf(a).page, slotOf(d).page);
}

// What a page cannot serve exactly keeps the picture's own texture: a picture too large for it,
// a dynamic one, one drawn with wrapping, and coordinates outside the picture (clamped to its own
// edge, never its neighbours' on the page).
TEST_F(GLDraw, PicturesThePageCannotServeDrawFromTheirOwnTextures)
{
    Render::Texture& wide = texture(Render::PictureAtlas::kLargestSide + 1, 1,
                                    std::vector<uint32_t>(size_t(Render::PictureAtlas::kLargestSide + 1), RED), "wide");
    auto* dynamicPicture = new Render::Texture;
    dynamicPicture->id = "dynamic";
    setPicture(*dynamicPicture, 1, 1, {GREEN});
    dynamicPicture->setDynamic(true);
    gl->Upload(dynamicPicture);
    textures.push_back(dynamicPicture);
    Render::Texture& wrapped = texture(2, 1, {RED, BLUE}, "wrapped");
    wrapped.setAddressMode(0);
    Render::Texture& edges = texture(2, 1, {RED, BLUE}, "edges");
    Render::Texture& neighbour = solid(YELLOW, "neighbour");

    restartFrame();
    for (Render::Texture* picture : {&wide, dynamicPicture, &wrapped, &edges, &neighbour})
    {
        picture->Bind(0, 0);
        quad(0, 0, 1, 1);
    }
    EXPECT_FALSE(slotOf(wide));
    EXPECT_FALSE(slotOf(*dynamicPicture));
    EXPECT_FALSE(slotOf(wrapped));
    ASSERT_TRUE(slotOf(edges));

    restartFrame();
    wrapped.Bind(0, 0);
    gl->DrawQuad(Vector3(0, 0, 0), Vector3(40, 0, 0), Vector3(0, 10, 0), Vector3(40, 10, 0), WHITE, WHITE, WHITE,
                 WHITE, 0.0f, 2.0f, 0.0f, 1.0f);
    edges.Bind(0, 0);
    // From -1 to 2 across 60 pixels: the left third clamps to red, the right third to blue.
    gl->DrawQuad(Vector3(0, 20, 0), Vector3(60, 20, 0), Vector3(0, 30, 0), Vector3(60, 30, 0), WHITE, WHITE, WHITE,
                 WHITE, -1.0f, 2.0f, 0.0f, 1.0f);
    neighbour.Bind(0, 0);
    quad(100, 0, 10, 10);
    EXPECT_EQ(pixel(5, 5), RED);
    EXPECT_EQ(pixel(15, 5), BLUE);
    EXPECT_EQ(pixel(25, 5), RED) << "wrapped around";
    EXPECT_EQ(pixel(2, 25), RED);
    EXPECT_EQ(pixel(57, 25), BLUE);
    EXPECT_EQ(pixel(105, 5), YELLOW) << "the page is bound again after the picture's own texture";
}

namespace {

// The largest pictures the device puts on pages: 49 fill one (seven shelves of seven).
constexpr int kJoinedSide = 256;
constexpr int kPerPage = 49;
constexpr long long kPageBytes = 4LL * Render::AtlasSlot::kPageSide * Render::AtlasSlot::kPageSide;

} // namespace

// An emptied page gives its memory back while another page stands; the last page stays, so a
// screen that comes and goes does not make and delete a page each time. Either page may go first.
TEST_F(GLDraw, AnEmptiedAtlasPageIsDeletedWhileAnotherStands)
{
    const std::vector<uint8_t> pixels(size_t(kJoinedSide) * kJoinedSide * 4, 0x80);
    for (bool firstPageGoesFirst : {false, true})
    {
        SCOPED_TRACE(firstPageGoesFirst ? "the first page emptied first" : "the second page emptied first");
        Render::PictureAtlas atlas;
        std::vector<Render::AtlasSlot> first, second;
        for (int i = 0; i < kPerPage + 3; ++i)
        {
            const Render::AtlasSlot slot = atlas.place(kJoinedSide, kJoinedSide, pixels.data());
            ASSERT_TRUE(slot);
            (first.empty() || slot.page == first.front().page ? first : second).push_back(slot);
        }
        ASSERT_EQ(first.size(), size_t(kPerPage));
        ASSERT_EQ(atlas.pageCount(), 2);
        EXPECT_EQ(atlas.bytes(), 2 * kPageBytes);
        std::vector<Render::AtlasSlot>& goes = firstPageGoesFirst ? first : second;
        std::vector<Render::AtlasSlot>& stays = firstPageGoesFirst ? second : first;
        const unsigned gone = goes.front().page, kept = stays.front().page;

        for (size_t i = 0; i + 1 < goes.size(); ++i)
            EXPECT_EQ(atlas.release(goes[i]), 0u) << "the page still holds a picture";
        EXPECT_EQ(atlas.release(goes.back()), gone);
        EXPECT_EQ(atlas.release(goes.back()), 0u) << "a slot released twice";
        EXPECT_EQ(atlas.pageCount(), 1);
        EXPECT_EQ(atlas.bytes(), kPageBytes);
        EXPECT_EQ(glIsTexture(gone), GL_FALSE);
        EXPECT_FALSE(atlas.isPage(gone));

        for (const Render::AtlasSlot& slot : stays)
            EXPECT_EQ(atlas.release(slot), 0u) << "the last page stays";
        EXPECT_EQ(atlas.pageCount(), 1);
        EXPECT_EQ(atlas.bytes(), kPageBytes);
        EXPECT_EQ(glIsTexture(kept), GL_TRUE);
        // Emptied, it starts afresh: a full page of pictures fits on it again.
        for (int i = 0; i < kPerPage; ++i)
            ASSERT_EQ(atlas.place(kJoinedSide, kJoinedSide, pixels.data()).page, kept) << i;
        EXPECT_EQ(atlas.pageCount(), 1);
        atlas.destroy();
    }
}

// Through the device: the pictures that opened a second page go, and with them the page and its
// memory. What is drawn afterwards
// (from the first page, and from a page made anew, perhaps under the old one's name) shows its
// own pixels.
TEST_F(GLDraw, PicturesLeavingTheirPageTakeItsMemoryAndTheDrawingGoesOn)
{
    const auto solidPixels = [](uint32_t argb) { return std::vector<uint32_t>(size_t(kJoinedSide) * kJoinedSide, argb); };
    std::vector<Render::Texture*> firstPage;
    for (int i = 0; i < kPerPage; ++i)
        firstPage.push_back(&texture(kJoinedSide, kJoinedSide, solidPixels(i == 0 ? RED : BLUE), "first page"));
    std::vector<Render::Texture*> secondPage;
    for (uint32_t colour : {GREEN, YELLOW})
    {
        auto* picture = new Render::Texture;
        picture->id = "second page";
        setPicture(*picture, kJoinedSide, kJoinedSide, solidPixels(colour));
        gl->Upload(picture);
        secondPage.push_back(picture);
    }
    restartFrame();
    for (Render::Texture* picture : firstPage)
    {
        picture->Bind(0, 0);
        quad(0, 0, 1, 1);
    }
    for (Render::Texture* picture : secondPage)
    {
        picture->Bind(0, 0);
        quad(10, 0, 10, 10);
    }
    const unsigned secondPageName = slotOf(*secondPage.back()).page;
    ASSERT_TRUE(slotOf(*firstPage.front()));
    ASSERT_NE(secondPageName, 0u);
    ASSERT_NE(secondPageName, slotOf(*firstPage.front()).page);
    const unsigned withTwoPages = gl->GetUsedTextureMemoryMB();

    // The yellow picture goes while its quad waits to be drawn from the page; the green one
    // takes the page with it.
    delete secondPage[1];
    EXPECT_EQ(glIsTexture(secondPageName), GL_TRUE);
    delete secondPage[0];
    EXPECT_EQ(pixel(15, 5), YELLOW);
    EXPECT_EQ(glIsTexture(secondPageName), GL_FALSE);
    EXPECT_GE(withTwoPages - gl->GetUsedTextureMemoryMB(), unsigned(kPageBytes >> 20));

    restartFrame();
    firstPage.front()->Bind(0, 0);
    quad(30, 0, 10, 10);
    Render::Texture& anew = texture(kJoinedSide, kJoinedSide, solidPixels(GREEN), "a page anew");
    anew.Bind(0, 0);
    quad(40, 0, 10, 10);
    firstPage.front()->Bind(0, 0);
    quad(50, 0, 10, 10);
    EXPECT_TRUE(slotOf(anew));
    EXPECT_EQ(pixel(35, 5), RED);
    EXPECT_EQ(pixel(45, 5), GREEN);
    EXPECT_EQ(pixel(55, 5), RED);
}

// States set again to the value in force, or set and set back before the next draw, and uploads
// of retained buffers keep the waiting quads; a retained buffer's quads join them. The pixels are
// those of every draw alone.
TEST_F(GLDraw, TheBatchIsKeptAcrossStatesSetAgainAndRetainedQuadsJoinIt)
{
    Render::Texture& red = solid(RED, "red");
    Render::Texture& green = solid(GREEN, "green");
    VertexBuffer retained;
    retained.reserveQuads(1);
    VertexBufferIndexed indexed;
    indexed.reserveQuads(1);
    const AloneAndJoined drawn = drawnAloneAndJoined(100, 40, [&] {
        gl->SetBlendMode(Render::BLEND_ALPHA);
        red.Bind(0, 0);
        quad(0, 0, 20, 20, 0x80FFFFFFu);
        gl->SetBlendMode(Render::BLEND_ADD);
        gl->SetBlendMode(Render::BLEND_ALPHA);
        gl->EnableBlending(false);
        gl->EnableBlending(true);
        gl->SetOrthoProjection(float(gl->GetScreenWidth()), float(gl->GetScreenHeight()), -1000.0f, 1000.0f);
        gl->SetMatrixMode(Render::MATRIX_PROJECTION);
        gl->PushMatrix();
        gl->PopMatrix();
        gl->SetMatrixMode(Render::MATRIX_WORLD);
        retained.setQuad(0, 30, 0, 20, 20, Color(255, 255, 255, 200));
        retained.upload(-1);
        green.Bind(0, 0);
        quad(10, 10, 20, 20, 0x80FFFFFFu);
        retained.draw(-1);
        indexed.setQuad(0, 60, 0, 20, 20, Color(255, 255, 255, 255));
        indexed.upload(-1);
        indexed.draw(-1);
    });
    expectSamePixels(drawn, 100);
    EXPECT_EQ(drawn.aloneCalls, 4);
    EXPECT_EQ(drawn.joinedCalls, 1);
    const std::vector<uint32_t>& joined = drawn.joined;
    EXPECT_NE(joined[size_t(5) * 100 + 35], BLACK) << "the retained quad is drawn";
    EXPECT_NE(joined[size_t(5) * 100 + 65], BLACK) << "the indexed quad is drawn";
}

// Faults the joins must not bring: a retained buffer changed on the CPU since its upload draws
// what was uploaded, joined or not; a picture whose own texture takes a render target's pixels
// shows them, not its old copy on a page.
TEST_F(GLDraw, JoinedDrawsShowUploadedBuffersAndPicturesChangedAfterTheirUpload)
{
    Render::Texture& red = solid(RED, "red");
    VertexBuffer buffer;
    buffer.reserveQuads(1);
    for (bool joined : {false, true})
    {
        gl->SetDrawJoining(joined);
        restartFrame();
        red.Bind(0, 0);
        buffer.setQuad(0, 0, 0, 10, 10, Color(255, 255, 255, 255));
        buffer.upload(-1);
        buffer.setQuad(0, 50, 0, 10, 10, Color(255, 255, 255, 255));   // never uploaded
        buffer.draw(-1);
        EXPECT_EQ(pixel(5, 5), RED) << (joined ? "joined" : "alone");
        EXPECT_EQ(pixel(55, 5), BLACK) << (joined ? "joined" : "alone");
    }
    gl->SetDrawJoining(true);

    Render::Texture& copied = texture(64, 32, std::vector<uint32_t>(64 * 32, BLUE), "copied");
    restartFrame();
    copied.Bind(0, 0);
    quad(0, 0, 64, 32);
    ASSERT_TRUE(slotOf(copied));
    Render::Target* target = gl->CreateTarget(60, 30, true, false, false);
    ASSERT_NE(target, nullptr);
    gl->BeginRenderToTarget(target, Color(0, 255, 0, 255));
    gl->EndRenderToTarget();
    ASSERT_TRUE(gl->CopyTargetToTexture(target, &copied));
    EXPECT_FALSE(slotOf(copied)) << "its pixels changed after the upload";
    restartFrame();
    copied.Bind(0, 0);
    quad(100, 0, 64, 32);
    EXPECT_EQ(pixel(110, 10), GREEN);
    gl->DestroyTarget(target);
}

namespace {

// Quads of opaque pictures piled over each other: scaled, fractional, turned, tinted, many more
// than a batch needs to be drawn last quad first.
struct PiledQuad
{
    int picture;
    float x, y, w, h, angle;
    uint32_t colour;
};

std::vector<PiledQuad> pile(int count, uint32_t seed)
{
    std::vector<PiledQuad> quads;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t r = (seed + uint32_t(i)) * 2654435761u;
        const bool tinted = (r >> 7) % 3 == 0;
        quads.push_back({int(r % 3), float((r >> 3) % 300) + float((r >> 11) % 8) * 0.125f,
                         float((r >> 13) % 150) + float((r >> 5) % 4) * 0.25f, 20.0f + float((r >> 17) % 60),
                         20.0f + float((r >> 23) % 50), (r >> 29) == 0 ? 0.4f : 0.0f,
                         tinted ? 0xFF80C0FFu : WHITE});
    }
    return quads;
}

} // namespace

// Opaque pictures skip blending, leave out a white vertex colour and, piled up in one batch, draw
// last quad first under a depth test: the pixels are those of the same pictures drawn in order
// with blending (the reference pictures differ only in a transparent column no quad samples, so
// the device cannot take them for opaque). A translucent vertex colour in the pile keeps the pile
// in order; a depth test later in the frame finds the frame's depth cleared.
TEST_F(GLDraw, OpaquePilesDrawThePixelsOfTheirPicturesDrawnInOrderWithBlending)
{
    const int side = 8;
    auto picture = [&](uint32_t seed, bool spoiled, const char* id) -> Render::Texture& {
        std::vector<uint32_t> argb = gradient(side, side, seed);
        if (spoiled)
            for (int y = 0; y < side; ++y)
                argb[size_t(y * side + side - 1)] = 0x00123456u;
        Render::Texture& made = texture(side, side, argb, id);
        made.filter = 1;
        return made;
    };
    Render::Texture* opaque[3] = {&picture(1, false, "o1"), &picture(2, false, "o2"), &picture(3, false, "o3")};
    Render::Texture* spoiled[3] = {&picture(1, true, "s1"), &picture(2, true, "s2"), &picture(3, true, "s3")};
    // Linear samples of u up to 0.75 reach texel 6 at most: the spoiled column is never read.
    const float uEnd = 0.75f;
    auto drawPile = [&](Render::Texture* const* pictures, const std::vector<PiledQuad>& quads) {
        restartFrame();
        gl->SetBlendMode(Render::BLEND_ALPHA);
        for (const PiledQuad& q : quads)
        {
            pictures[q.picture]->Bind(0, 0);
            const float cs = std::cos(q.angle), sn = std::sin(q.angle);
            auto at = [&](float dx, float dy) { return Vector3(q.x + dx * cs - dy * sn, q.y + dx * sn + dy * cs, 0.0f); };
            gl->DrawQuad(at(0, 0), at(q.w, 0), at(0, q.h), at(q.w, q.h), q.colour, q.colour, q.colour, q.colour,
                         0.0f, uEnd, 0.0f, 1.0f);
        }
        // Read the pixels first: reading them flushes the pile, the draw that is counted.
        std::vector<uint32_t> pixels = gl->ReadPixels(0, 0, 400, 220);
        return std::make_pair(std::move(pixels), gl->GetDrawCallCount());
    };

    std::vector<PiledQuad> translucent = pile(150, 7);
    translucent[75].colour = 0x80FFFFFFu;
    const struct
    {
        const char* name;
        std::vector<PiledQuad> quads;
    } piles[] = {{"opaque", pile(150, 3)}, {"one translucent quad", translucent}};
    for (const auto& p : piles)
    {
        const std::vector<uint32_t> reference = drawPile(spoiled, p.quads).first;
        const auto [drawn, calls] = drawPile(opaque, p.quads);
        EXPECT_EQ(calls, 1) << p.name << ": the pile is one batch";
        for (size_t i = 0; i < drawn.size(); ++i)
            ASSERT_EQ(drawn[i], reference[i]) << p.name << ": pixel " << i % 400 << ", " << i / 400;
    }

    // The opaque pile again: it was drawn under the depth test (a covered pixel's depth is not the
    // cleared one); then a depth-tested quad over it, which nothing of the pile's depth holds back.
    const std::vector<PiledQuad> opaquePile = pile(150, 3);
    drawPile(opaque, opaquePile);
    auto depthAt = [](int x, int y) {
        float depth = -1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    };
    EXPECT_NE(depthAt(int(opaquePile.back().x) + 5, int(opaquePile.back().y) + 5), depthAt(790, 590));
    Render::Texture& white = solid(WHITE, "white");
    white.Bind(0, 0);
    gl->EnableDepth(true);
    quad(0, 0, 400, 220, GREEN);
    gl->EnableDepth(false);
    for (const uint32_t p : gl->ReadPixels(0, 0, 400, 220))
        ASSERT_EQ(p, GREEN);
}
