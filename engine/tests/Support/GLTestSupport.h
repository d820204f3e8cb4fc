#pragma once
// What the OpenGL device tests share: an offscreen SDL window with a real device on it, the main
// loop's start of a frame, and the packed colours they draw and read back.
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace gltest {

// 0xAARRGGBB, as the device reads pixels back.
namespace colours {
constexpr std::uint32_t BLACK = 0xFF000000u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t RED = 0xFFFF0000u;
constexpr std::uint32_t GREEN = 0xFF00FF00u;
constexpr std::uint32_t BLUE = 0xFF0000FFu;
constexpr std::uint32_t YELLOW = 0xFFFFFF00u;
constexpr std::uint32_t TEAL = 0xFF336699u;
} // namespace colours

// Makes the window and a device on it; a fatal test failure when either cannot be made (callers
// in SetUp check HasFatalFailure). Whoever owns them resets the device before the window.
inline void openDevice(std::unique_ptr<Platform::NativeWindow>& window,
                       std::unique_ptr<Render::RenderDeviceImpl>& device, const char* title, int width, int height,
                       bool windowed)
{
    window = std::make_unique<Platform::NativeWindow>(title, width, height, false);
    ASSERT_TRUE(window->isValid());
    device = std::make_unique<Render::RenderDeviceImpl>();
    ASSERT_TRUE(device->InitOnNativeWindow(*window, windowed, width, height));
}

// A test drawing on a real device of width × height: the device is made current (Render::device)
// and the logical screen given its size for the test, then both are put back.
class CurrentDeviceTest : public ::testing::Test
{
protected:
    CurrentDeviceTest(const char* title, int width, int height) : title(title), width(width), height(height) {}

    void SetUp() override
    {
        savedWidth = Render::logicalScreenWidth();
        savedHeight = Render::logicalScreenHeight();
        Render::setLogicalScreenSize(width, height);
        openDevice(window, gl, title, width, height, true);
        if (HasFatalFailure())
            return;
        savedDevice = Render::device;
        Render::device = gl.get();
    }
    void TearDown() override
    {
        if (gl)
            Render::device = savedDevice;
        gl.reset();
        window.reset();
        Render::setLogicalScreenSize(savedWidth, savedHeight);
    }

    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<Render::RenderDeviceImpl> gl;

private:
    const char* title;
    int width, height;
    Render::RenderDeviceInterface* savedDevice = nullptr;
    int savedWidth = 0, savedHeight = 0;
};

// Starts a frame the way the main loop does: the whole back buffer is cleared to black.
inline void beginFrame(Render::RenderDeviceImpl& device)
{
    device.ResetViewportToDevice();
    device.BeginFrame();
    device.SetFullViewport();
}

} // namespace gltest
