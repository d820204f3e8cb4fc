#include "Render/GL/RenderDeviceImpl.h"
#include "Render/ProcessDevice.h"

#include "Core/Util/Log.h"
#include "Platform/GLContext.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/FixedFunctionProgram.h"
#include "Render/GL/StreamBuffer.h"
#include "Render/VertexBufferIndexed.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Render {

namespace {

// The fixed-function pipeline of the original platform had at most eight lights (and eight
// texture stages, TEXTURE_STAGES); the emulation keeps those limits.
constexpr int MAX_LIGHTS = 8;

std::string glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool hasExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const GLubyte* extension = glGetStringi(GL_EXTENSIONS, GLuint(i));
        if (extension && std::strcmp(reinterpret_cast<const char*>(extension), name) == 0)
            return true;
    }
    return false;
}

// Whether the window's framebuffer (bound now) has a depth buffer.
bool hasWindowDepth()
{
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type != GL_NONE;
}

bool hasVersion33()
{
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major > 3 || (major == 3 && minor >= 3);
}

// Free texture memory in bytes where the driver tells it; 0 where it does not.
unsigned availableTextureMemory()
{
    constexpr GLenum CURRENT_AVAILABLE_VIDMEM_NVX = 0x9049;  // GL_NVX_gpu_memory_info, in KiB
    constexpr GLenum TEXTURE_FREE_MEMORY_ATI = 0x87FC;       // GL_ATI_meminfo, in KiB
    GLint values[4] = {0, 0, 0, 0};
    if (hasExtension("GL_NVX_gpu_memory_info"))
        glGetIntegerv(CURRENT_AVAILABLE_VIDMEM_NVX, values);
    else if (hasExtension("GL_ATI_meminfo"))
        glGetIntegerv(TEXTURE_FREE_MEMORY_ATI, values);
    return unsigned(std::max(values[0], 0)) * 1024u;
}

void setBlendFactors(int kind)
{
    switch (kind)
    {
    case BLEND_ALPHA: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case BLEND_MULTIPLY: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
    case BLEND_ADD: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case BLEND_REPLACE: glBlendFunc(GL_ONE, GL_ZERO); break;
    case BLEND_DARKEN: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR); break;
    default: break;
    }
}

} // namespace

RenderDeviceInterface* device = nullptr;

RenderDeviceInterface& processDevice()
{
    // Constructing it touches neither SDL nor OpenGL: it is made before the window exists.
    static RenderDeviceImpl theDevice;
    return theDevice;
}

RenderDeviceImpl::RenderDeviceImpl() = default;

RenderDeviceImpl::~RenderDeviceImpl()
{
    // The application releases the device with its window; a device that still has its context
    // here (a test, an early exit) frees it rather than leaking it.
    if (context)
        Release();
    // Whatever is torn down after the device finds no device rather than a destroyed one.
    if (device == this)
        device = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Device life

bool RenderDeviceImpl::InitOnNativeWindow(Platform::NativeWindow& native, bool windowedMode, int width,
                                          int height)
{
    if (context)
        Release();
    mainThread = std::this_thread::get_id();
    nativeWindow = &native;
    windowed = windowedMode;
    deviceWidth = width;
    deviceHeight = height;

    context = Platform::GLContext::create(native);
    if (!context)
    {
        logError("Render device", "The OpenGL 3.3 context could not be created: " +
                                      Platform::GLContext::lastError());
        nativeWindow = nullptr;
        return false;
    }
    if (!hasVersion33())
    {
        logError("Render device", "OpenGL 3.3 is not available: " + glText(GL_VERSION));
        context.reset();
        nativeWindow = nullptr;
        return false;
    }

    GLint largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    maxTextureSize = largestTexture;
    windowDepth = hasWindowDepth();
    probeTextureCompression();
    applySwapInterval();
    initialTextureMemory = availableTextureMemory();
    createVertexLayout();
    createDrawObjects();
    SetDefaultStates();
    // The process's device gives the shared quad buffer its room; a device of a test does not.
    if (device == this)
        initQuadBatchBuffer();
    SetFullViewport();
    return true;
}

void RenderDeviceImpl::Release()
{
    if (context)
    {
        releaseWorkerContexts();
        dropFrameFences();
        releaseAllTargets();
        releaseShaderPrograms();
        deleteTexturesReleasedByWorkers();
        releaseDrawObjects();
        meshRenderer->releaseObjects();
        forgetDeviceTextures();
        if (vertexArray)
            glDeleteVertexArrays(1, &vertexArray);
        vertexArray = 0;
        context.reset();
    }
    window = nullptr;
    nativeWindow = nullptr;
    inScene = false;
}

void RenderDeviceImpl::probeTextureCompression()
{
    // DXT5 keeps smooth alpha, which most of the pictures have; DXT3 is not worth a second format.
    compressionFormat = 0;
    if (hasExtension("GL_EXT_texture_compression_s3tc"))
    {
        compressionFormat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        Core::Log::instance().write("Select texture compression: D3DFMT_DXT5");
    }
}

void RenderDeviceImpl::applySwapInterval()
{
    // Presentation is immediate unless vertical sync was asked for.
    if (context)
        context->setSwapInterval(vsync ? 1 : 0);
}

void RenderDeviceImpl::createVertexLayout()
{
    // A core context draws nothing without a vertex array object. Drawing calls describe their
    // vertex formats on it: position (3 floats), packed colour and texture coordinates in stream 0,
    // a second and third set of texture coordinates in streams 1 and 2.
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    if (glGetError() != GL_NO_ERROR)
        showErrorBox("CreateVertexDeclaration() failed");
}

void RenderDeviceImpl::SetDefaultStates()
{
    if (!context)
        return;
    maxLights = MAX_LIGHTS;
    // Any size of texture works on OpenGL 3.3.
    const bool pow2Only = false;
    const bool conditionalNonPow2 = false;
    Core::Log::instance().write(std::string("Textures pow2: ") + (pow2Only ? "true" : "false") +
                                " conditional non-pow2: " + (conditionalNonPow2 ? "true" : "false"));
    needsPow2Textures = pow2Only && !conditionalNonPow2;

    SetCulling(false);
    EnableLighting(false);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    depthTestOn = false;
    depthWrites = false;
    glDepthFunc(GL_LEQUAL);   // the original platform's default comparison
    // Blending is set in GL whatever the device's notes say: a new context has its own defaults.
    stateChanging();
    glEnable(GL_BLEND);
    blendingOn = true;
    blendingWanted = true;
    SetAlphaTest(alphaTestReference);
    EnableFog(false);
    SetFog(0.0f, 1.0f, draw.fog.density, FOG_LINEAR, 0, Color(1, 47, 141, 0));
    blendMode = BLEND_ALPHA;
    blendWanted = BLEND_ALPHA;
    setBlendFactors(BLEND_ALPHA);
    noteAlphaZeroEffect();
}

void RenderDeviceImpl::LogDriverInfo()
{
    if (!context)
        return;
    Core::Log& log = Core::Log::instance();
    log.writePlain("GL Driver: " + glText(GL_VENDOR));
    log.writePlain("Description: " + glText(GL_RENDERER));
    log.writePlain("Version: " + glText(GL_VERSION));
}

// ---------------------------------------------------------------------------------------------
// Frames

bool RenderDeviceImpl::IsDeviceLost()
{
    // An OpenGL context is never lost on the platforms we run on.
    return false;
}

void RenderDeviceImpl::BeginFrame()
{
    if (context)
        startFrameOnMainThread();
    inScene = true;
    FlushBatch();
    drawCalls = 0;
    // The window's depth is cleared when a draw first tests it: a frame of 2-D alone never does.
    Clear(CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    if (!renderingToTarget)
    {
        depthClearPending = true;
        pendingDepthViewport = viewport;
        if (depthTestOn)
            settleDepthClear();
    }
    // Lights last one frame.
    lightsUsed = 0;
    meshRenderer->clearLights();
}

void RenderDeviceImpl::ClearAndPresent()
{
    Clear(CLEAR_TARGET | CLEAR_DEPTH, 0xFF000000u, 1.0f, 0);
    Present();
}

void RenderDeviceImpl::EnableDepth(bool on)
{
    if (!context)
        return;
    stateChanging();
    if (on)
        settleDepthClear();
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthTestOn = on;
    depthWrites = on;
    noteAlphaZeroEffect();
}

void RenderDeviceImpl::settleDepthClear()
{
    if (!depthClearPending || renderingToTarget || !context || dropsDraw())
        return;
    depthClearPending = false;
    const IRect& v = pendingDepthViewport;
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, deviceHeight - v.y - v.height, v.width, v.height);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    applyScissor();
    glDepthMask(writes);
}

void RenderDeviceImpl::noteAlphaZeroEffect()
{
    const bool leaves = blendingOn && !depthWrites && (blendMode == BLEND_ALPHA || blendMode == BLEND_ADD);
    if (draw.alphaZeroLeavesTarget == leaves)
        return;
    draw.alphaZeroLeavesTarget = leaves;
    draw.dirty = true;
}

void RenderDeviceImpl::EndFrame()
{
    FlushBatch();
    inScene = false;
}

void RenderDeviceImpl::Present()
{
    FlushBatch();
    if (!context || screenDrawsDropped)
        return;
    context->swapBuffers();
    limitFramesInFlight();
}

void RenderDeviceImpl::limitFramesInFlight()
{
    // A buffer swap throttles nothing on some drivers (offscreen, no vertical sync): without this
    // the driver queues frames without bound, memory grows and the loop stops answering. A fence
    // per frame; the frame two before this one must be done before the next one starts.
    frameFences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    while (frameFences.size() > kFramesInFlight)
    {
        GLsync oldest = static_cast<GLsync>(frameFences.front());
        frameFences.pop_front();
        // Bounded: a driver that never signals costs a second a frame, not a hang.
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(oldest);
    }
}

void RenderDeviceImpl::dropFrameFences()
{
    for (void* fence : frameFences)
        glDeleteSync(static_cast<GLsync>(fence));
    frameFences.clear();
}

void RenderDeviceImpl::ResetDevice(bool windowedMode, int width, int height)
{
    // Render targets and shader programs keep their objects: the context survives a mode switch,
    // the only caller (the context is never lost, so nothing else resets the device).
    if (!context)
        return;
    windowed = windowedMode;
    deviceWidth = width;
    deviceHeight = height;
    context->makeCurrent();
    GLint largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    maxTextureSize = largestTexture;
    probeTextureCompression();
    applySwapInterval();
    SetDefaultStates();
    transforms.world = math::Matrix4();
    transforms.projection = math::Matrix4();
    transforms.texture[0] = math::Matrix4();
    SetFullViewport();
}

void RenderDeviceImpl::Clear(unsigned flags, uint32_t argb, float depth, int stencil)
{
    FlushBatch();
    if (!context || viewport.width <= 0 || viewport.height <= 0 || dropsDraw())
        return;
    // The frame's own depth clear comes first where this one may cover part of it.
    if (flags & (CLEAR_DEPTH | CLEAR_STENCIL))
        settleDepthClear();
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET)
    {
        glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_DEPTH)
    {
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & CLEAR_STENCIL)
    {
        glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (!mask)
        return;
    // The original platform's clear covers the viewport only and ignores the write switches.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, surfaceHeight() - viewport.y - viewport.height, viewport.width, viewport.height);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    applyScissor();
    glDepthMask(depthWrites);
}

std::vector<uint32_t> RenderDeviceImpl::ReadPixels(int x, int y, int width, int height)
{
    std::vector<uint32_t> pixels;
    FlushBatch();
    if (!context || width <= 0 || height <= 0)
        return pixels;
    pixels.resize(size_t(width) * size_t(height));
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine; the packed type says
    // so on any machine.
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    return pixels;
}

// ---------------------------------------------------------------------------------------------
// Render states

void RenderDeviceImpl::SetCulling(bool on)
{
    if (!context)
        return;
    stateChanging();
    // Triangles that appear clockwise on screen are culled. Window coordinates of OpenGL have y up,
    // like the picture, so clockwise on screen is clockwise here.
    if (on)
    {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
    }
    else
    {
        glDisable(GL_CULL_FACE);
    }
}

void RenderDeviceImpl::SetBlendMode(int kind)
{
    blendWanted = kind;
    if (!context)
    {
        blendMode = kind;
        return;
    }
    // Joined, the blend reaches GL with the next draw: a blend set and set back before it, or set
    // again to the value in force (objects set their blend before each picture, mostly the one in
    // force), leaves the waiting quads to go on in the same draw.
    if (!joinDraws)
        settleBlend(true);
}

int RenderDeviceImpl::GetBlendMode() { return blendWanted; }

void RenderDeviceImpl::settleBlend(bool always)
{
    if (!context || (!always && blendWanted == blendMode && blendingWanted == blendingOn))
        return;
    // The waiting quads are drawn, and captured, with the blend they were given under.
    stateChanging();
    if (always || blendingWanted != blendingOn)
    {
        if (blendingWanted)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blendingOn = blendingWanted;
    }
    if (always || blendWanted != blendMode)
    {
        blendMode = blendWanted;
        setBlendFactors(blendMode);
    }
    noteAlphaZeroEffect();
}

void RenderDeviceImpl::EnableFog(bool on)
{
    if (draw.fog.enabled == on)
        return;
    stateChanging();
    fogEnabled = on;
    draw.fog.enabled = on;
    draw.dirty = true;
}
bool RenderDeviceImpl::IsFogEnabled() { return fogEnabled; }

void RenderDeviceImpl::EnableBlending(bool on)
{
    blendingWanted = on;
    if (context && !joinDraws)
        settleBlend(true);
}

void RenderDeviceImpl::EnableLighting(bool on)
{
    // Lights are not evaluated yet: the flag waits for the scene graph's lit meshes.
    lightingEnabled = on;
    draw.lighting = on;
}
bool RenderDeviceImpl::IsLightingEnabled() { return lightingEnabled; }

void RenderDeviceImpl::SetAlphaTest(int reference)
{
    // The shader programs discard fragments whose alpha is below reference / 255; 0 keeps all.
    alphaTestReference = reference;
    if (draw.alphaTestReference == reference)
        return;
    stateChanging();
    draw.alphaTestReference = reference;
    draw.dirty = true;
}

int RenderDeviceImpl::GetAlphaTest() { return alphaTestReference; }

// ---------------------------------------------------------------------------------------------
// Capabilities

bool RenderDeviceImpl::SupportsVertexShader(int major, int minor)
{
    // GLSL 3.30 does everything the shader models up to 3.0 did.
    return context && major <= 3;
}

bool RenderDeviceImpl::SupportsPixelShader(int major, int minor)
{
    return context && major <= 3;
}

bool RenderDeviceImpl::SupportsCubeTextures() { return context != nullptr; }
bool RenderDeviceImpl::SupportsVolumeTextures() { return context != nullptr; }

int RenderDeviceImpl::GetMaxSimultaneousTextures()
{
    if (!context)
        return 0;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    return std::min(int(units), TEXTURE_STAGES);
}

int RenderDeviceImpl::MultisampleSamples() const
{
    // Level L asks for L + 1 samples; the most the driver offers up to that is taken.
    if (multisampleLevel < 1 || multisampleLevel > 15 || !context)
        return 0;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(multisampleLevel + 1, int(maxSamples));
    return samples >= 2 ? samples : 0;
}

} // namespace Render
