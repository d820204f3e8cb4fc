#pragma once
// The render device: everything the engine and the game draw goes through the one device behind
// Render::device. The OpenGL backend (Render/GL) is the product's implementation; the recording
// backend (Render/Recording) stands in for it in tests of drawing logic.
//
// Units: drawing coordinates are logical units (the application's screen size, origin bottom-left,
// y up). Viewports are reported as on the original platform: x, y, width, height in back-buffer
// pixels with y counted from the top of the surface.
//
// Operations are grouped by family in a fixed order; a family that is not here yet (shaders,
// targets, picking, mesh buffers) gets its block where its comment says.
#include "math/Color.h"
#include "math/FPoint.h"
#include "math/FRect.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "math/Vertex2D.h"

#include <memory>
#include <string>
#include <vector>

namespace Core {
class Window;
}

namespace SceneGraph {
class Light;
class Material;
class MeshVertexBuffer;
class MeshIndexBuffer;
}

class ImageBuffer;
class VertexBuffer;
class VertexBufferIndexed;

namespace Render {

class Texture;
class VolumeTexture;
class CubeTexture;
class Target;
class ShaderProgram;
class ShaderProgramGLSL;

// A texture object made on the device by an upload and freed by the matching release. The
// engine's texture objects hold it by pointer and only test it against null; the backend that
// made it is the only one that looks inside.
class DeviceTexture
{
public:
    virtual ~DeviceTexture() = default;
    int width = 0;
    int height = 0;
    int byteSize = 0;    // device memory it takes
};

// A vertex or index buffer on the device, held by VertexBuffer / VertexBufferIndexed.
class DeviceBuffer
{
public:
    virtual ~DeviceBuffer() = default;
    int byteSize = 0;
};

// Vertices for the strip and fan drawing operations: primitiveCount triangles from the vertices.
struct VertexArray
{
    int primitiveCount = 0;
    const Vertex2D* vertices = nullptr;
};

// Vertices with a second (and third) pair of texture coordinates, drawn from memory only.
struct Vertex2UV
{
    float x, y, z;
    uint32_t color;
    float u, v;
    float u2, v2;
};
struct Vertex3UV
{
    float x, y, z;
    uint32_t color;
    float u, v;
    float u2, v2;
    float u3, v3;
};
static_assert(sizeof(Vertex2UV) == 32 && sizeof(Vertex3UV) == 40, "device vertex layouts");

// Texture bind modes: bits 0-7 the alpha preset, bits 8-15 the colour preset, bit 16 projected
// texture coordinates. Mode 0 is the default combiner: texture × vertex colour.
enum TextureBindMode
{
    BIND_DEFAULT = 0,
    BIND_ALPHA_FROM_TEXTURE = 1,      // alpha from this stage's texture, colour from the stage before
    BIND_GLYPH = 2,                   // colour from the vertex, alpha = vertex alpha × texture alpha
    BIND_PROJECTED = 0x10000,
};

// Combiner presets of a bind mode (colour presets 0-7, alpha presets 0-6; others change nothing).
enum CombinerPreset
{
    COMBINE_CURRENT = 0,          // the previous stage's result (the vertex colour at stage 0)
    COMBINE_TEXTURE = 1,
    COMBINE_MODULATE = 2,
    COMBINE_MODULATE_INVERSE = 3, // current × (1 − texture)
    COMBINE_ADD = 4,
    COMBINE_SUBTRACT = 5,         // current − texture
    COMBINE_BLEND_DIFFUSE_ALPHA = 6,
    COMBINE_BLEND_TEXTURE_ALPHA = 7,
};

// Fog modes of SetFog.
enum FogMode
{
    FOG_NONE = 0,
    FOG_EXP = 1,
    FOG_EXP2 = 2,
    FOG_LINEAR = 3,
};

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

    // --- Immediate drawing -------------------------------------------------------------------------
    // Quads have corners p0 (left-bottom), p1 (right-bottom), p2 (left-top), p3 (right-top), each
    // with a packed 0xAARRGGBB colour; the texture rectangle's v1 is the bottom of the picture.
    virtual void DrawQuadUV4(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                             const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                             float u0, float v0, float u1, float v1, float u2, float v2, float u3,
                             float v3) = 0;
    virtual void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                          const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                          float u1, float u2, float v1, float v2) = 0;
    // One line in the current colour, UV (0, 0) at a and (1, 1) at b.
    virtual void DrawLine(const math::Vector3& a, const math::Vector3& b) = 0;

    virtual void SetCompressAllTextures(bool on) {}

    // A right-handed look-at matrix into the WORLD transform (not the view), up (0, 1, 0).
    virtual void LookAt(const math::Vector3& eye, const math::Vector3& target) = 0;

    // --- Device life -----------------------------------------------------------------------------
    // Creates the device on the window, with a back buffer of width × height pixels.
    virtual void Init(Core::Window* window, int width, int height) {}
    // Frees every object of the device; the window is about to go.
    virtual void Release() = 0;

    // --- Shader programs (ShaderProgram.h) ------------------------------------------------------------
    // Frees the program's device objects; the current program becomes none when it was this one.
    virtual void DestroyShaderProgram(ShaderProgram* program) {}

    virtual void ReleaseCubeTexture(CubeTexture* texture) = 0;
    virtual void ReleaseVolumeTexture(VolumeTexture* texture) = 0;
    // Frees the device texture (forgetting it when bound); uploaded = false.
    virtual void ReleaseTexture(Texture* texture) = 0;
    // The texture is being destroyed: its device texture goes, and no record of the device (the
    // bound texture) points at it any more. Released already, it only drops the records.
    virtual void ForgetTexture(Texture* texture) { ReleaseTexture(texture); }
    virtual void ReleaseVertexBuffer(VertexBuffer* buffer) = 0;
    virtual void ReleaseIndexBuffer(VertexBufferIndexed* buffer) = 0;
    virtual void UpdateTextureRegion(Texture* texture, int level, int x, int y, int width, int height) {}
    // Copies the image's pixels again into the existing device texture.
    virtual void RefreshTexture(Texture* texture) = 0;
    // Level 0's pixels (bottom row first, rows packed) to write in; UnlockTexture sends them.
    virtual void LockTexture(Texture* texture, void** bits) = 0;
    virtual void UnlockTexture(Texture* texture) = 0;

    // Draws with the program from now on (null: the device's own drawing); a program that cannot be
    // made is skipped.
    virtual void SetShaderProgram(ShaderProgram* program) {}

    // --- Binding ------------------------------------------------------------------------------------
    virtual void BindCubeTexture(CubeTexture* texture, int stage, int mode) = 0;
    virtual void BindVolumeTexture(VolumeTexture* texture, int stage, int mode) = 0;
    // (Render targets: BindTarget comes here.)
    // Binds a texture at a stage with a bind mode (TextureBindMode); a stage-0 bind first unbinds
    // every stage. A texture never uploaded is logged ("Bind Error"), loaded and uploaded here.
    virtual void BindTexture(Texture* texture, int stage, int mode) = 0;
    // (Render targets: BindTargetSimple comes here.)
    // Stage 0, colour from the vertex, alpha = vertex alpha × texture alpha.
    virtual void BindTextureAsMask(Texture* texture) = 0;

    // --- Lights, retained buffers, immediate triangles ----------------------------------------------
    // An enabled light becomes the next light of this frame; BeginFrame turns them off again.
    virtual void AddLight(std::shared_ptr<SceneGraph::Light> light) = 0;
    // count 0 (or above the buffer's vertex count) draws all its vertices.
    virtual void DrawVertexBuffer(VertexBuffer* buffer, unsigned count) = 0;
    virtual void DrawVertexBufferIndexed(VertexBufferIndexed* buffer) = 0;
    // Depth test on (less or equal) and left on; a strip / fan of the array's triangles.
    virtual void DrawTriangleStripDepth(const VertexArray& vertices) = 0;
    virtual void DrawTriangleFanDepth(const VertexArray& vertices) = 0;
    virtual void DrawTriangle2UV(float x1, float y1, float x2, float y2, float x3, float y3, float u1,
                                 float v1, float u2, float v2, float u3, float v3, float s1, float t1,
                                 float s2, float t2, float s3, float t3) {}
    // One triangle in the current colour; nothing when its alpha is 0.
    virtual void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float u1,
                              float v1, float u2, float v2, float u3, float v3) {}
    // One triangle with a colour per corner, drawn whatever the alphas.
    virtual void DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3,
                                     float u1, float v1, float u2, float v2, float u3, float v3,
                                     uint32_t k1, uint32_t k2, uint32_t k3) {}
    // Replace the buffer's device buffer by one of count vertices (none for count ≤ 0).
    virtual void CreateVertexBuffer(VertexBuffer* buffer, int count) = 0;
    virtual void CreateIndexBuffer(VertexBufferIndexed* buffer, int count) = 0;

    // Makes the program's device objects (on the main thread; elsewhere at its first use).
    virtual void CreateShaderProgram(ShaderProgram* program) {}
    // Compiles the program's sources now where this thread can, false with the compiler's text;
    // true when it cannot compile here (the first use does).
    virtual bool CheckShaderProgram(ShaderProgramGLSL* program, std::string& error) { return true; }

    // --- Textures on the device ---------------------------------------------------------------------
    // Loaded from the texture's path; nothing when already uploaded or unsupported.
    virtual void UploadCubeTexture(CubeTexture* texture) = 0;
    virtual void UploadVolumeTexture(VolumeTexture* texture) = 0;
    // This device makes no separate alpha textures: a combined texture draws from its colour part.
    virtual void UploadAlphaTexture(const ImageBuffer& image, DeviceTexture*& handle, int& byteCount,
                                    bool linear, bool clamp) {}
    // Makes the device texture from the texture's image (pixels in the scratch area or the image's
    // own copy); nothing when it already has one.
    virtual void Upload(Texture* texture) = 0;
    // Copies the first count vertices (all for count ≤ 0 or too many) to the device buffer.
    virtual void UploadVertexBuffer(VertexBuffer* buffer, int count) = 0;
    virtual void UploadIndexBuffer(VertexBufferIndexed* buffer) = 0;

    virtual ShaderProgram* GetShaderProgram() { return nullptr; }
    // Constant registers of four floats: floatCount / 4 whole registers from reg on.
    virtual void SetPixelShaderConstants(int reg, const float* data, int floatCount) {}
    virtual void SetVertexShaderConstants(int reg, const float* data, int floatCount) {}

    // --- Transforms --------------------------------------------------------------------------------
    // A right-handed off-centre perspective projection; nearPlane / farPlane = the planes.
    virtual void SetPerspectiveOffCenter(float left, float right, float bottom, float top, float nearZ,
                                         float farZ) = 0;
    // Each works on the transform of the current matrix mode; outside modes 1 to 10 they do nothing.
    virtual void SetMatrixMode(int mode) = 0;
    virtual int GetMatrixMode() { return 0; }
    virtual void LoadIdentity() = 0;
    // The new transform is m × old (row vectors): m acts on vertices first.
    virtual void MultMatrix(const math::Matrix4& m) {}
    virtual void LoadMatrix(const math::Matrix4& m) = 0;
    // Texture modes replace the transform by a 2-D translation (third row) instead of multiplying.
    virtual void Translate(const math::Vector3& t) = 0;
    // Multiplies by the rotation about the axis, in every mode.
    virtual void Rotate(const math::Vector3& axis, float degrees) = 0;
    virtual void Scale(float x, float y, float z) = 0;
    // Texture modes keep the old 2-D translation and replace the rest by diag(s, s, s, s).
    virtual void ScaleUniform(float s) = 0;
    // World matrix i (vertex blending) = element i.
    virtual void SetWorldMatrices(const std::vector<math::Matrix4>& matrices) = 0;
    // Saves the current transform on the mode's stack; PopMatrix puts the top back (none: nothing).
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual int GetMatrixStackDepth(int mode) { return 0; }
    // Keeps world, view, projection and the viewport for UnprojectPoint.
    virtual void CaptureTransforms() = 0;
    virtual math::Matrix4 GetWorldMatrix() { return math::Matrix4(); }
    virtual math::Matrix4 GetViewProjMatrix() = 0;
    virtual math::Matrix4 GetWorldViewProjMatrix() { return math::Matrix4(); }
    virtual math::Matrix4 GetViewMatrix() { return math::Matrix4(); }
    virtual math::Matrix4 GetProjectionMatrix() { return math::Matrix4(); }
    // A point of the captured viewport (pixels, y from the top; z 0..1) back through the captured
    // transforms; (x, y) of the result.
    virtual FPoint UnprojectPoint(const math::Vector3& p) = 0;

    // On: stage 0 gets the bound texture back; off: no stage samples a texture.
    virtual void EnableTexturing(bool on) = 0;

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

    // --- Colour: the vertex colour of every quad the device draws ------------------------------------
    virtual void SetAlpha(int alpha) = 0;          // white with this alpha
    virtual void SetColor(const Color& colour) = 0;
    virtual Color GetColor() = 0;
    virtual void SetColorARGB(uint32_t argb) = 0;
    virtual uint32_t GetColorARGB() = 0;

    // --- Immediate vertices from memory
    virtual void DrawQuadVertices3UV(const void* fourVertices) = 0;   // Vertex3UV
    virtual void DrawQuadVertices2UV(const void* fourVertices) = 0;   // Vertex2UV
    virtual void DrawQuadVertices(const void* fourVertices) = 0;      // Vertex2D, strip order
    // count / 3 triangles of Vertex2D.
    virtual void DrawTriangleList(const void* vertices, unsigned count) = 0;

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
    // For test runs that read only some frames: while set, the frame's clears and draws that reach
    // the screen and its buffer swap are dropped (draws into targets still happen). The game runs
    // the whole frame, its drawing code included; the rasteriser does no work that nobody reads.
    virtual void SetScreenDrawsDropped(bool dropped) { (void)dropped; }
    // The only way to change the back-buffer size or switch between windowed and full screen.
    virtual void ResetDevice(bool windowed, int width, int height) = 0;
    virtual void SetDefaultStates() = 0;

    // --- Texture queries and registration
    virtual bool NeedsPow2Textures() = 0;
    // Writes the texture (uploaded first when needed) as a PNG file; 0 on success.
    virtual int SaveTextureToFile(Texture* texture, const std::string& path) = 0;
    // Dynamic textures: re-created after a reset.
    virtual void RegisterTexture(Texture* texture) = 0;
    virtual void UnregisterTexture(Texture* texture) = 0;
    virtual unsigned GetUsedTextureMemoryMB() = 0;
    // Map texture coordinates 0..1 onto the used part of the bound texture (padded textures).
    virtual void MapBoundTextureUV(FPoint& a, FPoint& b) {}
    virtual void MapBoundTextureUVRect(FRect& uv) {}
    virtual void MapBoundTextureUVRect2(FRect& xy, FRect& uv) = 0;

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

    // The bound 2-D texture while its bound mark is set, else null.
    virtual Texture* GetBoundTexture() = 0;
    // Marks a texture as the bound one without telling the device.
    virtual void SetBoundTexture(Texture* texture) = 0;

    // --- Clipping: rectangles in logical units through the world transform; nested ones intersect.
    virtual void PushClipRect(const IRect& r, bool left, bool top, bool right, bool bottom) = 0;
    virtual void PopClipRect() = 0;
    // --- Scissor: a rectangle of device pixels, y from the top of the surface (ScissorForLogicalRect
    // in Render/Scissor.h makes one from logical units). Clears ignore it.
    virtual void SetScissorRect(const IRect& devicePixels) {}
    virtual void DisableScissor() {}

    // --- Render targets and colour picking (Target.h) ------------------------------------------------
    // A target of width × height pixels (A8R8G8B8 with alpha, else X8R8G8B8), with a depth buffer
    // when asked; null (logged) when the device cannot make one of that size.
    virtual Target* CreateTarget(int width, int height, bool alpha, bool multisample, bool depth)
    {
        return nullptr;
    }
    // Forgets it as the bound target, deletes it and empties the caller's pointer.
    virtual void DestroyTarget(Target*& target);
    // Draws into the target from now on, cleared to the colour, with a 2-D projection of its size.
    virtual void BeginRenderToTarget(Target* target, Color clear) {}
    // Back to the back buffer, with the projection and viewport drawing had before.
    virtual void EndRenderToTarget() {}
    virtual void BindTarget(Target* target, int stage, int mode) {}
    // Stage 0 only, colour from the vertex.
    virtual void BindTargetSimple(Target* target) {}
    // The target's pixels into the texture's image (power-of-two size) and device texture; false
    // when anything fails, among them a device texture smaller than that image.
    virtual bool CopyTargetToTexture(Target* target, Texture* texture) { return false; }
    // Draws into a screen-sized picking target cleared to white; ReadPickPixel ends it and answers
    // the colour drawn at a point of the logical screen as 0x00RRGGBB (0xFFFFFF when nothing can
    // be read).
    virtual void BeginPicking() {}
    virtual unsigned ReadPickPixel(const IPoint& point) { return 0xFFFFFFu; }
    virtual bool IsPicking() { return false; }
    virtual Target* GetPickingTarget() { return nullptr; }
    // For Target: frees a target's device objects; removes a target deleted by its owner.
    virtual void ReleaseTargetObjects(Target* target) {}
    virtual void ForgetTarget(Target* target) {}

    // Stage 0 takes the current colour as its first argument instead of the vertex colour.
    virtual void UseColorAsTextureFactor() = 0;
    // mode: FogMode; kind 1 per vertex, else per pixel; the colour's alpha is ignored.
    virtual void SetFog(float start, float end, float density, int mode, int kind, Color colour) {}

    // --- Scene-graph buffers, material, skinning (3-D models)
    // Buffers for meshes (SceneGraph::MeshVertexFormat; 16- or 32-bit indices). This base makes
    // buffers that stay in memory and draw nothing.
    virtual std::shared_ptr<SceneGraph::MeshVertexBuffer> CreateMeshVertexBuffer(int format, int vertexSize, int count);
    virtual std::shared_ptr<SceneGraph::MeshIndexBuffer> CreateMeshIndexBuffer(bool wide, int count);
    // Primitive kinds 0 points, 1 lines, 2 line strip, 3 triangles, 4 triangle strip (any other
    // draws nothing); the count follows from the vertices in their order (meshPrimitiveCount).
    // This base only lets go of the buffer.
    virtual void DrawMeshBuffer(int primitive, std::shared_ptr<SceneGraph::MeshVertexBuffer> vertices) {}
    // The same kinds; the count follows from the indices. Lit by the added lights when lighting is
    // on; textured by stage 0.
    virtual void DrawMeshBufferIndexed(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                                       SceneGraph::MeshIndexBuffer* indices) {}
    // The material's colours for lighting; its texture (direct, else shared) is bound at stage 0.
    virtual void SetMaterial(const SceneGraph::Material& material) {}
    // Bones of the next format-2 draws: three rows (the first three columns of the bone matrix)
    // per bone, at most MAX_GPU_BONES.
    virtual void SetBoneRows(const float* rows, int boneCount) {}
    // The device's skinning program can blend a mesh of that many bones.
    virtual bool SupportsGpuSkinning(int boneCount) { return false; }
    static constexpr int MAX_GPU_BONES = 83;

    virtual void EnableVertexBlending(bool on) = 0;

    // (Render targets: CopyTargetToTexture comes here.)

    // --- Device settings and capabilities ----------------------------------------------------------
    virtual void SetMultisampleLevel(int level) {}
    virtual void SetVSync(bool on) {}
    virtual bool SupportsVertexShader(int major, int minor) { return false; }
    virtual bool SupportsPixelShader(int major, int minor) { return false; }
    virtual bool SupportsCubeTextures() { return false; }
    virtual bool SupportsVolumeTextures() { return false; }
    virtual int GetMaxSimultaneousTextures() { return 0; }
    // The largest texture side the device takes, in pixels; 0 when it does not say. Any thread.
    virtual int GetMaxTextureSize() { return 0; }

    // The first that exists of the bound texture, target, volume and cube texture is unbound.
    virtual void UnbindCurrentTexture() {}

    // Draw calls sent to the driver since BeginFrame (batched quads count once).
    virtual int GetDrawCallCount() { return 0; }

    // Main thread, before starting a thread that uploads textures: makes sure such a thread finds
    // what it needs to upload (see the OpenGL device's rule for worker threads).
    virtual void PrepareWorkerContext() {}
};

// The device everything draws through: the process's own OpenGL device (Render/ProcessDevice.h)
// once the program has built its objects in their order, null before that and after that device is
// gone. Tests may point it at another device for a while.
extern RenderDeviceInterface* device;

// Primitives of a mesh draw of kind primitive over count vertices (or indices): points count, lines
// count / 2, line strip count - 1, triangles count / 3, triangle strip count - 2; 0 for any other
// kind and when too few are given.
int meshPrimitiveCount(int primitive, int count);

// The application's screen settings that the device reads. The application sets them at
// start-up, before the window and the device are created.
void setLogicalScreenSize(int width, int height);   // default 1024 × 768
int logicalScreenWidth();
int logicalScreenHeight();
// When true, a full-screen mode of another aspect than the desktop's may be chosen.
void setIgnoreDesktopAspect(bool ignore);           // default false
bool ignoreDesktopAspect();

} // namespace Render
