#pragma once
// The render device over OpenGL 3.3 core. One context, made on the application's window and
// current on the main thread, holds everything; a window-mode switch keeps the context and all its
// objects, so ResetDevice only re-reads the back buffer and re-applies the default states.
//
// What OpenGL does not do the way the original platform did is bridged here so that the pixels
// come out the same: clears stop at the viewport, viewports are given with y from the top, the
// 2-D projection needs no half-pixel shift, and clip depth is −1..1.
#include "Render/GL/ScreenLayout.h"
#include "Render/GL/TransformState.h"
#include "Render/RenderDeviceInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class GLContext;
class NativeWindow;
struct DisplayMode;
}

namespace Render {

class RenderDeviceImpl : public RenderDeviceInterface
{
public:
    RenderDeviceImpl();
    ~RenderDeviceImpl() override;
    RenderDeviceImpl(const RenderDeviceImpl&) = delete;
    RenderDeviceImpl& operator=(const RenderDeviceImpl&) = delete;

    // --- Viewport and projection
    void SetViewport(int x, int y, int width, int height) override;
    IRect GetViewport() override;
    void ResetViewportToDevice() override;
    void SetOrthoProjection(float width, float height, float nearZ, float farZ) override;

    // --- Device life
    void Init(Core::Window* window, int width, int height) override;
    // Init without the application's window object (tests, tools). False when no OpenGL 3.3
    // context could be made; the reason is logged.
    bool InitOnNativeWindow(Platform::NativeWindow& window, bool windowed, int width, int height);
    void Release() override;

    // --- Transforms
    void SetMatrixMode(int mode) override;
    int GetMatrixMode() override;
    void LoadIdentity() override;
    void MultMatrix(const math::Matrix4& m) override;
    void LoadMatrix(const math::Matrix4& m) override;
    void Translate(const math::Vector3& t) override;
    void Scale(float x, float y, float z) override;
    void ScaleUniform(float s) override;
    void PushMatrix() override;
    void PopMatrix() override;
    int GetMatrixStackDepth(int mode) override;
    math::Matrix4 GetWorldMatrix() override;
    math::Matrix4 GetViewProjMatrix() override;
    math::Matrix4 GetWorldViewProjMatrix() override;
    math::Matrix4 GetViewMatrix() override;
    math::Matrix4 GetProjectionMatrix() override;

    // --- Render states
    void SetCulling(bool on) override;
    void SetBlendMode(int kind) override;
    int GetBlendMode() override;
    void EnableFog(bool on) override;
    bool IsFogEnabled() override;
    void EnableBlending(bool on) override;
    void EnableLighting(bool on) override;
    bool IsLightingEnabled() override;
    void SetAlphaTest(int reference) override;
    int GetAlphaTest() override;

    // --- The 2-D frame
    void Begin2D() override;
    void Begin2DViewport(int x, int y, int width, int height) override;
    void SetFullViewport() override;
    void End2D() override;

    // --- Frames
    bool IsDeviceLost() override;
    void BeginFrame() override;
    void ClearAndPresent() override;
    void EnableDepth(bool on) override;
    void EndFrame() override;
    void Present() override;
    void ResetDevice(bool windowed, int width, int height) override;
    void SetDefaultStates() override;

    void LogDriverInfo() override;

    // --- Logical screen and display
    bool IsScreenWiderThanDevice() override;
    bool IsScreenNarrowerThanDevice() override;
    FRect GetDeviceRectInLogical() override;
    FRect GetLogicalRectOnDevice() override;
    int GetScreenWidth() override;
    int GetScreenHeight() override;
    int GetDeviceWidth() override { return deviceWidth; }
    int GetDeviceHeight() override { return deviceHeight; }
    IRect GetBestDisplayMode(int width, int height) override;

    // --- Device settings and capabilities
    void SetMultisampleLevel(int level) override { multisampleLevel = level; }
    void SetVSync(bool on) override { vsync = on; }
    bool SupportsVertexShader(int major, int minor) override;
    bool SupportsPixelShader(int major, int minor) override;
    bool SupportsCubeTextures() override;
    bool SupportsVolumeTextures() override;
    int GetMaxSimultaneousTextures() override;

    // --- OpenGL backend only
    enum ClearFlags { CLEAR_TARGET = 1, CLEAR_DEPTH = 2, CLEAR_STENCIL = 4 };
    // Clears the current viewport's area of the surface, like the original platform's clear:
    // colour as packed 0xAARRGGBB, depth, stencil. Depth and stencil are cleared whatever their
    // write masks are.
    void Clear(unsigned flags, uint32_t argb, float depth, int stencil);
    // Reads a rectangle of the back buffer (x, y from its bottom-left corner) as packed
    // 0xAARRGGBB pixels, bottom row first. For tests and screenshots; empty without a device.
    std::vector<uint32_t> ReadPixels(int x, int y, int width, int height);

    bool IsInitialised() const { return context != nullptr; }
    bool IsWindowed() const { return windowed; }
    bool IsInScene() const { return inScene; }
    // Samples for a multisampled surface from the requested level (0 = none); render targets use it.
    int MultisampleSamples() const;
    // The block-compressed format (a GL internal format) for compressed texture copies, 0 for none.
    unsigned CompressionFormat() const { return compressionFormat; }
    // The context, to make shared contexts for worker threads.
    Platform::GLContext* Context() const { return context.get(); }

private:
    ScreenLayout layout() const;
    void applyViewport();
    void begin2D(float width, float height);
    void probeTextureCompression();
    void applySwapInterval();
    void createVertexLayout();
    void buildDisplayModes();

    Core::Window* window = nullptr;
    Platform::NativeWindow* nativeWindow = nullptr;
    std::unique_ptr<Platform::GLContext> context;
    bool windowed = true;
    int deviceWidth = 0;
    int deviceHeight = 0;

    // The viewport in the original platform's terms: y from the top of the surface.
    IRect viewport;
    float viewportMinZ = 0.0f;
    float viewportMaxZ = 1.0f;

    TransformState transforms;

    // Fixed-function state that the device's shader programs emulate.
    int blendMode = BLEND_ALPHA;
    int alphaTestReference = 1;
    bool fogEnabled = false;
    bool lightingEnabled = false;
    int maxLights = 8;
    int lightsUsed = 0;

    bool needsPow2Textures = false;
    unsigned compressionFormat = 0;
    unsigned initialTextureMemory = 0;
    int multisampleLevel = 0;
    bool vsync = false;
    bool inScene = false;
    bool renderingToTarget = false;

    unsigned vertexArray = 0;

    bool displayModesBuilt = false;
    int desktopWidth = 0;
    int desktopHeight = 0;
    std::vector<IRect> displayModes;   // (0, 0, width, height), one per size, sorted
};

} // namespace Render
