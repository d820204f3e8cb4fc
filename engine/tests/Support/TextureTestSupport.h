#pragma once
// A real OpenGL device on an offscreen SDL window whose back buffer is exactly the logical screen,
// so logical units are pixels; pictures written as PNG files into a temporary working folder.
#include "Support/FileTestSupport.h"
#include "Support/ImageTestSupport.h"
#include "Platform/NativeWindow.h"
#include "Render/ColorStack.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/GL/RenderDeviceImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace texturetest {

// The device for pictures padded to powers of two, as on hardware that needs it.
class Pow2Device : public Render::RenderDeviceImpl
{
public:
    bool NeedsPow2Textures() override { return true; }
};

// Colour of one picture pixel as 0xRRGGBB, the same in the file and on screen.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// An RGBA PNG; pixel (x, y) has y from the bottom, as the engine counts, and alpha from alphaAt.
inline void writePicture(const std::string& file, int width, int height, const PixelFunction& rgb,
                         const std::function<std::uint8_t(int, int)>& alphaAt = nullptr)
{
    imagetest::Bytes pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;   // files store the top row first
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = rgb(x, y);
            pixels.push_back(static_cast<std::uint8_t>(c >> 16));
            pixels.push_back(static_cast<std::uint8_t>(c >> 8));
            pixels.push_back(static_cast<std::uint8_t>(c));
            pixels.push_back(alphaAt ? alphaAt(x, y) : 255);
        }
    }
    filetest::writeFile(file, imagetest::asString(imagetest::makePng(width, height, PNG_COLOR_TYPE_RGBA, pixels)));
}

inline void writeSolidPicture(const std::string& file, int width, int height, std::uint32_t rgb)
{
    writePicture(file, width, height, [rgb](int, int) { return rgb; });
}

// A distinct colour for every pixel of a picture up to 256 × 256.
inline std::uint32_t gradient(int x, int y)
{
    return (static_cast<std::uint32_t>(x & 0xFF) << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | 0x40u;
}

class GLTextureTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;

    void SetUp() override
    {
        // Sizes are cached by path for the whole process: each test's pictures are new.
        Render::clearImageInfoCache();
        open(false);
    }

    void TearDown() override
    {
        Render::device = savedDevice;
        gl.reset();
        window.reset();
        Render::setLogicalScreenSize(savedWidth, savedHeight);
    }

    // Replaces the device (with one that pads pictures when pow2 is set).
    void open(bool pow2)
    {
        if (gl) {
            Render::device = savedDevice;
            gl.reset();
            window.reset();
        } else {
            savedWidth = Render::logicalScreenWidth();
            savedHeight = Render::logicalScreenHeight();
            savedDevice = Render::device;
        }
        Render::setLogicalScreenSize(kWidth, kHeight);
        window = std::make_unique<Platform::NativeWindow>("texture test", kWidth, kHeight, false);
        ASSERT_TRUE(window->isValid());
        gl = pow2 ? std::make_unique<Pow2Device>() : std::make_unique<Render::RenderDeviceImpl>();
        ASSERT_TRUE(gl->InitOnNativeWindow(*window, true, kWidth, kHeight));
        Render::device = gl.get();
    }

    // A frame of the main loop's kind: the back buffer cleared to black, the 2-D projection set.
    void beginFrame()
    {
        gl->ResetViewportToDevice();
        gl->BeginFrame();
        gl->SetFullViewport();
        gl->Begin2D();
    }

    // Back-buffer pixels as 0xRRGGBB (alpha dropped), x and y from the bottom-left.
    std::uint32_t rgb(int x, int y) { return gl->ReadPixels(x, y, 1, 1).at(0) & 0xFFFFFFu; }

    // Every pixel of the w × h area at (x, y) against expected(x, y); the first few misses are
    // reported. Returns the number of wrong pixels.
    int countWrong(int x0, int y0, int w, int h, const PixelFunction& expected)
    {
        const std::vector<std::uint32_t> got = gl->ReadPixels(x0, y0, w, h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t want = expected(x0 + x, y0 + y);
                const std::uint32_t have = got.at(static_cast<std::size_t>(y) * w + x) & 0xFFFFFFu;
                if (have != want && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x0 + x << ", " << y0 + y << "): got " << std::hex << have
                                  << " want " << want << std::dec;
            }
        return wrong;
    }

    filetest::TempWorkingFolder folder;
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> gl;
    Render::RenderDeviceInterface* savedDevice = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
};

} // namespace texturetest
