// The render device's colour, clip rectangles, fog, texture factor, the 3-D transforms and
// unprojection.
#include "Render/GL/RenderDeviceImpl.h"

#include "Core/Util/Log.h"
#include "SceneGraph/Light.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace Render {

// ---------------------------------------------------------------------------------------------
// Colour: baked into the vertices of each draw, so changing it never interrupts a batch.

void RenderDeviceImpl::SetAlpha(int alpha) { currentColour = (uint32_t(alpha) << 24) | 0xFFFFFFu; }

void RenderDeviceImpl::SetColor(const Color& colour) { currentColour = colour.toARGB(); }

Color RenderDeviceImpl::GetColor() { return Color::fromARGB(currentColour); }

void RenderDeviceImpl::SetColorARGB(uint32_t argb) { currentColour = argb; }

uint32_t RenderDeviceImpl::GetColorARGB() { return currentColour; }

void RenderDeviceImpl::UseColorAsTextureFactor()
{
    stateChanging();
    draw.textureFactor = currentColour;
    StageState& stage = draw.stages[0];
    // (A bound render target counts as a bound texture here too, once targets exist.)
    if (!hasBoundTexture())
    {
        stage.colorOp = OP_MODULATE;
        stage.colorArg2 = ARG_CURRENT;
        stage.alphaArg2 = ARG_CURRENT;
        stage.alphaOp = OP_MODULATE;
    }
    stage.colorArg1 = ARG_TFACTOR;
    stage.alphaArg1 = ARG_TFACTOR;
    draw.dirty = true;
}

// ---------------------------------------------------------------------------------------------
// Fog, lights, vertex blending

void RenderDeviceImpl::SetFog(float start, float end, float density, int mode, int kind, Color colour)
{
    stateChanging();
    FogState& fog = draw.fog;
    fog.start = start;
    fog.end = end;
    fog.density = density;
    fog.mode = (mode >= FOG_EXP && mode <= FOG_LINEAR) ? mode : FOG_NONE;
    fog.perVertex = kind == 1;
    fog.colour = 0xFF000000u | (uint32_t(colour.red) << 16) | (uint32_t(colour.green) << 8) | colour.blue;
    draw.dirty = true;
}

void RenderDeviceImpl::AddLight(std::shared_ptr<SceneGraph::Light> light)
{
    // Lights reach the mesh programs only (2-D drawing is never lit).
    if (light && meshRenderer->addLight(*light))
        lightsUsed = meshRenderer->lightsInUse();
}

void RenderDeviceImpl::EnableVertexBlending(bool on)
{
    // The palette of SetWorldMatrices is kept; skinned meshes draw through their own programs.
    draw.vertexBlending = on;
}

// ---------------------------------------------------------------------------------------------
// Clip rectangles: user clip planes in world space, evaluated per vertex by the device's program.
// A pixel is kept when its centre is inside, exactly as the original platform's clip planes did.

void RenderDeviceImpl::PushClipRect(const IRect& r, bool left, bool top, bool right, bool bottom)
{
    stateChanging();
    const auto planes = clipRectPlanes(float(r.x), float(r.y), float(r.width), float(r.height),
                                       transforms.world.m);
    clipCountStack.push_back(clipPlaneCount);
    const bool wanted[4] = {left, top, right, bottom};
    for (int edge = 0; edge < 4; ++edge)
    {
        if (!wanted[edge])
            continue;
        if (clipPlaneCount >= unsigned(MAX_CLIP_PLANES))
        {
            logError("Render device", "Too many clip planes; a clip rectangle edge is ignored");
            continue;
        }
        draw.clipPlanes[clipPlaneCount] = planes[size_t(edge)];
        ++clipPlaneCount;
    }
    draw.clipPlaneCount = clipPlaneCount;
    draw.dirty = true;
}

void RenderDeviceImpl::PopClipRect()
{
    if (clipCountStack.empty())
        return;
    stateChanging();
    clipPlaneCount = clipCountStack.back();
    clipCountStack.pop_back();
    draw.clipPlaneCount = clipPlaneCount;
    draw.dirty = true;
}

// ---------------------------------------------------------------------------------------------
// Scissor

void RenderDeviceImpl::SetScissorRect(const IRect& devicePixels)
{
    stateChanging();
    scissorOn = true;
    scissorRect = devicePixels;
    applyScissor();
}

void RenderDeviceImpl::DisableScissor()
{
    if (!scissorOn)
        return;
    stateChanging();
    scissorOn = false;
    applyScissor();
}

void RenderDeviceImpl::applyScissor()
{
    if (!context)
        return;
    if (!scissorOn)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const IRect& r = scissorRect;
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, surfaceHeight() - r.y - r.height, std::max(r.width, 0), std::max(r.height, 0));
}

// ---------------------------------------------------------------------------------------------
// Depth

void RenderDeviceImpl::ClearDepth()
{
    Clear(CLEAR_DEPTH, 0, 1.0f, 0);
}

// ---------------------------------------------------------------------------------------------
// 3-D transforms

void RenderDeviceImpl::SetPerspectiveOffCenter(float left, float right, float bottom, float top,
                                               float nearZ, float farZ)
{
    const math::Matrix4 projection = perspectiveOffCenter(left, right, bottom, top, nearZ, farZ);
    if (!(projection == transforms.projection) || !joinDraws)
        transformChanging(false);
    transforms.projection = projection;
    nearPlane = nearZ;
    farPlane = farZ;
}

void RenderDeviceImpl::LookAt(const math::Vector3& eye, const math::Vector3& target)
{
    transformChanging(true);
    transforms.world = lookAtRH(eye, target);
}

void RenderDeviceImpl::Rotate(const math::Vector3& axis, float degrees)
{
    changeTransform([&] { transforms.multiply(rotationAboutAxis(axis, degrees / 360.0f * 6.2831855f)); });
}

void RenderDeviceImpl::SetWorldMatrices(const std::vector<math::Matrix4>& matrices)
{
    // World matrix 0 is the world transform itself; the others form the blending palette.
    worldMatrices = matrices;
    if (!matrices.empty())
    {
        transformChanging(true);
        transforms.world = matrices.front();
    }
}

void RenderDeviceImpl::CaptureTransforms()
{
    capturedWorld = transforms.world;
    capturedView = transforms.view;
    capturedProjection = transforms.projection;
    capturedViewport = viewport;
    capturedMinZ = viewportMinZ;
    capturedMaxZ = viewportMaxZ;
}

FPoint RenderDeviceImpl::UnprojectPoint(const math::Vector3& p)
{
    const IRect& vp = capturedViewport;
    if (vp.width <= 0 || vp.height <= 0)
        return FPoint();
    // Viewport pixels (y from the top) to normalised device coordinates; the projections here
    // use GL's clip depth, so depth 0..1 becomes −1..1.
    const float depthRange = capturedMaxZ - capturedMinZ;
    const float depth = depthRange != 0.0f ? (p.z - capturedMinZ) / depthRange : 0.0f;
    const float x = (p.x - float(vp.x)) * 2.0f / float(vp.width) - 1.0f;
    const float y = 1.0f - (p.y - float(vp.y)) * 2.0f / float(vp.height);
    const float z = depth * 2.0f - 1.0f;
    math::Matrix4 inverse;
    if (!invertMatrix(capturedWorld * (capturedView * capturedProjection), inverse))
        return FPoint();
    const math::Matrix4& m = inverse;
    const float rx = x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0);
    const float ry = x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1);
    const float rw = x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + m(3, 3);
    if (rw == 0.0f)
        return FPoint(rx, ry);
    return FPoint(rx / rw, ry / rw);
}

} // namespace Render
