// The OpenGL render device on a real context (SDL's offscreen driver in tests): frames, the
// boxed logical screen, mode switches. Everything is checked by reading the back buffer.
#include "Core/Util/Log.h"
#include "Support/FileTestSupport.h"
#include "Support/GLTestSupport.h"
#include "Platform/GLContext.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

using Render::RenderDeviceImpl;
using namespace gltest::colours;

namespace {

// A window and a device on it, with the game's 800 × 600 logical screen. The device goes before
// the window.
class GLDevice : public ::testing::Test
{
protected:
    // The logical screen size belongs to the process and not to the device, so the size found here
    // is kept and put back in TearDown; otherwise later tests would run with 800 × 600. No device
    // exists yet: each test calls open() with the size and mode it needs.
    void SetUp() override
    {
        savedWidth = Render::logicalScreenWidth();
        savedHeight = Render::logicalScreenHeight();
        Render::setLogicalScreenSize(800, 600);
    }

    void TearDown() override
    {
        device.reset();
        window.reset();
        Render::setLogicalScreenSize(savedWidth, savedHeight);
    }

    void open(int width, int height, bool windowed)
    {
        gltest::openDevice(window, device, "device test", width, height, windowed);
    }

    // Starts a frame the way the main loop does: the whole back buffer is cleared to black.
    void beginFrame()
    {
        gltest::beginFrame(*device);
    }

    // Reads one pixel, with y counted from the bottom row. ReadPixels gives an empty vector on a
    // released device, and at(0) then throws instead of reading past the end.
    uint32_t pixel(int x, int y) { return device->ReadPixels(x, y, 1, 1).at(0); }

    // Declared before the device, because members are destroyed in reverse order and the device
    // has to go first.
    std::unique_ptr<Platform::NativeWindow> window;
    std::unique_ptr<RenderDeviceImpl> device;
    int savedWidth = 0;
    int savedHeight = 0;
};

} // namespace

TEST_F(GLDevice, BeginFrameClearsTheWholeBackBufferToBlack)
{
    open(800, 600, true);
    device->ResetViewportToDevice();
    // White goes down first, so that the black counted below can only come from the clear at the
    // start of the frame.
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, WHITE, 1.0f, 0);

    beginFrame();
    EXPECT_TRUE(device->IsInScene());
    const std::vector<uint32_t> frame = device->ReadPixels(0, 0, 800, 600);
    ASSERT_EQ(frame.size(), 800u * 600u);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), BLACK), 800 * 600);

    device->Clear(RenderDeviceImpl::CLEAR_TARGET, TEAL, 1.0f, 0);
    EXPECT_EQ(pixel(0, 0), TEAL);
    EXPECT_EQ(pixel(799, 599), TEAL);
    device->EndFrame();
    EXPECT_FALSE(device->IsInScene());
    device->Present();
    EXPECT_FALSE(device->IsDeviceLost());
}

TEST_F(GLDevice, WiderDisplayInFullScreenKeepsSideBarsBlack)
{
    open(1280, 600, false);
    EXPECT_TRUE(device->IsScreenNarrowerThanDevice());
    EXPECT_FALSE(device->IsScreenWiderThanDevice());
    // The height fits exactly (600 / 600 = 1), so the picture stays 800 wide and leaves 1280 - 800
    // = 480 columns, 240 on each side. FRect takes xStart, xEnd, yStart, yEnd.
    EXPECT_EQ(device->GetLogicalRectOnDevice(), FRect(240.0f, 1040.0f, 0.0f, 600.0f));
    const FRect inLogical = device->GetDeviceRectInLogical();   // bars of 240 logical units
    EXPECT_NEAR(inLogical.xStart, 240.0f, 0.001f);
    EXPECT_NEAR(inLogical.xEnd, 1040.0f, 0.001f);
    EXPECT_EQ(inLogical.yStart, 0.0f);
    EXPECT_EQ(inLogical.yEnd, 600.0f);

    // Paint everything first, so that black bars show the frame's own clear.
    device->ResetViewportToDevice();
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, WHITE, 1.0f, 0);
    beginFrame();
    // IRect takes x, y, width, height, unlike FRect. The frame's own clear covers the bars, but it
    // leaves the viewport on the picture, so the red clear that follows is held to columns 240 to
    // 1039.
    EXPECT_EQ(device->GetViewport(), IRect(240, 0, 800, 600));
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, RED, 1.0f, 0);

    // The bottom, middle and top rows, each read at the outer edges and on both sides of each
    // border between bar and picture.
    for (int y : {0, 300, 599})
    {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel(0, y), BLACK);
        EXPECT_EQ(pixel(239, y), BLACK);
        EXPECT_EQ(pixel(240, y), RED);
        EXPECT_EQ(pixel(1039, y), RED);
        EXPECT_EQ(pixel(1040, y), BLACK);
        EXPECT_EQ(pixel(1279, y), BLACK);
    }
    device->EndFrame();
}

TEST_F(GLDevice, WindowedBackBufferShowsTheWholeLogicalScreen)
{
    open(1280, 600, true);
    EXPECT_FALSE(device->IsScreenNarrowerThanDevice());
    // In a window the picture is stretched instead of boxed: 1280 / 800 = 1.6 across and 1 down,
    // so no bars are left.
    EXPECT_EQ(device->GetLogicalRectOnDevice(), FRect(0.0f, 1280.0f, 0.0f, 600.0f));
    EXPECT_EQ(device->GetDeviceRectInLogical(), FRect(0.0f, 800.0f, 0.0f, 600.0f));
    beginFrame();
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, RED, 1.0f, 0);
    EXPECT_EQ(pixel(0, 0), RED);
    EXPECT_EQ(pixel(1279, 599), RED);
}

TEST_F(GLDevice, ViewportYCountsFromTheTopOfTheBackBuffer)
{
    // A viewport at logical (0, 0) lands in the top-left corner, as on the original platform.
    open(800, 600, true);
    beginFrame();
    // The 300 rows at the top are rows 300 to 599 when read back (600 - 300 = 300). Row 299 and
    // column 400 are therefore the first ones outside the viewport.
    device->SetViewport(0, 0, 400, 300);
    EXPECT_EQ(device->GetViewport(), IRect(0, 0, 400, 300));
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, RED, 1.0f, 0);
    EXPECT_EQ(pixel(0, 599), RED);      // read-back rows count from the bottom
    EXPECT_EQ(pixel(399, 300), RED);
    EXPECT_EQ(pixel(399, 299), BLACK);
    EXPECT_EQ(pixel(400, 599), BLACK);
}

TEST_F(GLDevice, ModeSwitchThroughResetKeepsTheDeviceUsable)
{
    open(800, 600, true);
    // Leaves one entry on the projection stack, so that the depth of 1 after the reset shows it
    // was kept. The mode then returns to world, so that later matrix calls don't act on the
    // projection.
    device->SetMatrixMode(Render::MATRIX_PROJECTION);
    device->PushMatrix();
    device->SetMatrixMode(Render::MATRIX_WORLD);

    window->setFullScreen(true, 800, 600);
    int width = 0, height = 0;
    // Full screen may give a drawable of another size than the one asked for, so the reset takes
    // the window's real size, and the checks below are worked out from it instead of from 800 ×
    // 600.
    window->drawableSize(width, height);
    device->ResetDevice(false, width, height);
    EXPECT_FALSE(device->IsDeviceLost());
    EXPECT_FALSE(device->IsWindowed());
    EXPECT_EQ(device->GetDeviceWidth(), width);
    EXPECT_EQ(device->GetMatrixStackDepth(Render::MATRIX_PROJECTION), 1);  // stacks survive
    EXPECT_EQ(device->GetViewport(), IRect(device->GetLogicalRectOnDevice()));

    beginFrame();
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, TEAL, 1.0f, 0);
    const FRect area = device->GetLogicalRectOnDevice();
    EXPECT_EQ(pixel(int(area.xStart), int(area.yStart)), TEAL);
    // The end edges lie just outside the area, so its last pixel is one less on both axes.
    EXPECT_EQ(pixel(int(area.xEnd) - 1, int(area.yEnd) - 1), TEAL);
    device->EndFrame();
    device->Present();

    window->setFullScreen(false, 800, 600);
    device->ResetDevice(true, 800, 600);
    EXPECT_TRUE(device->IsWindowed());
    EXPECT_EQ(device->GetViewport(), IRect(0, 0, 800, 600));
    beginFrame();
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, RED, 1.0f, 0);
    EXPECT_EQ(pixel(0, 0), RED);
    EXPECT_EQ(pixel(799, 599), RED);
}

TEST_F(GLDevice, StartUpWritesTheDriverAndTextureLines)
{
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("device_log_" + std::to_string(::getpid()) + ".htm");
    // Opened before the device, so that lines written while it starts are caught as well.
    Core::Log::instance().open(path.string(), true);
    open(800, 600, true);
    device->LogDriverInfo();
    Core::Log::instance().close();

    const std::string text = filetest::readFile(path);
    std::filesystem::remove(path);
    EXPECT_NE(text.find("Textures pow2: false conditional non-pow2: false"), std::string::npos);
    // Only the labels are looked for, since the text after them depends on the machine's driver.
    EXPECT_NE(text.find("GL Driver: "), std::string::npos);
    EXPECT_NE(text.find("Description: "), std::string::npos);
    EXPECT_NE(text.find("Version: "), std::string::npos);
}

TEST_F(GLDevice, ReleaseLeavesAQuietDeviceThatCanBeCreatedAgain)
{
    open(800, 600, true);
    device->Release();
    EXPECT_FALSE(device->IsInitialised());
    EXPECT_TRUE(device->ReadPixels(0, 0, 1, 1).empty());
    device->BeginFrame();   // nothing to draw into: no effect, no crash
    device->ResetDevice(true, 800, 600);
    device->Present();
    // The same device object starts again on the window it had before. A failure ends the test
    // here, as the drawing below needs a working device.
    ASSERT_TRUE(device->InitOnNativeWindow(*window, true, 800, 600));
    beginFrame();
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, TEAL, 1.0f, 0);
    EXPECT_EQ(pixel(10, 10), TEAL);
}

TEST_F(GLDevice, WorkerThreadGetsASharedContextAndTheMainOneStaysCurrent)
{
    open(800, 600, true);
    // Created on the main thread but made current on the worker. It is destroyed at the end of the
    // test body, before TearDown takes down the device it shares with.
    std::unique_ptr<Platform::GLContext> worker = device->Context()->createShared();
    ASSERT_NE(worker, nullptr);
    bool madeCurrent = false;
    std::thread([&] {
        madeCurrent = worker->makeCurrent();
        // A context can be current on only one thread at a time, so the worker lets go of it
        // before ending. The join comes before madeCurrent is read, which keeps the two threads
        // from racing on it.
        Platform::GLContext::releaseCurrent();
    }).join();
    EXPECT_TRUE(madeCurrent);

    beginFrame();
    device->Clear(RenderDeviceImpl::CLEAR_TARGET, TEAL, 1.0f, 0);
    // Drawing without making the main context current again shows that the worker's calls left
    // this thread's context alone.
    EXPECT_EQ(pixel(400, 300), TEAL);
}
