// The render device's render targets and colour picking, as framebuffer objects.
//
// GL's framebuffer rows start at the bottom, like the engine's pictures and its 2-D coordinates, so
// a target is drawn into with the usual projection (no upside-down flip) and its texture, drawn with
// v = 0 at the bottom, shows upright. A multisampled target draws into multisampled buffers that are
// resolved into its texture when drawing ends.
#include "Render/GL/RenderDeviceImpl.h"

#include "Core/Util/Log.h"
#include "Render/GL/GLObjects.h"
#include "Render/Target.h"
#include "Render/Texture.h"
#include "Render/GL/ProgramKey.h"
#include "math/MathUtils.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Render {

namespace {

// A framebuffer (with the renderbuffer it draws into, when it is not a texture), or a depth
// renderbuffer; resolve is the framebuffer of the texture that a multisampled surface is resolved
// into.
class GLSurface : public DeviceSurface
{
public:
    // Stays 0 in a depth surface, which has only a renderbuffer.
    unsigned framebuffer = 0;
    unsigned renderbuffer = 0;
    // Stays 0 when the surface is not multisampled, and readableFramebuffer then falls back to
    // framebuffer.
    unsigned resolve = 0;
};

// Gives null for a null surface too, so callers may pass a target's surface without testing it
// first.
GLSurface* surfaceOf(DeviceSurface* surface) { return dynamic_cast<GLSurface*>(surface); }

// The framebuffer that holds the target's finished pixels.
unsigned readableFramebuffer(const Target& target)
{
    // glReadPixels cannot read a multisampled framebuffer, hence the resolve one. That one holds
    // new pixels only after the blit in EndRenderToTarget. A result of 0 means that the target has
    // no surface.
    const GLSurface* surface = surfaceOf(target.surface);
    if (!surface)
        return 0;
    return surface->resolve ? surface->resolve : surface->framebuffer;
}

// Leaves the framebuffer bound, so the caller must bind what it needs afterwards.
bool framebufferComplete(unsigned framebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Leaves the new renderbuffer bound. With samples at 0 it makes plain storage. Colour and depth
// attached to one framebuffer need the same sample count, or it is incomplete.
unsigned makeRenderbuffer(GLenum format, int samples, int width, int height)
{
    unsigned name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return name;
}

// Deletes the GL names only. The object and its now stale numbers remain, so ReleaseTargetObjects
// deletes it right afterwards.
void deleteSurface(GLSurface* surface)
{
    if (!surface)
        return;
    if (surface->framebuffer)
        glDeleteFramebuffers(1, &surface->framebuffer);
    if (surface->resolve)
        glDeleteFramebuffers(1, &surface->resolve);
    if (surface->renderbuffer)
        glDeleteRenderbuffers(1, &surface->renderbuffer);
}

} // namespace

// The height of what is being drawn into. applyScissor uses it to turn a rectangle counted from
// the top into GL's rows from the bottom: with height 600, y 10 and a rectangle height of 50, the
// GL row is 540.
int RenderDeviceImpl::surfaceHeight() const
{
    return (renderingToTarget && currentTarget) ? currentTarget->allocHeight : deviceHeight;
}

// ---------------------------------------------------------------------------------------------
// Making and releasing

bool RenderDeviceImpl::makeTargetObjects(Target& target, bool multisample, bool withTexture)
{
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // A target can need both a texture and renderbuffers of its size, so the smaller limit counts.
    const int largest = std::min(maxTexture, maxRenderbuffer);
    // This test comes before anything is made, so a refusal leaves nothing to release.
    if (target.allocWidth <= 0 || target.allocHeight <= 0 || target.allocWidth > largest ||
        target.allocHeight > largest)
    {
        logError("CreateTarget", "A render target of " + std::to_string(target.width) + " x " +
                                     std::to_string(target.height) + " is refused: the device allows " +
                                     std::to_string(largest) + " x " + std::to_string(largest) + " at most");
        return false;
    }
    FlushBatch();
    const int w = target.allocWidth, h = target.allocHeight;
    const int samples = multisample ? MultisampleSamples() : 0;
    auto surface = new GLSurface;
    glGenFramebuffers(1, &surface->framebuffer);
    if (withTexture)
    {
        // The glTexImage2D and parameter calls below act on the bound texture, so no other texture
        // may be bound between them.
        GLTexture* made = makeTexture(GL_TEXTURE_2D);
        made->width = w;
        made->height = h;
        made->hasAlpha = target.hasAlpha;
        made->format = GL_BGRA;
        made->type = GL_UNSIGNED_INT_8_8_8_8_REV;
        made->bytesPerPixel = 4;
        made->byteSize = w * h * 4;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // Without alpha the texture reads as opaque, whatever the drawing left in its alpha
        // channel.
        const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, target.hasAlpha ? GL_ALPHA : GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // Only level 0 has storage. Limiting the range to it keeps the texture complete even under
        // a mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        {
            std::lock_guard<std::mutex> guard(textureListLock);
            countTextureBytes(made->byteSize);
        }
        // Handed to the target now, so that ReleaseTargetObjects frees it if a later step fails.
        target.texture = made;
        if (samples > 0)
        {
            // Drawing goes to this multisampled buffer, and the texture is attached to the resolve
            // framebuffer instead.
            surface->renderbuffer = makeRenderbuffer(GL_RGBA8, samples, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->renderbuffer);
            glGenFramebuffers(1, &surface->resolve);
            glBindFramebuffer(GL_FRAMEBUFFER, surface->resolve);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->name, 0);
            // Only the resolve framebuffer is tested here, and its failure falls back to drawing
            // without multisampling. If the drawing framebuffer fails the test at the end, the
            // whole target is refused.
            if (!framebufferComplete(surface->resolve))
                multisample = false;
        }
        if (samples == 0 || !multisample)
        {
            // No multisampling, or it failed: draw straight into the texture.
            if (surface->renderbuffer)
                glDeleteRenderbuffers(1, &surface->renderbuffer);
            if (surface->resolve)
                glDeleteFramebuffers(1, &surface->resolve);
            // Zeroed because the names may just have been deleted: deleteSurface and
            // readableFramebuffer take a number other than 0 for a live object.
            surface->renderbuffer = 0;
            surface->resolve = 0;
            multisample = false;
            glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->name, 0);
        }
    }
    else
    {
        // The picking surface: plain pixels that are only read back.
        multisample = false;
        surface->renderbuffer = makeRenderbuffer(GL_RGBA8, 0, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->renderbuffer);
    }
    target.surface = surface;
    target.multisampled = multisample;
    // A surface without a texture, as used for picking, gets a depth buffer whatever hasDepth
    // says.
    if (target.hasDepth || !withTexture)
    {
        auto depth = new GLSurface;
        // After the fallback above, multisample is false while samples may still be 4, so the flag
        // decides. The depth buffer has to match the colour buffer's sample count.
        depth->renderbuffer = makeRenderbuffer(GL_DEPTH_COMPONENT16, multisample ? samples : 0, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
        target.depthSurface = depth;
    }
    const bool complete = framebufferComplete(surface->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
    {
        logError("CreateTarget", "The framebuffer of a " + std::to_string(w) + " x " + std::to_string(h) +
                                     " render target is incomplete");
        // Frees the texture, the surface and the depth surface together, so the target goes back
        // to the caller empty.
        ReleaseTargetObjects(&target);
        return false;
    }
    return true;
}

// Returns null without a context or when the objects cannot be made. The device keeps the target
// in its list, and DestroyTarget deletes it.
Target* RenderDeviceImpl::CreateTarget(int width, int height, bool alpha, bool multisample, bool depth)
{
    if (!context)
        return nullptr;
    auto target = new Target(width, height);
    target->owner = this;
    target->hasAlpha = alpha;
    target->hasDepth = depth;
    // The device setting wins: with multisampling off, a request for it is ignored.
    if (multisampleLevel == 0)
        multisample = false;
    if (!makeTargetObjects(*target, multisample, true))
    {
        delete target;
        return nullptr;
    }
    targets.push_back(target);
    return target;
}

// Empties the target but keeps its size and flags, from which RestoreTargets can make it again.
// The pointers are cleared, so a second call finds nothing to do.
void RenderDeviceImpl::ReleaseTargetObjects(Target* target)
{
    if (!target)
        return;
    // The GL names can be deleted only while there is a context; the objects that hold them are
    // deleted below in either case.
    if (context && (target->surface || target->depthSurface))
    {
        FlushBatch();
        deleteSurface(surfaceOf(target->surface));
        deleteSurface(surfaceOf(target->depthSurface));
    }
    delete target->surface;
    delete target->depthSurface;
    target->surface = nullptr;
    target->depthSurface = nullptr;
    if (target->texture)
    {
        destroyTexture(target->texture);
        target->texture = nullptr;
    }
}

// Drops the device's pointers to the target, so that none is left pointing at deleted memory.
void RenderDeviceImpl::ForgetTarget(Target* target)
{
    if (target == currentTarget)
    {
        // Deleted while drawn into: drawing goes back to the back buffer.
        EndRenderToTarget();
    }
    if (target == boundTarget)
        boundTarget = nullptr;
    if (target == pickingTarget)
        pickingTarget = nullptr;
    // Has no effect when the target is not in the list.
    targets.erase(std::remove(targets.begin(), targets.end(), target), targets.end());
}

void RenderDeviceImpl::DestroyTarget(Target*& target)
{
    if (!target)
        return;
    // Done before the delete, while the bound flag can still be written.
    if (target == boundTarget)
    {
        target->bound = false;
        boundTarget = nullptr;
    }
    delete target;   // its destructor releases its objects and removes it from the list
    target = nullptr;
}

void RenderDeviceImpl::releaseAllTargets()
{
    // The context is going: targets keep their sizes and come back empty if it returns.
    if (renderingToTarget)
        EndRenderToTarget();
    // The emptied targets stay in the list, which is where RestoreTargets finds them.
    for (Target* target : targets)
    {
        ReleaseTargetObjects(target);
        target->created = false;
    }
    // The picking target is not kept for RestoreTargets: the next BeginPicking makes a new one.
    // Its GL objects went in the loop above, and it leaves the list before it is deleted.
    if (pickingTarget)
    {
        pickingTarget->owner = nullptr;
        targets.erase(std::remove(targets.begin(), targets.end(), pickingTarget), targets.end());
        delete pickingTarget;
        pickingTarget = nullptr;
    }
    boundTarget = nullptr;
}

void RenderDeviceImpl::SimulateTargetLoss()
{
    if (renderingToTarget)
        EndRenderToTarget();
    for (Target* target : targets)
        target->invalidate();
    boundTarget = nullptr;
}

void RenderDeviceImpl::RestoreTargets()
{
    if (!context)
        return;
    for (Target* target : targets)
    {
        // A target that still has its surface is left alone, along with its pixels.
        if (target->surface)
            continue;
        const bool withTexture = target != pickingTarget;
        // The multisampled flag records what was really made, so a target that fell back to plain
        // drawing is made plain again. If this fails, the surface stays null and created becomes
        // false.
        makeTargetObjects(*target, target->multisampled, withTexture);
        target->created = target->surface != nullptr;
        // The new objects do not have the old picture; BeginRenderToTarget clears the flag.
        target->contentLost = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing into a target

void RenderDeviceImpl::BeginRenderToTarget(Target* target, Color clear)
{
    // A target without a surface is passed over with no state changed, so renderingToTarget tells
    // whether drawing really began.
    GLSurface* surface = target ? surfaceOf(target->surface) : nullptr;
    if (!context || !surface)
        return;
    // Targets do not nest. Ending the current one first means that the values saved below are
    // those of the back buffer, and that is where drawing later returns.
    if (renderingToTarget)
        EndRenderToTarget();
    // Waiting draws belong to the framebuffer bound until now, so they must go out before the
    // switch.
    FlushBatch();
    savedViewport = viewport;
    savedProjection = transforms.projection;
    savedNear = nearPlane;
    savedFar = farPlane;
    // From here on surfaceHeight answers with the target's height, so both fields are set before
    // the viewport is applied.
    renderingToTarget = true;
    currentTarget = target;
    glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
    viewport = IRect(0, 0, target->allocWidth, target->allocHeight);
    applyViewport();
    const uint32_t argb = (uint32_t(clear.alpha) << 24) | (uint32_t(clear.red) << 16) |
                          (uint32_t(clear.green) << 8) | uint32_t(clear.blue);
    Clear(target->hasDepth ? (CLEAR_TARGET | CLEAR_DEPTH) : CLEAR_TARGET, argb, 1.0f, 0);
    nearPlane = defaultNear;
    farPlane = defaultFar;
    SetOrthoProjection(float(target->allocWidth), float(target->allocHeight), -1000.0f, 1000.0f);
    // The world matrix is pushed here and popped in EndRenderToTarget, so changes made while
    // drawing into the target do not last. The caller's matrix mode is put back afterwards.
    const int mode = transforms.mode();
    transforms.setMode(MATRIX_WORLD);
    PushMatrix();
    transforms.setMode(mode);
    target->contentLost = false;
}

void RenderDeviceImpl::EndRenderToTarget()
{
    // Without this test, a call with no matching begin would pop a world matrix that was never
    // pushed.
    if (!renderingToTarget)
        return;
    // The last draws must reach the target while its framebuffer is still bound and before the
    // resolve.
    FlushBatch();
    Target* target = currentTarget;
    renderingToTarget = false;
    const int mode = transforms.mode();
    transforms.setMode(MATRIX_WORLD);
    PopMatrix();
    transforms.setMode(mode);
    GLSurface* surface = target ? surfaceOf(target->surface) : nullptr;
    // The blit turns the samples of each pixel into one in the texture. Source and destination
    // have the same size, as a multisample resolve requires. Only colour is copied, not depth.
    if (context && surface && target->multisampled && surface->resolve)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->resolve);
        glBlitFramebuffer(0, 0, target->allocWidth, target->allocHeight, 0, 0, target->allocWidth,
                          target->allocHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Binding GL_FRAMEBUFFER sets both the read and the draw binding, so it also undoes the two
    // separate ones made for the blit.
    if (context)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    currentTarget = nullptr;
    // Drawing goes on where it was before, with the projection it had.
    transformChanging(false);
    transforms.projection = savedProjection;
    nearPlane = savedNear;
    farPlane = savedFar;
    // The viewport goes back only after currentTarget is cleared, when surfaceHeight gives the
    // back buffer's height again.
    viewport = savedViewport;
    applyViewport();
    if (depthTestOn)
        settleDepthClear();
}

// ---------------------------------------------------------------------------------------------
// Drawing from a target

void RenderDeviceImpl::BindTarget(Target* target, int stage, int mode)
{
    if (!target || stage < 0 || stage >= TEXTURE_STAGES)
        return;
    stateChanging();
    UnbindCurrentTexture();
    // Binding at stage 0 starts a new set of textures, while a higher stage adds to those already
    // bound.
    if (stage == 0)
        unbindAllStages();
    stagesUsed = std::max(stagesUsed, stage + 1);
    boundTarget = target;
    target->bound = true;
    setStageTexture(stage, target->texture, STAGE_TEXTURE_2D);
    stageFilter[stage] = target->filter;
    // Only mode 1 is passed on; other values count as 0.
    stageAddress[stage] = target->addressMode == 1 ? 1 : 0;
    applySamplerState(stage, STAGE_TEXTURE_2D, false);
    StageState& state = draw.stages[size_t(stage)];
    state.transformOn = true;
    state.projected = false;
    applyBindMode(state, mode, 1);
    draw.dirty = true;
}

// Binds at stage 0 without choosing a bind mode. Apart from the first colour argument, the stage's
// operations are not set here, whereas BindTarget sets up the whole stage.
void RenderDeviceImpl::BindTargetSimple(Target* target)
{
    if (!target)
        return;
    stateChanging();
    UnbindCurrentTexture();
    boundTarget = target;
    target->bound = true;
    setStageTexture(0, target->texture, STAGE_TEXTURE_2D);
    stageFilter[0] = target->filter;
    stageAddress[0] = target->addressMode == 1 ? 1 : 0;
    applySamplerState(0, STAGE_TEXTURE_2D, false);
    draw.stages[0].colorArg1 = ARG_DIFFUSE;
    draw.dirty = true;
}

// ---------------------------------------------------------------------------------------------
// Reading a target back

std::vector<uint32_t> RenderDeviceImpl::ReadTargetPixels(Target* target, int x, int y, int width, int height)
{
    // The result holds width times height pixels, bottom row first, and is empty if nothing could
    // be read. The rectangle is not checked against the target, and GL leaves pixels outside it
    // undefined, so callers keep it inside.
    std::vector<uint32_t> pixels;
    FlushBatch();
    if (!context || !target || width <= 0 || height <= 0 || !readableFramebuffer(*target))
        return pixels;
    pixels.resize(size_t(width) * size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readableFramebuffer(*target));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // This format and type put alpha in the top byte of each value and blue in the lowest, so
    // opaque red reads as 0xFFFF0000.
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // Puts back the framebuffer that was being drawn into, or the back buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, renderingToTarget ? surfaceOf(currentTarget->surface)->framebuffer : 0);
    return pixels;
}

bool RenderDeviceImpl::CopyTargetToTexture(Target* target, Texture* texture)
{
    if (!context || !target || !texture || !target->created || !target->surface)
        return false;
    if (renderingToTarget && currentTarget == target)
        return false;   // not finished yet
    ImageBuffer& image = texture->image;
    image.freePixels();
    image.clearPicture();
    image.pixelType = 1;
    image.bytesPerPixel = 4;
    image.hasAlpha = true;
    // The picture takes power-of-two sides: a target of 300 x 200 gives 512 x 256.
    image.width = uint32_t(math::nextPowerOfTwo(target->width));
    image.height = uint32_t(math::nextPowerOfTwo(target->height));
    GLTexture* gl = dynamic_cast<GLTexture*>(texture->deviceTexture);
    // The device texture may be larger than the picture but not smaller, since the upload below
    // writes into its existing storage.
    if (!gl || !gl->name || gl->compressed || gl->bytesPerPixel != 4 || gl->width < int(image.width) ||
        gl->height < int(image.height))
    {
        logError("CopyTargetToTexture", "Refused: the texture " + texture->id + " has no device texture of " +
                                            std::to_string(image.width) + " x " + std::to_string(image.height) +
                                            " 32-bit pixels to take the target");
        return false;
    }
    const int w = int(image.width), h = int(image.height);
    // Filled with zeros, so pixels that the target does not cover stay transparent black.
    std::vector<std::uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
    FlushBatch();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readableFramebuffer(*target));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The rows read may be shorter than the picture's. With w at 512, each row still starts 2048
    // bytes after the one before.
    glPixelStorei(GL_PACK_ROW_LENGTH, w);
    glReadPixels(0, 0, std::min(w, target->allocWidth), std::min(h, target->allocHeight), GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, renderingToTarget ? surfaceOf(currentTarget->surface)->framebuffer : 0);
    stateChanging();
    // The picture's copy on an atlas page would keep its old pixels: it draws from its own texture.
    gl->changesAfterUpload = true;
    gl->opaque = false;
    releaseAtlasSlot(*gl);
    // The upload binds its texture on unit 15, which leaves the bindings of the other units as
    // they are.
    glActiveTexture(GL_TEXTURE15);
    glBindTexture(GL_TEXTURE_2D, gl->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, gl->format, gl->type, pixels.data());
    // Moved only after the upload has read the data, since the vector is empty afterwards.
    image.pixels = std::move(pixels);
    texture->uploaded = true;
    return glGetError() == GL_NO_ERROR;
}

// ---------------------------------------------------------------------------------------------
// Colour picking

void RenderDeviceImpl::BeginPicking()
{
    if (!context)
        return;
    // Made at the first pick and used again by later ones.
    if (!pickingTarget)
    {
        auto target = new Target(GetScreenWidth(), GetScreenHeight());
        target->owner = this;
        // Drawn 1:1 in logical units, so a point of the screen is a pixel of the surface.
        target->allocWidth = target->width;
        target->allocHeight = target->height;
        if (!makeTargetObjects(*target, false, false))
        {
            delete target;
            return;
        }
        pickingTarget = target;
        targets.push_back(target);
    }
    // White is the colour of no hit: where nothing was drawn, ReadPickPixel gives the same
    // 0xFFFFFF as when it fails.
    BeginRenderToTarget(pickingTarget, Color(255, 255, 255, 255));
    picking = true;
}

// Ends the picking pass and returns the colour at one point as a number. The drawing has to be
// ended first, so another read needs no open pass but does need the picking target.
unsigned RenderDeviceImpl::ReadPickPixel(const IPoint& point)
{
    picking = false;
    if (!pickingTarget || !context)
        return 0xFFFFFFu;
    if (renderingToTarget)
        EndRenderToTarget();
    // The point goes to glReadPixels unchanged, so y counts from the bottom row. Points outside
    // the surface count as no hit.
    if (point.x < 0 || point.y < 0 || point.x >= pickingTarget->allocWidth || point.y >= pickingTarget->allocHeight)
        return 0xFFFFFFu;
    const std::vector<uint32_t> pixel = ReadTargetPixels(pickingTarget, point.x, point.y, 1, 1);
    // The mask drops alpha: a pixel of 0xFF00002A gives 0x2A, which is 42.
    return pixel.empty() ? 0xFFFFFFu : (pixel[0] & 0x00FFFFFFu);
}

} // namespace Render
