/*
 * Drawing code runs against this device through the base interface, and a test then reads back
 * what it did. A changing call goes through record() into the recorded list, while queries are
 * answered from the private members (layout, viewport, transforms, render states, bound textures)
 * and leave no entry. List and state are independent: emptying one does not reset the other.
 * Interface operations without an override here run the base's body, so SetMaterial or
 * DrawMeshBufferIndexed leaves no trace and CreateTarget answers null. A subclass can add entries
 * through the protected helpers but cannot reach the private state.
 */
#pragma once
// A render device without OpenGL for tests of drawing logic: every operation that changes state or
// draws is appended to a list (name and arguments as text), and the queries answer from the state
// those operations left, as the real device would (transforms, screen layout, render states).
#include "Render/ScreenLayout.h"
#include "Render/GL/TransformState.h"
#include "Render/RenderDeviceInterface.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Render {

// Arguments are kept as text, so a test compares spellings and not values: an argument of one half
// matches "0.5" but not "0.50" or ".5".
struct RecordedCall
{
    std::string name;
    std::vector<std::string> args;   // numbers in the "C" locale's shortest form: "1", "0.5"

    // "Name(arg, arg)"
    std::string text() const;
};

// Implements the interface's pure virtual operations, so it can be pointed to by Render::device.
// Before the first call the member initialisers below decide the render states: alpha blending,
// fog and lighting off, opaque white, no texture bound.
class RecordingDevice : public RenderDeviceInterface
{
public:
    // A logical screen and a back buffer of the given sizes; windowed unless told otherwise.
    explicit RecordingDevice(int screenWidth = 800, int screenHeight = 600, int deviceWidth = 800,
                             int deviceHeight = 600, bool windowed = true);

    // Gives the live list, not a copy. A later recorded call may reallocate the vector, so
    // references and iterators into it must not be held across further drawing; callNames() and
    // callTexts() return vectors of their own that stay valid.
    const std::vector<RecordedCall>& calls() const { return recorded; }
    // Only the names / the full texts, in order.
    std::vector<std::string> callNames() const;
    std::vector<std::string> callTexts() const;
    // Empties the list and nothing else: transforms, colour, blend mode, bindings and clip counts
    // stay. A test can therefore set up a state, clear, run the code under test and find just that
    // code's calls, still drawn with the state set before.
    void clearCalls() { recorded.clear(); }

    // --- Viewport and projection
    void SetViewport(int x, int y, int width, int height) override;
    // Answers the stored rectangle without conversion, so whatever writes viewport must already
    // have turned logical units into back-buffer pixels with y from the top.
    IRect GetViewport() override { return viewport; }
    void ResetViewportToDevice() override;
    void SetOrthoProjection(float width, float height, float nearZ, float farZ) override;

    // --- Immediate drawing
    void DrawQuadUV4(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                     const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u0,
                     float v0, float u1, float v1, float u2, float v2, float u3, float v3) override;
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                  const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1,
                  float u2, float v1, float v2) override;
    void DrawLine(const math::Vector3& a, const math::Vector3& b) override;
    void SetCompressAllTextures(bool on) override;
    void LookAt(const math::Vector3& eye, const math::Vector3& target) override;

    // --- Lights, retained buffers, immediate triangles
    void AddLight(std::shared_ptr<SceneGraph::Light> light) override;
    void DrawVertexBuffer(VertexBuffer* buffer, unsigned count) override;
    void DrawVertexBufferIndexed(VertexBufferIndexed* buffer) override;
    // "DrawMeshBuffer(primitive, vertex count, primitive count)"
    void DrawMeshBuffer(int primitive, std::shared_ptr<SceneGraph::MeshVertexBuffer> vertices) override;
    void DrawTriangleStripDepth(const VertexArray& vertices) override;
    void DrawTriangleFanDepth(const VertexArray& vertices) override;
    void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float u1, float v1,
                      float u2, float v2, float u3, float v3) override;
    void DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3, float u1,
                             float v1, float u2, float v2, float u3, float v3, uint32_t k1, uint32_t k2,
                             uint32_t k3) override;
    void CreateVertexBuffer(VertexBuffer* buffer, int count) override;
    void CreateIndexBuffer(VertexBufferIndexed* buffer, int count) override;

    // --- Textures: uploads make empty handles, binds keep the marks as the real device does.
    void UploadCubeTexture(CubeTexture* texture) override;
    void UploadVolumeTexture(VolumeTexture* texture) override;
    void Upload(Texture* texture) override;
    void UploadVertexBuffer(VertexBuffer* buffer, int count) override;
    void UploadIndexBuffer(VertexBufferIndexed* buffer) override;
    void ReleaseCubeTexture(CubeTexture* texture) override;
    void ReleaseVolumeTexture(VolumeTexture* texture) override;
    void ReleaseTexture(Texture* texture) override;
    // As ReleaseTexture, but not recorded: a texture's end is no call its owner made.
    void ForgetTexture(Texture* texture) override;
    void ReleaseVertexBuffer(VertexBuffer* buffer) override;
    void ReleaseIndexBuffer(VertexBufferIndexed* buffer) override;
    void RefreshTexture(Texture* texture) override;
    void LockTexture(Texture* texture, void** bits) override;
    void UnlockTexture(Texture* texture) override;
    void BindCubeTexture(CubeTexture* texture, int stage, int mode) override;
    void BindVolumeTexture(VolumeTexture* texture, int stage, int mode) override;
    void BindTexture(Texture* texture, int stage, int mode) override;
    void BindTextureAsMask(Texture* texture) override;
    void EnableTexturing(bool on) override;
    void UnbindCurrentTexture() override;
    Texture* GetBoundTexture() override;
    void SetBoundTexture(Texture* texture) override;
    bool NeedsPow2Textures() override { return false; }
    int SaveTextureToFile(Texture* texture, const std::string& path) override;
    void RegisterTexture(Texture* texture) override;
    void UnregisterTexture(Texture* texture) override;
    // A constant, whatever was uploaded: code that reacts to memory use sees an empty device here.
    unsigned GetUsedTextureMemoryMB() override { return 0; }
    void MapBoundTextureUV(FPoint& a, FPoint& b) override;
    void MapBoundTextureUVRect(FRect& uv) override;
    void MapBoundTextureUVRect2(FRect& xy, FRect& uv) override;

    // --- Colour
    void SetAlpha(int alpha) override;
    void SetColor(const Color& colour) override;
    // Both colour getters read the same packed value, so they agree whichever setter ran last;
    // this one unpacks it into a Color.
    Color GetColor() override { return Color::fromARGB(currentColour); }
    void SetColorARGB(uint32_t argb) override;
    uint32_t GetColorARGB() override { return currentColour; }
    void DrawQuadVertices3UV(const void* fourVertices) override;
    void DrawQuadVertices2UV(const void* fourVertices) override;
    void DrawQuadVertices(const void* fourVertices) override;
    void DrawTriangleList(const void* vertices, unsigned count) override;

    // --- Clipping and the rest of the fixed-function state
    void PushClipRect(const IRect& r, bool left, bool top, bool right, bool bottom) override;
    void SetScissorRect(const IRect& devicePixels) override;
    void DisableScissor() override;
    void PopClipRect() override;
    void UseColorAsTextureFactor() override;
    void SetFog(float start, float end, float density, int mode, int kind, Color colour) override;
    void EnableVertexBlending(bool on) override;
    // Not part of the interface, so a test needs the RecordingDevice itself and cannot ask through
    // Render::device. It shows the effect of nested PushClipRect and PopClipRect calls as a
    // number.
    unsigned ClipPlaneCount() const { return clipPlaneCount; }

    // --- Device life
    void Init(Core::Window* window, int width, int height) override;
    void Release() override;

    // --- Transforms
    void SetMatrixMode(int mode) override;
    // The mode lives inside the transform state, beside the matrices it selects, so there is no
    // second copy to keep in step.
    int GetMatrixMode() override { return transforms.mode(); }
    void LoadIdentity() override;
    void MultMatrix(const math::Matrix4& m) override;
    void LoadMatrix(const math::Matrix4& m) override;
    void SetPerspectiveOffCenter(float left, float right, float bottom, float top, float nearZ,
                                 float farZ) override;
    void Rotate(const math::Vector3& axis, float degrees) override;
    void SetWorldMatrices(const std::vector<math::Matrix4>& matrices) override;
    // Adds the entry but saves no matrices, since UnprojectPoint below does not use any.
    void CaptureTransforms() override { record("CaptureTransforms"); }
    // Passes x and y through and drops z, independent of transforms and viewport: (3, 4, 0.5)
    // gives (3, 4). Tests can thus predict the point without working out an inverse projection.
    FPoint UnprojectPoint(const math::Vector3& p) override { return FPoint(p.x, p.y); }
    void Translate(const math::Vector3& t) override;
    void Scale(float x, float y, float z) override;
    void ScaleUniform(float s) override;
    void PushMatrix() override;
    void PopMatrix() override;
    // Looks at the stack of the mode passed in, which need not be the current matrix mode.
    int GetMatrixStackDepth(int mode) override { return transforms.depth(mode); }
    math::Matrix4 GetWorldMatrix() override { return transforms.world; }
    // The order matters because vertices are row vectors: p × view × projection applies the view
    // first. Swapping the factors would project before moving into view space.
    math::Matrix4 GetViewProjMatrix() override { return transforms.view * transforms.projection; }
    math::Matrix4 GetWorldViewProjMatrix() override;
    math::Matrix4 GetViewMatrix() override { return transforms.view; }
    math::Matrix4 GetProjectionMatrix() override { return transforms.projection; }

    // --- Render states
    void SetCulling(bool on) override;
    void SetBlendMode(int kind) override;
    int GetBlendMode() override { return blendMode; }
    void EnableFog(bool on) override;
    bool IsFogEnabled() override { return fogEnabled; }
    void EnableBlending(bool on) override;
    void EnableLighting(bool on) override;
    bool IsLightingEnabled() override { return lightingEnabled; }
    void SetAlphaTest(int reference) override;
    int GetAlphaTest() override { return alphaTestReference; }

    // --- The 2-D frame
    void Begin2D() override;
    void Begin2DViewport(int x, int y, int width, int height) override;
    void SetFullViewport() override;
    void End2D() override;

    // --- Frames
    bool IsDeviceLost() override { return false; }
    void BeginFrame() override;
    void ClearAndPresent() override;
    void EnableDepth(bool on) override;
    void ClearDepth() override;
    void EndFrame() override;
    void Present() override;
    void ResetDevice(bool windowed, int width, int height) override;
    void SetDefaultStates() override;

    void LogDriverInfo() override;

    // --- Logical screen and display
    bool IsScreenWiderThanDevice() override { return layout.isScreenWider(); }
    bool IsScreenNarrowerThanDevice() override { return layout.isScreenNarrower(); }
    FRect GetDeviceRectInLogical() override { return layout.deviceRectInLogical(); }
    FRect GetLogicalRectOnDevice() override { return layout.logicalRectOnDevice(); }
    // The screen sizes are in logical units and the device sizes in back-buffer pixels. They
    // coincide with the constructor's defaults (800 × 600 for both), so a mix-up of the two shows
    // only in a test that gives different sizes.
    int GetScreenWidth() override { return layout.screenWidth; }
    int GetScreenHeight() override { return layout.screenHeight; }
    int GetDeviceWidth() override { return layout.deviceWidth; }
    int GetDeviceHeight() override { return layout.deviceHeight; }

    // --- Device settings
    void SetMultisampleLevel(int level) override;
    void SetVSync(bool on) override;

protected:
    // For the operations that later families add: appends one call.
    void record(const char* name, std::initializer_list<std::string> args = {});
    // The overload is picked by the static type, so pass exact types. A double such as 0.5 is
    // ambiguous and does not compile, while 0.5f does; a string literal or other raw pointer would
    // convert to bool and pick that overload.
    static std::string arg(int value);
    static std::string arg(unsigned value);
    static std::string arg(float value);
    static std::string arg(bool value);
    static std::string arg(const math::Matrix4& m);   // 16 numbers, row by row
    static std::string arg(const math::Vector3& v);   // "x y z"
    // Colours need their own function because uint32_t and unsigned are normally the same type, so
    // arg() would write them in decimal. 0x80FF0000, red with alpha 128, stays readable as its
    // four bytes.
    static std::string hex(uint32_t value);           // "0xAARRGGBB"
    static std::string textureName(const Texture* texture);

private:
    void begin2D(float width, float height);

    // In call order, oldest first; it grows until clearCalls().
    std::vector<RecordedCall> recorded;
    ScreenLayout layout;
    // In the form GetViewport reports, not the logical units SetViewport takes.
    IRect viewport;
    // Holds the current matrix mode, the stacks per mode and the world, view and projection
    // matrices that the getters copy out.
    TransformState transforms;
    int blendMode = BLEND_ALPHA;
    // Reference 1 means the test is on and drops just fully transparent pixels: alpha 0 is below
    // 1/255, alpha 1 passes. Reference 0 would turn the test off.
    int alphaTestReference = 1;
    bool fogEnabled = false;
    bool lightingEnabled = false;
    // Packed 0xAARRGGBB; the start value is opaque white, which leaves a texture's colours
    // unchanged when multiplied.
    uint32_t currentColour = 0xFFFFFFFFu;
    unsigned clipPlaneCount = 0;
    // A push chooses its sides by four flags, so levels can differ in their number of planes and a
    // pop cannot subtract a fixed amount; the counts per level are kept here.
    std::vector<unsigned> clipCountStack;
    // The three bound pointers are borrowed and do not keep a texture alive. A 2-D texture being
    // destroyed has to be dropped from here through ForgetTexture, or GetBoundTexture would hand
    // out a dangling pointer.
    Texture* boundTexture = nullptr;
    VolumeTexture* boundVolumeTexture = nullptr;
    CubeTexture* boundCubeTexture = nullptr;
    // Stages count from 0, so -1 means no bind yet. lastBindMode cannot tell that by itself,
    // because its start value 0 is also BIND_DEFAULT; read the two together.
    int lastBindStage = -1;
    int lastBindMode = 0;
};

} // namespace Render
