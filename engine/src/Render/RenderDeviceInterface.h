#pragma once
// The render device: everything the engine and the game draw goes through the one device behind
// Render::device. The OpenGL backend (Render/GL) is the product's implementation; the recording
// backend (Render/Recording) stands in for it in tests of drawing logic.
//
// Units: drawing coordinates are logical units (the application's screen size, origin bottom-left,
// y up). Viewports are reported as on the original platform: x, y, width, height in back-buffer
// pixels with y counted from the top of the surface.
//
// Operations are grouped by family in a fixed order; a family that is not here yet (textures,
// vertex buffers, shaders, targets, colour, clipping) gets its block where its comment says.
#include "math/FRect.h"
#include "math/IRect.h"
#include "math/Matrix4.h"

namespace Core {
class Window;
}

namespace Render {

// Matrix modes of the transform operations.
enum MatrixMode
{
    MATRIX_WORLD = 1,
    MATRIX_PROJECTION = 2,
    MATRIX_TEXTURE0 = 3,   // stages 0 to 7 are modes 3 to 10
    MATRIX_TEXTURE7 = 10,
};

// Blend kinds of SetBlendMode.
enum BlendMode
{
    BLEND_ALPHA = 0,       // source × alpha + destination × (1 − alpha)
    BLEND_MULTIPLY = 1,    // source × destination
    BLEND_ADD = 2,         // source × alpha + destination
    BLEND_REPLACE = 3,     // source
    BLEND_DARKEN = 4,      // destination × (1 − source colour)
};

class RenderDeviceInterface
{
public:
    float defaultNear = -1000.0f;  // planes of the 2-D set-ups
    float defaultFar = 1000.0f;
    float nearPlane = 0.0f;        // planes of the last projection set
    float farPlane = 0.0f;

    virtual ~RenderDeviceInterface();

    // --- Viewport and projection --------------------------------------------------------------
    // A rectangle in logical units, placed on the logical screen's area of the back buffer.
    virtual void SetViewport(int x, int y, int width, int height) {}
    virtual IRect GetViewport() { return IRect(); }
    // The whole back buffer, depth range 0 to 1.
    virtual void ResetViewportToDevice() {}
    // Logical (0, 0) at the bottom-left of a width × height area, y up; depth near..far.
    virtual void SetOrthoProjection(float width, float height, float nearZ, float farZ) {}

    // (Immediate quads: DrawQuadUV4, DrawQuad, DrawLine come here.)

    // --- Device life -----------------------------------------------------------------------------
    // Creates the device on the window, with a back buffer of width × height pixels.
    virtual void Init(Core::Window* window, int width, int height) {}
    // Frees every object of the device; the window is about to go.
    virtual void Release() = 0;

    // (Vertex buffers, shader programs, texture uploads, releases and binding come here.)

    // --- Transforms --------------------------------------------------------------------------------
    // Each works on the transform of the current matrix mode; outside modes 1 to 10 they do nothing.
    virtual void SetMatrixMode(int mode) = 0;
    virtual int GetMatrixMode() { return 0; }
    virtual void LoadIdentity() = 0;
    // The new transform is m × old (row vectors): m acts on vertices first.
    virtual void MultMatrix(const math::Matrix4& m) {}
    virtual void LoadMatrix(const math::Matrix4& m) = 0;
    // Texture modes replace the transform by a 2-D translation (third row) instead of multiplying.
    virtual void Translate(const math::Vector3& t) = 0;
    virtual void Scale(float x, float y, float z) = 0;
    // Texture modes keep the old 2-D translation and replace the rest by diag(s, s, s, s).
    virtual void ScaleUniform(float s) = 0;
    // Saves the current transform on the mode's stack; PopMatrix puts the top back (none: nothing).
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual int GetMatrixStackDepth(int mode) { return 0; }
    virtual math::Matrix4 GetWorldMatrix() { return math::Matrix4(); }
    virtual math::Matrix4 GetViewProjMatrix() = 0;
    virtual math::Matrix4 GetWorldViewProjMatrix() { return math::Matrix4(); }
    virtual math::Matrix4 GetViewMatrix() { return math::Matrix4(); }
    virtual math::Matrix4 GetProjectionMatrix() { return math::Matrix4(); }

    // --- Render states ------------------------------------------------------------------------------
    virtual void SetCulling(bool on) = 0;
    // Kinds of BlendMode; any other kind is only recorded.
    virtual void SetBlendMode(int kind) = 0;
    virtual int GetBlendMode() = 0;
    virtual void EnableFog(bool on) = 0;
    virtual bool IsFogEnabled() { return false; }
    virtual void EnableBlending(bool on) = 0;
    virtual void EnableLighting(bool on) = 0;
    virtual bool IsLightingEnabled() = 0;
    // Reference 0 turns the test off; otherwise alpha ≥ reference/255 passes.
    virtual void SetAlphaTest(int reference) = 0;
    virtual int GetAlphaTest() { return 0; }

    // (Colour: SetAlpha, SetColor, GetColor, SetColorARGB, GetColorARGB come here.)

    // --- The 2-D frame -------------------------------------------------------------------------------
    // Saves projection and world, then sets the logical screen's projection and identity world/view.
    virtual void Begin2D() = 0;
    virtual void Begin2DViewport(int x, int y, int width, int height) = 0;
    // The viewport of the whole logical screen.
    virtual void SetFullViewport() = 0;
    // Restores what Begin2D saved.
    virtual void End2D() = 0;

    // --- Frames -------------------------------------------------------------------------------------
    // True while nothing can be drawn (the frame is skipped).
    virtual bool IsDeviceLost() = 0;
    // Clears the viewport's colour (opaque black), depth (1) and stencil (0) and starts the frame.
    virtual void BeginFrame() = 0;
    virtual void ClearAndPresent() = 0;
    virtual void EnableDepth(bool on) = 0;
    virtual void ClearDepth() {}
    virtual void EndFrame() = 0;
    virtual void Present() {}
    // The only way to change the back-buffer size or switch between windowed and full screen.
    virtual void ResetDevice(bool windowed, int width, int height) = 0;
    virtual void SetDefaultStates() = 0;

    // (Texture queries and registration: NeedsPow2Textures ... MapBoundTextureUVRect2 come here.)

    // Driver lines of the start-up log.
    virtual void LogDriverInfo() = 0;

    // --- Logical screen and display ----------------------------------------------------------------
    // Full screen only: the logical aspect exceeds (is below) the display's by 0.005 or more.
    virtual bool IsScreenWiderThanDevice() { return false; }
    virtual bool IsScreenNarrowerThanDevice() { return false; }
    // The logical screen inside the whole display, in logical units: xStart and yStart are the
    // bar sizes.
    virtual FRect GetDeviceRectInLogical() { return FRect(); }
    // The logical screen on the back buffer, in pixels.
    virtual FRect GetLogicalRectOnDevice() { return FRect(); }
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    virtual int GetDeviceWidth() { return 0; }
    virtual int GetDeviceHeight() { return 0; }
    float GetNearPlane() const { return nearPlane; }
    float GetFarPlane() const { return farPlane; }
    // (0, 0, w, h) of the display mode for a full-screen window of the logical size.
    virtual IRect GetBestDisplayMode(int width, int height) { return IRect(); }

    // (Clip rectangles, render targets, picking, fog, mesh buffers come here.)

    // --- Device settings and capabilities ----------------------------------------------------------
    virtual void SetMultisampleLevel(int level) {}
    virtual void SetVSync(bool on) {}
    virtual bool SupportsVertexShader(int major, int minor) { return false; }
    virtual bool SupportsPixelShader(int major, int minor) { return false; }
    virtual bool SupportsCubeTextures() { return false; }
    virtual bool SupportsVolumeTextures() { return false; }
    virtual int GetMaxSimultaneousTextures() { return 0; }
};

// The device of the process: the OpenGL device, from static initialisation to process exit.
// Tests may point it at another device for a while.
extern RenderDeviceInterface* device;

// The application's screen settings that the device reads. The application sets them at
// start-up, before the window and the device are created.
void setLogicalScreenSize(int width, int height);   // default 1024 × 768
int logicalScreenWidth();
int logicalScreenHeight();
// When true, a full-screen mode of another aspect than the desktop's may be chosen.
void setIgnoreDesktopAspect(bool ignore);           // default false
bool ignoreDesktopAspect();

} // namespace Render
