// The render device's picture atlas: small static pictures get a copy on a shared page at their
// first bind, and quads drawn with them sample the page, their coordinates mapped into the
// picture's rectangle there, so that a run of different pictures is one GL draw. Whatever the page
// cannot serve exactly (other stages, texture matrices, coordinates outside the picture that wrap
// or clamp, content programs, lines, retained buffers, meshes) is drawn from the picture's own
// texture, which every picture keeps. With draw joining off nothing is drawn from a page.
#include "Render/GL/RenderDeviceImpl.h"

#include "Render/GL/GLObjects.h"
#include "Render/GL/ProgramKey.h"
#include "Render/Texture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace Render {

namespace {

constexpr GLenum UPLOAD_UNIT = GL_TEXTURE15;
constexpr int ADDRESS_CLAMP = 1;

// Pictures up to this side join the pages. A page's copy comes on top of the picture's own texture
// (on a software driver both are in the process): a background or a large piece is drawn once a
// frame and gains nothing from joining, while its copy would fill pages for good.
constexpr int JOINED_SIDE = 256;

bool sameStage(const StageState& a, const StageState& b)
{
    return a.colorOp == b.colorOp && a.colorArg1 == b.colorArg1 && a.colorArg2 == b.colorArg2 &&
           a.alphaOp == b.alphaOp && a.alphaArg1 == b.alphaArg1 && a.alphaArg2 == b.alphaArg2 &&
           a.transformOn == b.transformOn && a.projected == b.projected && a.texture == b.texture &&
           a.textureKind == b.textureKind;
}

// One channel of a texel read back as BGRA, as a swizzle names it.
std::uint8_t swizzled(const std::uint8_t* bgra, int code)
{
    switch (code)
    {
    case GL_RED: return bgra[2];
    case GL_GREEN: return bgra[1];
    case GL_BLUE: return bgra[0];
    case GL_ALPHA: return bgra[3];
    case GL_ONE: return 255;
    default: return 0;
    }
}

// Vertex2D's texture coordinates, where every vertex format has them.
constexpr std::size_t UV_OFFSET = 16;

} // namespace

bool RenderDeviceImpl::mayJoinAtlas(const Texture& texture, const GLTexture& gl) const
{
    // Eight bits a channel, sampled as stored: the page holds the very values the sampler reads.
    const bool plainBytes = gl.type == GL_UNSIGNED_BYTE &&
                            (gl.format == GL_BGRA || gl.format == GL_BGR || gl.format == GL_RED);
    return atlas && joinDraws && OnMainThread() && gl.name && gl.target == GL_TEXTURE_2D && !gl.compressed &&
           !gl.changesAfterUpload && plainBytes && !texture.dynamic && texture.addressMode == ADDRESS_CLAMP &&
           gl.width <= JOINED_SIDE && gl.height <= JOINED_SIDE &&
           dynamicTextures.count(const_cast<Texture*>(&texture)) == 0;
}

AtlasSlot RenderDeviceImpl::atlasSlotFor(const Texture& texture, GLTexture& gl)
{
    if (gl.atlasAsked || !mayJoinAtlas(texture, gl))
        return gl.atlasSlot;
    gl.atlasAsked = true;
    const std::vector<std::uint8_t> pixels = samplerPixels(gl);
    gl.atlasSlot = atlas->place(gl.width, gl.height, pixels.data());
    noteAtlasBytes();
    return gl.atlasSlot;
}

std::vector<std::uint8_t> RenderDeviceImpl::samplerPixels(const GLTexture& gl) const
{
    std::vector<std::uint8_t> pixels(std::size_t(gl.width) * std::size_t(gl.height) * 4);
    glActiveTexture(UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, gl.name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        const std::uint8_t stored[4] = {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
        pixels[i] = swizzled(stored, gl.swizzle[2]);
        pixels[i + 1] = swizzled(stored, gl.swizzle[1]);
        pixels[i + 2] = swizzled(stored, gl.swizzle[0]);
        pixels[i + 3] = swizzled(stored, gl.swizzle[3]);
    }
    return pixels;
}

void RenderDeviceImpl::noteAtlasBytes()
{
    const long long now = atlas ? atlas->bytes() : 0;
    if (now == atlasBytesCounted)
        return;
    std::lock_guard<std::mutex> guard(textureListLock);
    countTextureBytes(now - atlasBytesCounted);
    atlasBytesCounted = now;
}

bool RenderDeviceImpl::bindWithinAtlasPage(Texture* texture, int mode)
{
    GLTexture* gl = dynamic_cast<GLTexture*>(texture->deviceTexture);
    if (!atlasOwnName || !gl || !context || boundTarget || stagesUsed != 1)
        return false;
    const AtlasSlot slot = atlasSlotFor(*texture, *gl);
    const StageState& now = draw.stages[0];
    if (!slot || slot.page != atlasStage.page || now.texture != slot.page || now.textureKind != STAGE_TEXTURE_2D)
        return false;
    if (stageFilter[0] != texture->filter || stageAddress[0] != texture->addressMode)
        return false;
    // The stage as the full bind would leave it.
    StageState next = now;
    next.colorOp = OP_DISABLE;
    next.transformOn = true;
    next.projected = (mode & BIND_PROJECTED) != 0;
    applyBindMode(next, mode, texture->colourOp);
    if (!sameStage(next, now))
        return false;
    UnbindCurrentTexture();
    texture->boundOnce = true;
    texture->bound = true;
    boundTexture = texture;
    atlasOwnName = gl->name;
    atlasStage = slot;
    return true;
}

void RenderDeviceImpl::pointStageZeroAtAtlas(const Texture& texture)
{
    GLTexture* gl = dynamic_cast<GLTexture*>(texture.deviceTexture);
    if (!gl || draw.stages[0].texture != gl->name || draw.stages[0].textureKind != STAGE_TEXTURE_2D)
        return;
    const AtlasSlot slot = atlasSlotFor(texture, *gl);
    if (!slot)
        return;
    draw.stages[0].texture = slot.page;
    glActiveTexture(GLenum(GL_TEXTURE0 + UNIT_2D));
    glBindTexture(GL_TEXTURE_2D, slot.page);
    atlasOwnName = gl->name;
    atlasStage = slot;
}

bool RenderDeviceImpl::atlasServes(const unsigned char* corners, int quads, int format)
{
    if (!atlasOwnName)
        return false;
    if (atlasCanServe(corners, quads, format))
        return true;
    leaveAtlas();
    return false;
}

bool RenderDeviceImpl::atlasCanServe(const unsigned char* corners, int quads, int format) const
{
    const StageState& stage = draw.stages[0];
    if (!joinDraws || currentShader || boundTarget || stagesUsed != 1 || draw.stages[1].colorOp != OP_DISABLE)
        return false;
    if (stage.texture != atlasStage.page || stage.textureKind != STAGE_TEXTURE_2D || stage.projected)
        return false;
    if (stage.transformOn && !(transforms.texture[0] == math::Matrix4::IDENTITY))
        return false;
    if (stageAddress[0] != ADDRESS_CLAMP)
        return false;
    // Outside 0..1 a picture's own texture clamps to its edge; the page would show its neighbours.
    const std::size_t stride = format == 0 ? sizeof(Vertex2D) : (format == 1 ? sizeof(Vertex2UV) : sizeof(Vertex3UV));
    for (int i = 0; i < quads * 4; ++i)
    {
        float uv[2];
        std::memcpy(uv, corners + std::size_t(i) * stride + UV_OFFSET, sizeof uv);
        if (!(uv[0] >= 0.0f && uv[0] <= 1.0f && uv[1] >= 0.0f && uv[1] <= 1.0f))
            return false;
    }
    return true;
}

void RenderDeviceImpl::leaveAtlas()
{
    if (!atlasOwnName)
        return;
    const unsigned own = atlasOwnName;
    atlasOwnName = 0;
    StageState& stage = draw.stages[0];
    if (stage.texture != atlasStage.page || stage.textureKind != STAGE_TEXTURE_2D)
        return;
    // The waiting quads were mapped onto the page: they are drawn from it.
    stateChanging();
    stage.texture = own;
    draw.dirty = true;
    glActiveTexture(GLenum(GL_TEXTURE0 + UNIT_2D));
    glBindTexture(GL_TEXTURE_2D, own);
}

void RenderDeviceImpl::mapIntoAtlas(unsigned char* corners, int count, std::size_t stride) const
{
    for (int i = 0; i < count; ++i)
    {
        float uv[2];
        unsigned char* at = corners + std::size_t(i) * stride + UV_OFFSET;
        std::memcpy(uv, at, sizeof uv);
        uv[0] = atlasStage.mapU(uv[0]);
        uv[1] = atlasStage.mapV(uv[1]);
        std::memcpy(at, uv, sizeof uv);
    }
}

void RenderDeviceImpl::releaseAtlasSlot(GLTexture& gl)
{
    gl.atlasAsked = true;
    if (!gl.atlasSlot)
        return;
    if (!OnMainThread())
    {
        std::lock_guard<std::mutex> guard(textureListLock);
        atlasSlotsToRelease.push_back(gl.atlasSlot);
        gl.atlasSlot = {};
        return;
    }
    // Quads mapped onto its room may be waiting; the room may be written again from now on.
    stateChanging();
    if (atlasOwnName == gl.name)
        leaveAtlas();
    releaseFromAtlas(gl.atlasSlot);
    gl.atlasSlot = {};
}

void RenderDeviceImpl::releaseFromAtlas(const AtlasSlot& slot)
{
    if (!atlas)
        return;
    const unsigned deleted = atlas->release(slot);
    noteAtlasBytes();
    if (!deleted)
        return;
    // The page is gone: a picture still drawn from it goes back to its own texture, and no stage
    // keeps its name (a texture made later may be given that name).
    if (atlasOwnName && atlasStage.page == deleted)
        leaveAtlas();
    atlasStage = {};
    for (StageState& stage : draw.stages)
        if (stage.texture == deleted)
        {
            stage.texture = 0;
            draw.dirty = true;
        }
}

} // namespace Render
