#pragma once
// The render device over OpenGL 3.3 core. One context, made on the application's window and
// current on the main thread, holds everything; a window-mode switch keeps the context and all its
// objects, so ResetDevice only re-reads the back buffer and re-applies the default states.
//
// Threads. The main thread (the one that initialised the device) makes every call, except that
// worker threads (the resource loader, preload scripts, a loading transition) upload, refresh and
// release textures: 2-D, cube and volume textures, nothing else (buffers, programs and render
// targets are main-thread only). The rule for those worker uploads:
// - A worker thread uploads through a GL context of its own that shares objects with the main
//   one. The main thread makes such contexts ahead of time (PrepareWorkerContext; each needs a
//   hidden 1 × 1 window, which only the main thread may make); the application makes one before
//   it starts the loader thread, and once a worker has taken the spare one, the main thread makes
//   the next at the start of its next frame. A worker takes a free context at its first upload,
//   checks that it can really make objects there, and keeps it until the thread ends.
// - Every upload on a worker ends with glFinish, so a texture is complete before its handle can
//   reach the main thread. Textures a worker releases are deleted by the main thread at the start
//   of its next frame, so no name in use there is deleted or reused under it.
// - A worker that finds no working context uploads nothing and logs it once: the texture stays not
//   uploaded and the main thread uploads it at its first bind.
// - No worker ever waits for the main thread (it may hold the Lua lock meanwhile).
//
// What OpenGL does not do the way the original platform did is bridged here so that the pixels
// come out the same: clears stop at the viewport, viewports are given with y from the top, the
// 2-D projection needs no half-pixel shift, and clip depth is −1..1.
#include "Render/GL/DrawState.h"
#include "Render/GL/FrameCapture.h"
#include "Render/GL/MeshRenderer.h"
#include "Render/GL/PictureAtlas.h"
#include "Render/GL/ProgramCache.h"
#include "Render/ScreenLayout.h"
#include "Render/GL/TransformState.h"
#include "Render/RenderDeviceInterface.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Platform {
class GLContext;
class NativeWindow;
struct DisplayMode;
}

namespace Render {

class StreamBuffer;
class GLTexture;
class GLBuffer;

// A Vertex2D without its z: how a batch whose corners all have z = 0 goes to GL.
struct FlatVertex
{
    float x, y;
    uint32_t color;
    float u, v;
};
class FileTexture;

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

    // --- Immediate drawing
    void DrawQuadUV4(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                     const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u0,
                     float v0, float u1, float v1, float u2, float v2, float u3, float v3) override;
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                  const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1,
                  float u2, float v1, float v2) override;
    void DrawLine(const math::Vector3& a, const math::Vector3& b) override;
    void SetCompressAllTextures(bool on) override { compressAllTextures = on; }
    void LookAt(const math::Vector3& eye, const math::Vector3& target) override;

    // --- Device life
    void Init(Core::Window* window, int width, int height) override;
    // Init without the application's window object (tests, tools). False when no OpenGL 3.3
    // context could be made; the reason is logged.
    bool InitOnNativeWindow(Platform::NativeWindow& window, bool windowed, int width, int height);
    void Release() override;

    // --- Lights, retained buffers, immediate triangles
    void AddLight(std::shared_ptr<SceneGraph::Light> light) override;
    void DrawVertexBuffer(VertexBuffer* buffer, unsigned count) override;
    void DrawVertexBufferIndexed(VertexBufferIndexed* buffer) override;
    void DrawTriangleStripDepth(const VertexArray& vertices) override;
    void DrawTriangleFanDepth(const VertexArray& vertices) override;
    void DrawTriangle2UV(float x1, float y1, float x2, float y2, float x3, float y3, float u1, float v1,
                         float u2, float v2, float u3, float v3, float s1, float t1, float s2, float t2,
                         float s3, float t3) override;
    void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float u1, float v1,
                      float u2, float v2, float u3, float v3) override;
    void DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3, float u1,
                             float v1, float u2, float v2, float u3, float v3, uint32_t k1, uint32_t k2,
                             uint32_t k3) override;
    void CreateVertexBuffer(VertexBuffer* buffer, int count) override;
    void CreateIndexBuffer(VertexBufferIndexed* buffer, int count) override;

    // --- Textures on the device
    void UploadCubeTexture(CubeTexture* texture) override;
    void UploadVolumeTexture(VolumeTexture* texture) override;
    void Upload(Texture* texture) override;
    void UploadVertexBuffer(VertexBuffer* buffer, int count) override;
    void UploadIndexBuffer(VertexBufferIndexed* buffer) override;
    void ReleaseCubeTexture(CubeTexture* texture) override;
    void ReleaseVolumeTexture(VolumeTexture* texture) override;
    void ReleaseTexture(Texture* texture) override;
    void ReleaseVertexBuffer(VertexBuffer* buffer) override;
    void ReleaseIndexBuffer(VertexBufferIndexed* buffer) override;
    void RefreshTexture(Texture* texture) override;
    void LockTexture(Texture* texture, void** bits) override;
    void UnlockTexture(Texture* texture) override;

    // --- Binding
    void BindCubeTexture(CubeTexture* texture, int stage, int mode) override;
    void BindVolumeTexture(VolumeTexture* texture, int stage, int mode) override;
    void BindTexture(Texture* texture, int stage, int mode) override;
    void BindTextureAsMask(Texture* texture) override;
    void EnableTexturing(bool on) override;
    void UnbindCurrentTexture() override;
    Texture* GetBoundTexture() override;
    void SetBoundTexture(Texture* texture) override;

    // --- Texture queries and registration
    bool NeedsPow2Textures() override { return needsPow2Textures; }
    int SaveTextureToFile(Texture* texture, const std::string& path) override;
    void RegisterTexture(Texture* texture) override;
    void UnregisterTexture(Texture* texture) override;
    unsigned GetUsedTextureMemoryMB() override;
    void MapBoundTextureUV(FPoint& a, FPoint& b) override;
    void MapBoundTextureUVRect(FRect& uv) override;
    void MapBoundTextureUVRect2(FRect& xy, FRect& uv) override;

    // --- Transforms
    void SetPerspectiveOffCenter(float left, float right, float bottom, float top, float nearZ,
                                 float farZ) override;
    void SetMatrixMode(int mode) override;
    int GetMatrixMode() override;
    void LoadIdentity() override;
    void MultMatrix(const math::Matrix4& m) override;
    void LoadMatrix(const math::Matrix4& m) override;
    void Translate(const math::Vector3& t) override;
    void Rotate(const math::Vector3& axis, float degrees) override;
    void Scale(float x, float y, float z) override;
    void ScaleUniform(float s) override;
    void SetWorldMatrices(const std::vector<math::Matrix4>& matrices) override;
    void CaptureTransforms() override;
    FPoint UnprojectPoint(const math::Vector3& p) override;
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

    // --- Colour
    void SetAlpha(int alpha) override;
    void SetColor(const Color& colour) override;
    Color GetColor() override;
    void SetColorARGB(uint32_t argb) override;
    uint32_t GetColorARGB() override;

    // --- Immediate vertices from memory
    void DrawQuadVertices3UV(const void* fourVertices) override;
    void DrawQuadVertices2UV(const void* fourVertices) override;
    void DrawQuadVertices(const void* fourVertices) override;
    void DrawTriangleList(const void* vertices, unsigned count) override;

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
    void ClearDepth() override;
    void EndFrame() override;
    void Present() override;
    void SetScreenDrawsDropped(bool dropped) override { screenDrawsDropped = dropped; }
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

    // --- Clipping, texture factor, fog, vertex blending
    void PushClipRect(const IRect& r, bool left, bool top, bool right, bool bottom) override;
    void SetScissorRect(const IRect& devicePixels) override;
    void DisableScissor() override;
    void PopClipRect() override;
    void UseColorAsTextureFactor() override;
    void SetFog(float start, float end, float density, int mode, int kind, Color colour) override;
    void EnableVertexBlending(bool on) override;

    // --- Render targets and colour picking (RenderDeviceTargets.cpp)
    Target* CreateTarget(int width, int height, bool alpha, bool multisample, bool depth) override;
    void DestroyTarget(Target*& target) override;
    void BeginRenderToTarget(Target* target, Color clear) override;
    void EndRenderToTarget() override;
    void BindTarget(Target* target, int stage, int mode) override;
    void BindTargetSimple(Target* target) override;
    bool CopyTargetToTexture(Target* target, Texture* texture) override;
    void BeginPicking() override;
    unsigned ReadPickPixel(const IPoint& point) override;
    bool IsPicking() override { return picking; }
    Target* GetPickingTarget() override { return pickingTarget; }
    void ReleaseTargetObjects(Target* target) override;
    void ForgetTarget(Target* target) override;

    // --- Shader programs (RenderDeviceShaders.cpp)
    void CreateShaderProgram(ShaderProgram* program) override;
    bool CheckShaderProgram(ShaderProgramGLSL* program, std::string& error) override;
    void DestroyShaderProgram(ShaderProgram* program) override;
    void SetShaderProgram(ShaderProgram* program) override;
    ShaderProgram* GetShaderProgram() override;
    void SetPixelShaderConstants(int reg, const float* data, int floatCount) override;
    void SetVertexShaderConstants(int reg, const float* data, int floatCount) override;
    // --- Scene-graph buffers, material, skinning (RenderDeviceMeshes.cpp)
    std::shared_ptr<SceneGraph::MeshVertexBuffer> CreateMeshVertexBuffer(int format, int vertexSize, int count) override;
    std::shared_ptr<SceneGraph::MeshIndexBuffer> CreateMeshIndexBuffer(bool wide, int count) override;
    void DrawMeshBuffer(int primitive, std::shared_ptr<SceneGraph::MeshVertexBuffer> vertices) override;
    void DrawMeshBufferIndexed(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                               SceneGraph::MeshIndexBuffer* indices) override;
    void SetMaterial(const SceneGraph::Material& material) override;
    void SetBoneRows(const float* rows, int boneCount) override;
    bool SupportsGpuSkinning(int boneCount) override;
    // Off: SupportsGpuSkinning says no, so models loaded meanwhile skin on the CPU (comparisons,
    // benchmarks).
    void SetGpuSkinningAllowed(bool allowed) { gpuSkinningAllowed = allowed; }

    // --- Device settings and capabilities
    void SetMultisampleLevel(int level) override { multisampleLevel = level; }
    void SetVSync(bool on) override { vsync = on; }
    bool SupportsVertexShader(int major, int minor) override;
    bool SupportsPixelShader(int major, int minor) override;
    bool SupportsCubeTextures() override;
    bool SupportsVolumeTextures() override;
    int GetMaxSimultaneousTextures() override;
    int GetMaxTextureSize() override { return context ? maxTextureSize : 0; }
    int GetDrawCallCount() override { return drawCalls; }

    // --- OpenGL backend only
    enum ClearFlags { CLEAR_TARGET = 1, CLEAR_DEPTH = 2, CLEAR_STENCIL = 4 };
    // Clears the current viewport's area of the surface, like the original platform's clear:
    // colour as packed 0xAARRGGBB, depth, stencil. Depth and stencil are cleared whatever their
    // write masks are.
    void Clear(unsigned flags, uint32_t argb, float depth, int stencil);
    // Reads a rectangle of the back buffer (x, y from its bottom-left corner) as packed
    // 0xAARRGGBB pixels, bottom row first. For tests and screenshots; empty without a device.
    std::vector<uint32_t> ReadPixels(int x, int y, int width, int height);

    // A rectangle of a target's pixels (x, y from its bottom-left), as ReadPixels; for tests.
    std::vector<uint32_t> ReadTargetPixels(Target* target, int x, int y, int width, int height);
    // What a lost device would do to the targets, which GL never loses: every target loses its
    // objects (SimulateTargetLoss), then gets them back empty and marked lost (RestoreTargets).
    // For tests of the owners that redraw their targets.
    void SimulateTargetLoss();
    void RestoreTargets();
    bool IsRenderingToTarget() const { return renderingToTarget; }

    bool IsInitialised() const { return context != nullptr; }
    bool IsWindowed() const { return windowed; }
    bool IsInScene() const { return inScene; }
    // Samples for a multisampled surface from the requested level (0 = none); render targets use it.
    int MultisampleSamples() const;
    // The block-compressed format (a GL internal format) for compressed texture copies, 0 for none.
    unsigned CompressionFormat() const { return compressionFormat; }
    // The context, to make shared contexts for worker threads.
    Platform::GLContext* Context() const { return context.get(); }
    // Main thread: makes sure a worker context is free for the next worker thread that uploads.
    void PrepareWorkerContext() override;
    bool OnMainThread() const;

    // Sends the quads collected so far. Every change of what they are drawn with does it first;
    // callers outside the device need it only before reading pixels by other means.
    void FlushBatch();
    // Texture stage state as the shader programs see it (tests of the combiner presets).
    const StageState& GetStageState(int stage) const { return draw.stages[stage]; }
    // Sets a stage's combiner state directly, for states no bind mode makes (tests, tools).
    void SetStageState(int stage, const StageState& state);
    // Which programs draw: specialised ones (normal), the general one, or refused specialised ones.
    void SetProgramChoice(ProgramCache::Choice choice);
    // Specialised programs made so far.
    int GeneratedProgramCount() const { return programs ? programs->specialisedCount() : 0; }
    // Uniform values the programs have sent so far.
    int UniformUploadCount() const { return programs ? programs->uniformUploads() : 0; }
    // Every draw from now on is also appended to capture (null: none); for benchmarks.
    void SetFrameCapture(FrameCapture* capture) { frameCapture = capture; }
    // On (the default): consecutive draws under the same state are one GL draw, small static
    // pictures are drawn from the atlas's shared pages (so draws of different pictures join), a
    // state set again to the value it has (or set and set back before the next draw) changes
    // nothing, and retained quads join the waiting ones. Off: every draw goes to GL alone, from the
    // picture's own texture, and every state call is applied, as if each changed something. The pixels must be the same either way; the
    // read-back tests of the scenes compare the two.
    void SetDrawJoining(bool on);
    bool IsDrawJoining() const { return joinDraws; }

private:
    ScreenLayout layout() const;
    // Drawing internals (RenderDeviceDraw.cpp)
    void createDrawObjects();
    void releaseDrawObjects();
    // Program, uniforms; the world uniform is the identity for batched (pre-transformed) vertices.
    // whiteVertices: every vertex of the draw is white, so a modulation by its colour is left out.
    void prepareDraw(bool identityWorld, bool whiteVertices = false);
    // Appends quads of four corners each (format: 0 Vertex2D, 1 Vertex2UV, 2 Vertex3UV) to the
    // batch, drawing it whenever it is full.
    void submitQuads(const void* corners, int quads, int format);
    // Appends quads that fit in the batch.
    void appendQuads(const unsigned char* corners, int quads, int format, bool mapped);
    void flushBatch(bool worldInShader);
    // Draws the lines collected so far in one call.
    void flushLines();
    // Writes the batch's first count Vertex2D without their z.
    void flatten(int first, int count, FlatVertex* target) const;
    // waiting: the lines collected so far, drawn with the state they were collected under.
    void drawUnbatched(unsigned primitive, const void* vertices, int vertexCount, int format, bool waiting = false);
    // A strip or fan of the array's triangles, depth-tested (less or equal).
    void drawDepthTested(unsigned primitive, const VertexArray& array);
    // An indexed buffer's triangles joined to the waiting quads, from the copies of their last
    // uploads; false when they cannot be (then the GPU's buffers draw them alone).
    bool joinIndexed(const GLBuffer& vertices, const GLBuffer& indices, int count, int vertexCount);
    // Deletes a retained vertex or index buffer's device object and empties the handle.
    void releaseDeviceBuffer(DeviceBuffer*& buffer);
    // Quads of four corners from the bound vertex array, through the static quad index buffer.
    void drawQuadCorners(int quads, int firstVertex);
    void transformToWorld(unsigned char* vertices, int count, std::size_t stride) const;
    // Appends a draw's corners (of the given format) to the frame capture, if there is one.
    void captureDraw(const unsigned char* corners, int count, int format, bool quads, bool worldApplied);
    void captureTriangles(const Vertex2D* vertices, const uint16_t* indices, int count, unsigned primitive);
    bool worldIsAffine() const;
    // The waiting quads into the stream in the given format, the last quad first if lastFirst.
    void writeBatch(int quads, int format, bool lastFirst, unsigned char* target) const;
    // Whether the waiting batch may be drawn last quad first under a depth test that lets only the
    // first fragment drawn at a pixel through (the same pixels as in order); untouchedDepth: the
    // value to clear the depth to, which the batch's own depth is not.
    bool mayDrawLastFirst(int quads, bool worldInShader, float& untouchedDepth) const;
    void beginLastFirst(float untouchedDepth);
    void endLastFirst();
    // Batches of fewer quads are drawn in order.
    static constexpr int kLastFirstQuads = 64;
    // Whether the quads' fragments all come out with alpha 1 under the current stages.
    bool drawsOpaque(const unsigned char* corners, int count, std::size_t stride) const;
    // Whether stage 0 samples a picture whose every texel has alpha 1 (or samples nothing).
    bool samplesOpaquePicture() const;
    // Before anything that changes how the waiting batch would be drawn.
    void stateChanging() { if (batchQuadCount || !lineVertices.empty()) FlushBatch(); }
    // Before a change of the projection, view or texture transforms (world changes need no flush:
    // batched vertices carry it already).
    void transformChanging(bool worldOnly);
    // Makes a change of the current mode's transform. A projection or texture transform set again
    // to the value in force keeps the waiting quads; any other change draws them first, with the
    // transform they were given under.
    template <class Change>
    void changeTransform(Change change)
    {
        math::Matrix4* target = transforms.current();
        if (transforms.mode() == MATRIX_WORLD || !target || !joinDraws)
        {
            transformChanging(transforms.mode() == MATRIX_WORLD);
            change();
            return;
        }
        const math::Matrix4 before = *target;
        change();
        if (*target == before)
            return;
        const math::Matrix4 after = *target;
        *target = before;
        transformChanging(false);
        *target = after;
    }
    bool hasBoundTexture() const;
    // Brings the blend asked for to GL before a draw (always: even if the notes say it is there).
    void settleBlend(bool always = false);
    // Before a draw of anything but the waiting quads and lines: the page and blend they need.
    void prepareNewDraw() { leaveAtlas(); settleBlend(); }
    // Keeps the draw state's note of whether a fragment of alpha 0 changes the target.
    void noteAlphaZeroEffect();
    // Clears the window's depth now if the frame's clear is still waiting (drawing to the window).
    void settleDepthClear();
    // Puts the scissor test back as SetScissorRect / DisableScissor left it (clears switch it).
    void applyScissor();
    // The picture atlas (RenderDeviceAtlas.cpp). The picture's slot on a page, asked for once:
    // made at its first bind when the picture may go there.
    AtlasSlot atlasSlotFor(const Texture& texture, GLTexture& gl);
    bool mayJoinAtlas(const Texture& texture, const GLTexture& gl) const;
    // The picture's pixels as the sampler sees them, BGRA, bottom row first.
    std::vector<std::uint8_t> samplerPixels(const GLTexture& gl) const;
    // A stage-0 bind of a picture on the page stage 0 already samples, under the same combiner
    // and sampler: the waiting quads go on, only the mapping changes. False when it is no such bind.
    bool bindWithinAtlasPage(Texture* texture, int mode);
    // After a full stage-0 bind: stage 0 samples the picture's page, if it has one.
    void pointStageZeroAtAtlas(const Texture& texture);
    // Whether quads of this format with these corners may be drawn from the page; when the page
    // cannot serve them, stage 0 goes back to the picture's own texture first.
    bool atlasServes(const unsigned char* corners, int quads, int format);
    bool atlasCanServe(const unsigned char* corners, int quads, int format) const;
    // Stage 0 samples the picture's own texture again (every draw that does not map coordinates).
    void leaveAtlas();
    void mapIntoAtlas(unsigned char* corners, int count, std::size_t stride) const;
    // The texture's slot is given up (its texture is going or its pixels change).
    void releaseAtlasSlot(GLTexture& gl);
    // The slot's room given back to the atlas, with no quad waiting on it; a page it empties may go.
    void releaseFromAtlas(const AtlasSlot& slot);
    void noteAtlasBytes();
    // Textures (RenderDeviceTextures.cpp)
    void unbindAllStages();
    void setStageTexture(int stage, DeviceTexture* texture, int kind);
    void applySamplerState(int stage, int kind, bool mipLinear);
    GLTexture* makeTexture(unsigned target);
    void destroyTexture(DeviceTexture* texture);
    GLTexture* uploadTexture(Texture* texture);
    void refreshTexture(Texture* texture);
    bool uploadCompressed(Texture* texture, GLTexture* made);
    bool uploadPlain(Texture* texture, GLTexture* made);
    DeviceTexture* loadFileTexture(const std::string& path, bool cube);
    void uploadFileTexture(FileTexture& texture, bool cube);
    template <class T>
    void attachToStage(int stage, T* texture, int kind, int mode, int colourOp);
    template <class T>
    void bindFileTexture(T* texture, T*& boundOfKind, int stage, int mode, int kind);
    template <class T>
    void releaseAnyTexture(T* texture, T*& boundOfKind);
    // A texture still holding a handle its context took along is cleared so it uploads anew.
    void dropForgottenTexture(Texture* texture);
    // The context is going: texture handles still held by textures are emptied of their GL names.
    void forgetDeviceTextures();
    void applyViewport();
    void begin2D(float width, float height);
    void probeTextureCompression();
    void applySwapInterval();
    void limitFramesInFlight();
    // Worker threads (RenderDeviceThreads.cpp). beginUpload: false when this thread may not use GL
    // now (no device, or a worker without a working context); endUpload finishes a worker's work.
    bool beginUpload();
    void endUpload();
    void startFrameOnMainThread();
    void deleteTexturesReleasedByWorkers();
    void releaseWorkerContexts();
    void dropFrameFences();
    void createVertexLayout();
    void buildDisplayModes();
    // Render targets (RenderDeviceTargets.cpp)
    bool makeTargetObjects(Target& target, bool multisample, bool withTexture);
    void releaseAllTargets();
    int surfaceHeight() const;
    // Shader programs (RenderDeviceShaders.cpp)
    bool linkShaderProgram(ShaderProgramGLSL* program, std::string& error);
    void freeShaderProgram(ShaderProgramGLSL* program);
    void releaseShaderPrograms();
    void setConstants(std::vector<float>& file, int reg, const float* data, int floatCount);
    // Draws with the current content program (true), or leaves it to the device's own (false).
    bool useContentProgram();
    // Both mesh draws: the vertices in their order when there are no indices.
    void drawMesh(int primitive, SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices);
    void drawMeshWithContentProgram(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                                    SceneGraph::MeshIndexBuffer* indices);

    Core::Window* window = nullptr;
    Platform::NativeWindow* nativeWindow = nullptr;
    std::unique_ptr<Platform::GLContext> context;
    bool windowed = true;
    int deviceWidth = 0;
    int deviceHeight = 0;

    // The viewport in the original platform's terms: y from the top of the surface.
    IRect viewport;
    bool scissorOn = false;
    IRect scissorRect;
    float viewportMinZ = 0.0f;
    float viewportMaxZ = 1.0f;

    TransformState transforms;

    // Fixed-function state that the device's shader programs emulate.
    // The blend in GL (what waiting quads are drawn with) and the one asked for since, which
    // reaches GL with the next draw.
    int blendMode = BLEND_ALPHA;
    bool blendingOn = true;
    int blendWanted = BLEND_ALPHA;
    bool blendingWanted = true;
    bool depthTestOn = false;
    bool depthWrites = false;
    // The window's depth clear of this frame, waiting for the first draw that tests depth.
    bool depthClearPending = false;
    bool windowDepth = false;   // the window has a depth buffer
    IRect pendingDepthViewport;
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
    int maxTextureSize = 0; // GL_MAX_TEXTURE_SIZE, read once the context exists

    bool inScene = false;
    bool renderingToTarget = false;

    unsigned vertexArray = 0;

    // Fences of the frames presented and maybe not yet drawn by the driver, oldest first.
    static constexpr std::size_t kFramesInFlight = 2;
    std::deque<void*> frameFences;

    // Drawing: the state the shader programs emulate, the program, the streamed vertices.
    DrawState draw;
    uint32_t currentColour = 0xFFFFFFFFu;
    std::unique_ptr<ProgramCache> programs;
    std::unique_ptr<MeshRenderer> meshRenderer = std::make_unique<MeshRenderer>();
    bool gpuSkinningAllowed = true;
    FixedFunctionProgram* activeProgram = nullptr;   // the program for draw, when it is not dirty
    unsigned usedProgram = 0;                         // the GL program in use
    int enabledClipDistances = 0;
    std::unique_ptr<StreamBuffer> stream;
    unsigned formatArrays[4] = {0, 0, 0, 0};  // vertex arrays of the four vertex formats
    unsigned retainedArray = 0;              // vertex array of retained buffers
    unsigned samplers[5] = {0, 0, 0, 0, 0};  // point/linear × wrap/clamp, and linear with mips
    unsigned quadIndices = 0;                // the static index buffer every batch is drawn with
    std::vector<unsigned char> batch;        // quads' corners waiting to be drawn in one call
    int batchQuadCount = 0;
    std::vector<Vertex2D> listCorners;       // a triangle list's quads on their way to the batch
    std::vector<Vertex2D> listVertices;      // an indexed buffer's triangles as a list
    // Consecutive lines, two ends each, waiting to be drawn in one call (as given: the world
    // transform is the shader's, so a world change draws them first).
    std::vector<Vertex2D> lineVertices;
    int batchFormat = 0;
    bool batchFlat = true;                   // every corner's z is 0
    bool batchOpaque = false;                // every fragment of the batch has alpha 1
    bool batchWhite = false;                 // every corner of the batch is white
    bool programForWhite = false;            // activeProgram was chosen for white vertices
    int drawCalls = 0;
    FrameCapture* frameCapture = nullptr;
    bool joinDraws = true;                   // see SetDrawJoining

    // Textures and what is bound.
    Texture* boundTexture = nullptr;
    VolumeTexture* boundVolumeTexture = nullptr;
    CubeTexture* boundCubeTexture = nullptr;
    int stagesUsed = 0;
    int stageFilter[TEXTURE_STAGES] = {1, 1, 1, 1, 1, 1, 1, 1};
    int stageAddress[TEXTURE_STAGES] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Every texture object made on this context and their memory. The resource loader uploads on
    // its own shared context, so both are guarded.
    std::mutex textureListLock;
    std::set<GLTexture*> liveTextures;
    std::vector<unsigned> texturesToDelete;   // released on worker threads, deleted by the main one
    bool compressAllTextures = false;
    std::set<Texture*> dynamicTextures;
    long long textureBytes = 0;
    // Small static pictures on shared pages; the picture stage 0 draws from its page (its own
    // texture's name, 0 for none) and where it lies there.
    std::unique_ptr<PictureAtlas> atlas;
    long long atlasBytesCounted = 0;
    unsigned atlasOwnName = 0;
    AtlasSlot atlasStage;
    std::vector<AtlasSlot> atlasSlotsToRelease;   // of textures released on worker threads
    void countTextureBytes(long long delta);

    // Clipping: active plane count and the counts saved by each push.
    unsigned clipPlaneCount = 0;
    std::deque<unsigned> clipCountStack;

    // Captured transforms of UnprojectPoint.
    math::Matrix4 capturedWorld, capturedView, capturedProjection;
    IRect capturedViewport;
    float capturedMinZ = 0.0f, capturedMaxZ = 1.0f;
    std::vector<math::Matrix4> worldMatrices;   // vertex blending palette

    // Worker threads' contexts.
    std::thread::id mainThread;
    std::mutex workerLock;
    std::vector<std::shared_ptr<struct WorkerContextSlot>> workerSlots;
    bool workerContextsWanted = false;   // main thread only

    // Render targets: every one made (for re-creation), the one drawn into, the bound one.
    std::vector<Target*> targets;
    Target* currentTarget = nullptr;
    bool screenDrawsDropped = false;
    // A draw or clear now would reach only a screen that nobody reads this frame.
    bool dropsDraw() const { return screenDrawsDropped && !renderingToTarget; }
    Target* boundTarget = nullptr;
    Target* pickingTarget = nullptr;
    bool picking = false;
    // What drawing into a target replaces and its end puts back.
    IRect savedViewport;
    math::Matrix4 savedProjection;
    float savedNear = 0.0f, savedFar = 0.0f;

    // Content shader programs: those made on this context, the current one, the constant registers.
    std::set<ShaderProgramGLSL*> shaderPrograms;
    ShaderProgramGLSL* currentShader = nullptr;
    std::vector<float> vertexRegisters = std::vector<float>(256 * 4, 0.0f);
    std::vector<float> pixelRegisters = std::vector<float>(224 * 4, 0.0f);

    bool displayModesBuilt = false;
    int desktopWidth = 0;
    int desktopHeight = 0;
    std::vector<IRect> displayModes;   // (0, 0, width, height), one per size, sorted
};

} // namespace Render
