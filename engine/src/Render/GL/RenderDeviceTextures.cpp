// The render device's textures: upload from decoded images, binding to texture stages with the
// sampler and combiner presets, release, locks and saving as PNG; cube and volume textures.
#include "Render/BoundTextures.h"
#include "Render/GL/RenderDeviceImpl.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Resources/ScreenTextures.h"
#include "Render/Images/PngWriter.h"

#include "Core/Files/DiskPath.h"
#include "Core/Util/Log.h"
#include "Render/CubeTexture.h"
#include "Render/GL/DdsFile.h"
#include "Render/GL/DxtBlocks.h"
#include "Render/GL/FixedFunctionProgram.h"
#include "Render/GL/GLObjects.h"
#include "Render/Images/ImageFile.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Images/PixelType.h"
#include "Render/Target.h"
#include "Render/Texture.h"
#include "Render/VolumeTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <csetjmp>
#include <string>

namespace Render {

namespace {

// The last BindTexture call, for its skip test.
int lastBindStage = -1;
int lastBindMode = 0;

// Uploads go through a unit that no stage uses, so they never disturb what is bound for drawing.
constexpr GLenum UPLOAD_UNIT = GL_TEXTURE15;

// Result codes of SaveTextureToFile.
constexpr int SAVE_OK = 0;
constexpr int SAVE_FAILED = -1;

std::string glErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "GL error " + std::to_string(int(error));
    }
}

// Failures are written as the operation's context, " : " and the name of the code.
void reportDeviceError(const std::string& context, GLenum error)
{
    if (error != GL_NO_ERROR)
        logError(context + " : " + glErrorName(error));
}

void clearGLErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

// How plain pixels of a pixel type are handed to GL, and what the sampler sees of them.
struct PlainFormat
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
    int bytesPerPixel;
    GLint swizzle[4];
};

PlainFormat plainFormatOf(int pixelType, int bytesPerPixel, bool hasAlpha)
{
    const GLint keepAlpha = hasAlpha ? GL_ALPHA : GL_ONE;
    switch (pixelType)
    {
    case Pixel888: return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case Pixel4444:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case Pixel5551:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case Pixel565: return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case PixelGray8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case PixelAlpha: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
    default: break;
    }
    // The decoder's own layout: by its pixel size.
    switch (bytesPerPixel)
    {
    case 3: return plainFormatOf(Pixel888, 3, hasAlpha);
    case 2: return plainFormatOf(Pixel565, 2, hasAlpha);
    case 1: return plainFormatOf(PixelGray8, 1, hasAlpha);
    default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, {GL_RED, GL_GREEN, GL_BLUE, keepAlpha}};
    }
}

// Whether every texel of plain pixels reaches the sampler with alpha 1: alpha swizzled to one, or
// eight-bit BGRA whose every alpha byte is 255.
bool samplesOpaque(const PlainFormat& format, const std::uint8_t* data, std::size_t bytes)
{
    if (format.swizzle[3] == GL_ONE)
        return true;
    if (format.swizzle[3] != GL_ALPHA || format.format != GL_BGRA || format.type != GL_UNSIGNED_BYTE)
        return false;
    for (std::size_t i = 3; i < bytes; i += 4)
        if (data[i] != 255)
            return false;
    return true;
}

GLenum compressedFormatOf(std::uint32_t fourCC)
{
    switch (dxtBlockBytes(fourCC))
    {
    case 8: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    default: return fourCC == 0x33545844 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

// Bytes the image's pixels may be read from: its own copy, else the scratch area.
std::size_t availableImageBytes(const ImageBuffer& image)
{
    return image.pixels.empty() ? scratchSize() : image.pixels.size();
}

void setLevelRange(GLenum target, int maxLevel)
{
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, std::max(maxLevel, 0));
}

GLTexture* asGL(DeviceTexture* texture) { return dynamic_cast<GLTexture*>(texture); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Objects

GLTexture* RenderDeviceImpl::makeTexture(unsigned target)
{
    auto made = new GLTexture;
    made->target = target;
    glGenTextures(1, &made->name);
    glActiveTexture(UPLOAD_UNIT);
    glBindTexture(target, made->name);
    std::lock_guard<std::mutex> guard(textureListLock);
    liveTextures.insert(made);
    return made;
}

// Under textureListLock. The resource manager keeps the count the developer display shows.
void RenderDeviceImpl::countTextureBytes(long long delta)
{
    textureBytes += delta;
    Core::ResourceManagerImpl::instance().noteTextureMemory(delta);
}

void RenderDeviceImpl::destroyTexture(DeviceTexture* texture)
{
    if (!texture)
        return;
    if (GLTexture* gl = asGL(texture))
    {
        bool wasLive = false;
        {
            std::lock_guard<std::mutex> guard(textureListLock);
            wasLive = liveTextures.erase(gl) > 0;
            if (wasLive)
                countTextureBytes(-gl->byteSize);
        }
        if (wasLive && context && gl->name && !OnMainThread())
        {
            releaseAtlasSlot(*gl);
            // The main thread may have it on a stage or in its batch: it deletes it at its next frame.
            std::lock_guard<std::mutex> guard(textureListLock);
            texturesToDelete.push_back(gl->name);
        }
        else if (wasLive && context && gl->name)
        {
            releaseAtlasSlot(*gl);
            stateChanging();
            for (StageState& stage : draw.stages)
                if (stage.texture == gl->name)
                {
                    stage.texture = 0;
                    draw.dirty = true;
                }
            glDeleteTextures(1, &gl->name);
        }
    }
    delete texture;
}

void RenderDeviceImpl::forgetDeviceTextures()
{
    // The context takes its objects with it; handles still held elsewhere become empty shells
    // that their owners release as usual.
    std::lock_guard<std::mutex> guard(textureListLock);
    for (GLTexture* texture : liveTextures)
    {
        texture->name = 0;
        texture->atlasSlot = {};
    }
    liveTextures.clear();
    countTextureBytes(-textureBytes);
    atlasBytesCounted = 0;
    atlasSlotsToRelease.clear();
    atlasOwnName = 0;
    if (atlas)
        atlas->forget();
    for (StageState& stage : draw.stages)
        stage.texture = 0;
}

// ---------------------------------------------------------------------------------------------
// Upload

void RenderDeviceImpl::Upload(Texture* texture)
{
    if (texture)
        dropForgottenTexture(texture);
    if (!texture || texture->deviceTexture || !beginUpload())
        return;
    GLTexture* made = uploadTexture(texture);
    endUpload();
    // Only finished work is handed out (a worker's upload is seen by the main thread from here on).
    if (made)
    {
        texture->deviceTexture = made;
        texture->uploaded = true;
    }
}

GLTexture* RenderDeviceImpl::uploadTexture(Texture* texture)
{
    const ImageBuffer& image = texture->image;
    const bool blockCompressed = dxtBlockBytes(image.fourCC) != 0 && !texture->dynamic;
    const char* context3 = "RenderDeviceImpl::Upload, 3";
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384)
    {
        // Nothing to make: the texture stays without a device texture and draws as nothing.
        reportDeviceError(blockCompressed ? "RenderDeviceImpl::Upload, 2" : context3, GL_INVALID_VALUE);
        return nullptr;
    }

    clearGLErrors();
    GLTexture* made = makeTexture(GL_TEXTURE_2D);
    made->width = int(image.width);
    made->height = int(image.height);
    made->hasAlpha = image.hasAlpha;
    const bool ok = blockCompressed ? uploadCompressed(texture, made) : uploadPlain(texture, made);
    const GLenum error = glGetError();
    if (!ok || error != GL_NO_ERROR)
    {
        if (error != GL_NO_ERROR)
        {
            reportDeviceError(blockCompressed ? "RenderDeviceImpl::Upload, 2" : context3, error);
            if (error == GL_OUT_OF_MEMORY)
                logError("Out of video memory", "Used mem:" + std::to_string(GetUsedTextureMemoryMB()));
        }
        made->byteSize = 0;   // never counted
        destroyTexture(made);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(textureListLock);
        countTextureBytes(made->byteSize);
    }
    return made;
}

bool RenderDeviceImpl::uploadCompressed(Texture* texture, GLTexture* made)
{
    const ImageBuffer& image = texture->image;
    const int blockBytes = dxtBlockBytes(image.fourCC);
    const std::uint8_t* data = image.data();
    std::size_t available = std::min(availableImageBytes(image), std::size_t(std::max(image.dataSize, 0)));
    if (!data)
        return false;
    const int levels = image.mipCount > 0 ? image.mipCount : 1;
    made->compressed = compressionFormat != 0;
    std::vector<std::uint8_t> level;
    int filled = 0;
    std::size_t offset = 0;
    for (int k = 0; k < levels; ++k)
    {
        const int wk = std::max(1, int(image.width >> k));
        const int hk = std::max(1, int(image.height >> k));
        const std::size_t bytes = dxtLevelBytes(wk, hk, blockBytes);
        if (offset > available || available - offset < bytes)
            break;   // a level the data does not hold is left out
        level.assign(data + offset, data + offset + bytes);
        offset += bytes;
        if (made->compressed)
        {
            flipDxtLevel(level.data(), wk, hk, image.fourCC);
            glCompressedTexImage2D(GL_TEXTURE_2D, k, compressedFormatOf(image.fourCC), wk, hk, 0,
                                   GLsizei(bytes), level.data());
        }
        else
        {
            // No block-compressed textures on this driver: decode level 0, bottom row first.
            std::vector<std::uint8_t> pixels = decodeDxtLevel(level.data(), bytes, wk, hk, image.fourCC);
            const std::size_t rowBytes = std::size_t(wk) * 4;
            for (int row = 0; row < hk / 2; ++row)
                std::swap_ranges(pixels.begin() + std::ptrdiff_t(std::size_t(row) * rowBytes),
                                 pixels.begin() + std::ptrdiff_t(std::size_t(row + 1) * rowBytes),
                                 pixels.begin() + std::ptrdiff_t(std::size_t(hk - 1 - row) * rowBytes));
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, wk, hk, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
            made->byteSize += int(pixels.size());
            filled = 1;
            break;
        }
        made->byteSize += int(bytes);
        ++filled;
    }
    if (filled == 0)
    {
        logError("RenderDeviceImpl::Upload, 2", "The picture's data is shorter than its size: " + texture->id);
        return false;
    }
    made->format = GL_BGRA;
    made->type = GL_UNSIGNED_BYTE;
    made->bytesPerPixel = 4;
    setLevelRange(GL_TEXTURE_2D, filled - 1);
    return true;
}

bool RenderDeviceImpl::uploadPlain(Texture* texture, GLTexture* made)
{
    const ImageBuffer& image = texture->image;
    const PlainFormat format = plainFormatOf(image.pixelType, image.bytesPerPixel, image.hasAlpha);
    const std::size_t bytes = std::size_t(image.width) * image.height * std::size_t(format.bytesPerPixel);
    const std::uint8_t* data = image.data();
    if (!data || bytes > availableImageBytes(image) || image.isCompressed())
    {
        logError("RenderDeviceImpl::Upload, 3", "The picture has no pixels to upload: " + texture->id);
        return false;
    }
    made->format = format.format;
    made->type = format.type;
    made->bytesPerPixel = format.bytesPerPixel;
    made->byteSize = int(bytes);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows are bottom row first, as GL's first row is the bottom of a texture.
    GLint internalFormat = format.internalFormat;
    const bool wantsCompressedCopy = compressionFormat != 0 && !texture->dynamic &&
                                     (compressAllTextures || texture->compress);
    if (wantsCompressedCopy)
    {
        // The driver compresses while it uploads; a refusal keeps the plain texture.
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(compressionFormat), GLsizei(image.width),
                     GLsizei(image.height), 0, format.format, format.type, data);
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
        {
            made->compressed = true;
            made->byteSize = int(dxtLevelBytes(int(image.width), int(image.height), 16));
        }
        else
        {
            reportDeviceError("RenderDeviceImpl::Upload, 4", error);
        }
    }
    if (!made->compressed)
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, GLsizei(image.width), GLsizei(image.height), 0,
                     format.format, format.type, data);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
    std::copy(std::begin(format.swizzle), std::end(format.swizzle), std::begin(made->swizzle));
    made->opaque = !made->compressed && samplesOpaque(format, data, bytes);
    // Mip levels beyond the first are never sampled.
    setLevelRange(GL_TEXTURE_2D, 0);
    return true;
}

void RenderDeviceImpl::RefreshTexture(Texture* texture)
{
    if (!texture || !beginUpload())
        return;
    refreshTexture(texture);
    endUpload();
}

void RenderDeviceImpl::refreshTexture(Texture* texture)
{
    GLTexture* gl = asGL(texture->deviceTexture);
    const ImageBuffer& image = texture->image;
    if (!gl || !gl->name || gl->compressed || int(image.width) != gl->width || int(image.height) != gl->height)
        return;
    const std::size_t bytes = std::size_t(gl->width) * std::size_t(gl->height) * std::size_t(gl->bytesPerPixel);
    if (!image.data() || bytes > availableImageBytes(image))
        return;
    if (OnMainThread())
        stateChanging();
    gl->changesAfterUpload = true;
    gl->opaque = false;
    releaseAtlasSlot(*gl);
    glActiveTexture(UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, gl->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gl->width, gl->height, gl->format, gl->type, image.data());
}

void RenderDeviceImpl::LockTexture(Texture* texture, void** bits)
{
    if (!bits)
        return;
    *bits = nullptr;
    GLTexture* gl = texture ? asGL(texture->deviceTexture) : nullptr;
    if (!gl || !gl->name || gl->compressed)
        return;
    gl->lockedPixels.resize(std::size_t(gl->width) * std::size_t(gl->height) * std::size_t(gl->bytesPerPixel));
    *bits = gl->lockedPixels.data();
}

void RenderDeviceImpl::UnlockTexture(Texture* texture)
{
    GLTexture* gl = texture ? asGL(texture->deviceTexture) : nullptr;
    if (!gl || !gl->name || gl->lockedPixels.empty() || !beginUpload())
        return;
    if (OnMainThread())
        stateChanging();
    gl->changesAfterUpload = true;
    gl->opaque = false;
    releaseAtlasSlot(*gl);
    glActiveTexture(UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, gl->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gl->width, gl->height, gl->format, gl->type,
                    gl->lockedPixels.data());
    endUpload();
    gl->lockedPixels.clear();
    gl->lockedPixels.shrink_to_fit();
}

// ---------------------------------------------------------------------------------------------
// Release

// Any kind of texture: its device texture goes, and it stops being the bound one of its kind.
template <class T>
void RenderDeviceImpl::releaseAnyTexture(T* texture, T*& boundOfKind)
{
    if (!texture)
        return;
    destroyTexture(texture->deviceTexture);
    texture->deviceTexture = nullptr;
    if (boundOfKind == texture)
    {
        texture->bound = false;
        boundOfKind = nullptr;
    }
    texture->uploaded = false;
}

// The pictures outlive a device (a new window, a test's own device): their handles from the old
// context are empty, and a texture found holding one (or one of another kind of device) uploads
// again rather than drawing nothing. Its bound mark came from the old device too.
void RenderDeviceImpl::dropForgottenTexture(Texture* texture)
{
    if (!texture->deviceTexture)
        return;
    const GLTexture* gl = asGL(texture->deviceTexture);
    if (gl && gl->name != 0)
        return;
    releaseAnyTexture(texture, boundTexture);
    texture->bound = false;
}

void RenderDeviceImpl::ReleaseTexture(Texture* texture)
{
    releaseAnyTexture(texture, boundTexture);
}

void RenderDeviceImpl::ReleaseVolumeTexture(VolumeTexture* texture)
{
    releaseAnyTexture(texture, boundVolumeTexture);
}

void RenderDeviceImpl::ReleaseCubeTexture(CubeTexture* texture)
{
    releaseAnyTexture(texture, boundCubeTexture);
}

// ---------------------------------------------------------------------------------------------
// Binding

void RenderDeviceImpl::setStageTexture(int stage, DeviceTexture* texture, int kind)
{
    if (stage < 0 || stage >= TEXTURE_STAGES)
        return;
    GLTexture* gl = asGL(texture);
    StageState& state = draw.stages[size_t(stage)];
    if (stage == 0)
        atlasOwnName = 0;
    state.texture = gl ? gl->name : 0;
    state.textureKind = kind;
    draw.dirty = true;
    if (!context || !gl || !gl->name)
        return;
    const int unit = kind == STAGE_TEXTURE_3D ? UNIT_3D : (kind == STAGE_TEXTURE_CUBE ? UNIT_CUBE : UNIT_2D);
    glActiveTexture(GLenum(GL_TEXTURE0 + unit + stage));
    glBindTexture(gl->target, gl->name);
}

void RenderDeviceImpl::applySamplerState(int stage, int kind, bool mipLinear)
{
    if (!context || stage < 0 || stage >= TEXTURE_STAGES)
        return;
    const bool linear = stageFilter[stage] != 0;
    const bool clamp = stageAddress[stage] == 1;
    const int index = mipLinear ? 4 : (clamp ? 2 : 0) + (linear ? 1 : 0);
    const int unit = kind == STAGE_TEXTURE_3D ? UNIT_3D : (kind == STAGE_TEXTURE_CUBE ? UNIT_CUBE : UNIT_2D);
    glBindSampler(GLuint(unit + stage), samplers[index]);
}

bool RenderDeviceImpl::hasBoundTexture() const
{
    return boundTexture && boundTexture->bound;
}

void RenderDeviceImpl::unbindAllStages()
{
    for (int i = 0; i < stagesUsed && i < TEXTURE_STAGES; ++i)
    {
        StageState& stage = draw.stages[size_t(i)];
        stage.colorOp = OP_DISABLE;
        stage.texture = 0;
        stage.textureKind = STAGE_TEXTURE_NONE;
    }
    draw.dirty = true;
    stagesUsed = 0;
    UnbindCurrentTexture();
}

// What every bind of a texture of any kind to a stage ends with: its device texture and sampler on
// the stage, and the combiner preset of the bind mode (colourOp for the presets that use it).
template <class T>
void RenderDeviceImpl::attachToStage(int stage, T* texture, int kind, int mode, int colourOp)
{
    setStageTexture(stage, texture->deviceTexture, kind);
    stagesUsed = std::max(stagesUsed, stage + 1);
    stageFilter[stage] = texture->filter;
    stageAddress[stage] = texture->addressMode;
    // Cube maps are sampled with linear mips.
    applySamplerState(stage, kind, kind == STAGE_TEXTURE_CUBE);
    StageState& state = draw.stages[size_t(stage)];
    state.transformOn = true;
    state.projected = (mode & BIND_PROJECTED) != 0;
    applyBindMode(state, mode, colourOp);
    draw.dirty = true;
}

void RenderDeviceImpl::BindTexture(Texture* texture, int stage, int mode)
{
    if (!texture || stage < 0 || stage >= TEXTURE_STAGES)
        return;
    dropForgottenTexture(texture);
    // Every bind counts as a use, skipped and atlas binds too (the resource manager's pictures
    // that no screen draws go off the device).
    texture->boundOnce = true;
    // The mark alone is not proof: a picture shared with another device (a test's recording device,
    // an earlier window) can carry that device's mark. Only this device's own bound texture skips.
    if (texture->bound && texture == boundTexture && stage == lastBindStage && mode == lastBindMode)
        return;
    lastBindStage = stage;
    lastBindMode = mode;
    if (stage == 0 && bindWithinAtlasPage(texture, mode))
        return;
    stateChanging();
    if (stage == 0)
    {
        unbindAllStages();
        texture->boundOnce = true;
        texture->bound = true;
        boundTexture = texture;
    }
    if (!texture->deviceTexture && !texture->pictureMissing)
    {
        // A picture released because no screen drew it comes back without a word.
        if (!Core::ScreenTextures::instance().contains(texture))
            logError("Bind Error", "Upload has not called for texture #" + texture->id);
        texture->loadAndUpload();
    }
    // A texture that still has no device texture is sampled as transparent: it draws as nothing.
    attachToStage(stage, texture, STAGE_TEXTURE_2D, mode, texture->colourOp);
    if (stage == 0)
        pointStageZeroAtAtlas(*texture);
}

void RenderDeviceImpl::BindTextureAsMask(Texture* texture)
{
    if (!texture)
        return;
    dropForgottenTexture(texture);
    stateChanging();
    UnbindCurrentTexture();
    texture->boundOnce = true;
    texture->bound = true;
    boundTexture = texture;
    if (!texture->deviceTexture && !texture->pictureMissing)
    {
        // A picture released because no screen drew it comes back without a word.
        if (!Core::ScreenTextures::instance().contains(texture))
            logError("Bind Error", "Upload has not called for texture #" + texture->id);
        texture->loadAndUpload();
    }
    setStageTexture(0, texture->deviceTexture, STAGE_TEXTURE_2D);
    stageFilter[0] = texture->filter;
    applySamplerState(0, STAGE_TEXTURE_2D, false);
    StageState& state = draw.stages[0];
    state.colorArg1 = ARG_DIFFUSE;
    state.transformOn = true;
    state.projected = false;
    state.alphaOp = OP_MODULATE;
    draw.dirty = true;
}

// Volume and cube textures bind alike: kind is STAGE_TEXTURE_3D or STAGE_TEXTURE_CUBE, and at
// stage 0 the texture becomes boundOfKind.
template <class T>
void RenderDeviceImpl::bindFileTexture(T* texture, T*& boundOfKind, int stage, int mode, int kind)
{
    if (!texture || stage < 0 || stage >= TEXTURE_STAGES)
        return;
    const bool cube = kind == STAGE_TEXTURE_CUBE;
    stateChanging();
    if (stage == 0)
    {
        UnbindCurrentTexture();
        unbindAllStages();
        texture->boundOnce = true;
        texture->bound = true;
        boundOfKind = texture;
    }
    if (!texture->deviceTexture)
    {
        if (!(cube ? SupportsCubeTextures() : SupportsVolumeTextures()))
            return;
        logError("Bind Error", "Upload has not called for texture #" + texture->id);
        texture->Upload();
    }
    attachToStage(stage, texture, kind, mode, 1);
}

void RenderDeviceImpl::BindVolumeTexture(VolumeTexture* texture, int stage, int mode)
{
    bindFileTexture(texture, boundVolumeTexture, stage, mode, STAGE_TEXTURE_3D);
}

void RenderDeviceImpl::BindCubeTexture(CubeTexture* texture, int stage, int mode)
{
    bindFileTexture(texture, boundCubeTexture, stage, mode, STAGE_TEXTURE_CUBE);
}

void RenderDeviceImpl::EnableTexturing(bool on)
{
    stateChanging();
    for (int i = 0; i < stagesUsed && i < TEXTURE_STAGES; ++i)
    {
        draw.stages[size_t(i)].texture = 0;
        draw.stages[size_t(i)].textureKind = STAGE_TEXTURE_NONE;
    }
    draw.dirty = true;
    // A bound render target takes the bound texture's place.
    if (on)
    {
        stagesUsed = 1;
        if (boundTexture)
        {
            boundTexture->bound = true;
            setStageTexture(0, boundTexture->deviceTexture, STAGE_TEXTURE_2D);
        }
        else if (boundTarget)
        {
            boundTarget->bound = true;
            setStageTexture(0, boundTarget->texture, STAGE_TEXTURE_2D);
        }
    }
    else
    {
        stagesUsed = 0;
        if (boundTexture)
            boundTexture->bound = false;
        if (boundTarget)
            boundTarget->bound = false;
    }
}

void RenderDeviceImpl::UnbindCurrentTexture()
{
    // A bound render target comes second.
    if (!boundTexture && boundTarget)
    {
        boundTarget->bound = false;
        boundTarget = nullptr;
        return;
    }
    unbindCurrentTexture(boundTexture, boundVolumeTexture, boundCubeTexture);
}

Texture* RenderDeviceImpl::GetBoundTexture()
{
    return (boundTexture && boundTexture->bound) ? boundTexture : nullptr;
}

void RenderDeviceImpl::SetBoundTexture(Texture* texture)
{
    if (boundTexture)
        boundTexture->bound = false;
    boundTexture = texture;
    if (texture)
        texture->bound = true;
}

void RenderDeviceImpl::MapBoundTextureUV(FPoint& a, FPoint& b)
{
    if (boundTexture && boundTexture->hasUVScale())
    {
        boundTexture->scaleUV(a);
        boundTexture->scaleUV(b);
    }
}

void RenderDeviceImpl::MapBoundTextureUVRect(FRect& uv)
{
    if (!boundTexture || !boundTexture->hasUVScale())
        return;
    FPoint start(uv.xStart, uv.yStart), end(uv.xEnd, uv.yEnd);
    boundTexture->scaleUV(start);
    boundTexture->scaleUV(end);
    uv.xStart = start.x;
    uv.yStart = start.y;
    uv.xEnd = end.x;
    uv.yEnd = end.y;
}

void RenderDeviceImpl::MapBoundTextureUVRect2(FRect& xy, FRect& uv)
{
    if (boundTexture && boundTexture->hasUVScale())
        boundTexture->scaleUVRect(xy, uv);
}

// ---------------------------------------------------------------------------------------------
// Registration and memory

void RenderDeviceImpl::RegisterTexture(Texture* texture)
{
    if (texture)
        dynamicTextures.insert(texture);
}

void RenderDeviceImpl::UnregisterTexture(Texture* texture) { dynamicTextures.erase(texture); }

unsigned RenderDeviceImpl::GetUsedTextureMemoryMB()
{
    // GL does not tell free texture memory everywhere: the device counts what it made.
    std::lock_guard<std::mutex> guard(textureListLock);
    return unsigned(std::max<long long>(textureBytes, 0) >> 20);
}

// ---------------------------------------------------------------------------------------------
// Saving as PNG


int RenderDeviceImpl::SaveTextureToFile(Texture* texture, const std::string& path)
{
    if (!texture || !context)
        return SAVE_FAILED;
    if (!texture->deviceTexture)
        Upload(texture);
    GLTexture* gl = asGL(texture->deviceTexture);
    if (!gl || !gl->name || gl->width <= 0 || gl->height <= 0)
        return SAVE_FAILED;
    std::vector<std::uint8_t> pixels(std::size_t(gl->width) * std::size_t(gl->height) * 4);
    glActiveTexture(UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, gl->name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Read back as the sampler sees it: an opaque picture has alpha 255 whatever its bytes say.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    if (!gl->hasAlpha)
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
    if (!writePng(Core::resolveDiskPath(path), pixels, gl->width, gl->height, gl->hasAlpha))
    {
        logError("SaveTextureToFile", "The texture could not be saved to " + path);
        return SAVE_FAILED;
    }
    return SAVE_OK;
}

// ---------------------------------------------------------------------------------------------
// Cube and volume textures

DeviceTexture* RenderDeviceImpl::loadFileTexture(const std::string& path, bool cube)
{
    ImageFileData file;
    DdsSurfaces dds;
    std::string error;
    if (!file.openDisk(path) || !readDdsSurfaces(file.data(), file.size(), cube, dds, error))
    {
        logError("RenderDeviceImpl::Upload, 1", path + " : " + (error.empty() ? "the file cannot be read" : error));
        return nullptr;
    }
    clearGLErrors();
    GLTexture* made = makeTexture(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_3D);
    made->width = dds.width;
    made->height = dds.height;
    made->depth = dds.depth;
    made->hasAlpha = dds.hasAlpha;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, dds.hasAlpha ? GL_ALPHA : GL_ONE};
    // File rows are uploaded as stored: the platform's texture coordinates of these kinds start
    // at the top row, and GL's cube faces are laid out the same way.
    for (std::size_t i = 0; i < dds.surfaces.size(); ++i)
    {
        const std::vector<std::uint8_t>& surface = dds.surfaces[i];
        std::vector<std::uint8_t> pixels;
        const std::uint8_t* bgra = surface.data();
        if (dds.fourCC)
        {
            if (cube && compressionFormat)
            {
                glCompressedTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0,
                                       compressedFormatOf(dds.fourCC), dds.width, dds.height, 0,
                                       GLsizei(surface.size()), surface.data());
                made->byteSize += int(surface.size());
                continue;
            }
            // Slices one by one (volume), or a driver without block compression.
            const std::size_t slice = dxtLevelBytes(dds.width, dds.height, dxtBlockBytes(dds.fourCC));
            for (int z = 0; z < dds.depth; ++z)
            {
                std::vector<std::uint8_t> decoded = decodeDxtLevel(surface.data() + slice * std::size_t(z),
                                                                   slice, dds.width, dds.height, dds.fourCC);
                pixels.insert(pixels.end(), decoded.begin(), decoded.end());
            }
            bgra = pixels.data();
        }
        const std::size_t bytes = std::size_t(dds.width) * std::size_t(dds.height) * std::size_t(dds.depth) * 4;
        if (cube)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8, dds.width, dds.height, 0,
                         GL_BGRA, GL_UNSIGNED_BYTE, bgra);
        else
            glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, dds.width, dds.height, dds.depth, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, bgra);
        made->byteSize += int(bytes);
    }
    glTexParameteriv(made->target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    setLevelRange(made->target, 0);
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR)
    {
        reportDeviceError("RenderDeviceImpl::Upload, 1", glError);
        if (glError == GL_OUT_OF_MEMORY)
            logError("Out of video memory", "Used mem:" + std::to_string(GetUsedTextureMemoryMB()));
        made->byteSize = 0;   // never counted
        destroyTexture(made);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(textureListLock);
        countTextureBytes(made->byteSize);
    }
    return made;
}

void RenderDeviceImpl::UploadCubeTexture(CubeTexture* texture)
{
    if (texture && !texture->deviceTexture && SupportsCubeTextures())
        uploadFileTexture(*texture, true);
}

void RenderDeviceImpl::UploadVolumeTexture(VolumeTexture* texture)
{
    if (texture && !texture->deviceTexture && SupportsVolumeTextures())
        uploadFileTexture(*texture, false);
}

void RenderDeviceImpl::uploadFileTexture(FileTexture& texture, bool cube)
{
    if (!beginUpload())
        return;
    DeviceTexture* made = loadFileTexture(texture.path, cube);
    endUpload();
    texture.deviceTexture = made;
    texture.uploaded = made != nullptr;
}

} // namespace Render
