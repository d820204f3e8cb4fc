// The render device's viewport, projections, matrix stacks and the 2-D frame.
#include "Render/GL/RenderDeviceImpl.h"

#include "Render/Target.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace Render {

// ---------------------------------------------------------------------------------------------
// Logical screen

ScreenLayout RenderDeviceImpl::layout() const
{
    ScreenLayout result;
    if (renderingToTarget && currentTarget)
    {
        // While drawing into a render target, the target's size is the screen and nothing is boxed.
        result.screenWidth = result.deviceWidth = currentTarget->allocWidth;
        result.screenHeight = result.deviceHeight = currentTarget->allocHeight;
        result.windowed = true;
        return result;
    }
    result.screenWidth = logicalScreenWidth();
    result.screenHeight = logicalScreenHeight();
    result.deviceWidth = deviceWidth;
    result.deviceHeight = deviceHeight;
    result.windowed = windowed;
    return result;
}

int RenderDeviceImpl::GetScreenWidth()
{
    // Same test as in layout(), so the size callers draw by agrees with the one viewports are
    // mapped with: in a 256 by 128 target this is 256, whatever the window's size.
    return (renderingToTarget && currentTarget) ? currentTarget->allocWidth : logicalScreenWidth();
}

int RenderDeviceImpl::GetScreenHeight()
{
    return (renderingToTarget && currentTarget) ? currentTarget->allocHeight : logicalScreenHeight();
}

// These four build a new layout on each call, so a switch into or out of a render target shows in
// the next answer.
bool RenderDeviceImpl::IsScreenWiderThanDevice() { return layout().isScreenWider(); }
bool RenderDeviceImpl::IsScreenNarrowerThanDevice() { return layout().isScreenNarrower(); }
FRect RenderDeviceImpl::GetDeviceRectInLogical() { return layout().deviceRectInLogical(); }
FRect RenderDeviceImpl::GetLogicalRectOnDevice() { return layout().logicalRectOnDevice(); }

// ---------------------------------------------------------------------------------------------
// Viewport

void RenderDeviceImpl::SetViewport(int x, int y, int width, int height)
{
    // The arguments are logical units; what is kept, and what GetViewport() returns, is the
    // rectangle mapped to the device.
    viewport = layout().viewportFor(x, y, width, height);
    viewportMinZ = 0.0f;
    viewportMaxZ = 1.0f;
    applyViewport();
}

IRect RenderDeviceImpl::GetViewport() { return viewport; }

void RenderDeviceImpl::ResetViewportToDevice()
{
    viewport = IRect(0, 0, deviceWidth, deviceHeight);
    viewportMinZ = 0.0f;
    viewportMaxZ = 1.0f;
    applyViewport();
}

// Without a context the values are kept but not sent. On a surface 600 high, a viewport at y 100
// with height 200 gets the OpenGL y 600 - 100 - 200 = 300. Negative sizes become 0, since
// glViewport rejects them.
void RenderDeviceImpl::applyViewport()
{
    if (!context)
        return;
    stateChanging();
    // Kept with y from the top; OpenGL counts from the bottom of the surface.
    glViewport(viewport.x, surfaceHeight() - viewport.y - viewport.height, std::max(viewport.width, 0),
               std::max(viewport.height, 0));
    glDepthRange(viewportMinZ, viewportMaxZ);
}

void RenderDeviceImpl::SetFullViewport()
{
    SetViewport(0, 0, GetScreenWidth(), GetScreenHeight());
}

// ---------------------------------------------------------------------------------------------
// Projections and the 2-D frame

void RenderDeviceImpl::SetOrthoProjection(float width, float height, float nearZ, float farZ)
{
    const math::Matrix4 projection = orthoProjection(width, height, nearZ, farZ);
    // Setting the same projection again while draws are joined flushes nothing, so 2-D frames of
    // one size can share a batch. The call comes before the assignment so that waiting draws still
    // go out under the old projection.
    if (!(projection == transforms.projection) || !joinDraws)
        transformChanging(false);
    transforms.projection = projection;
    nearPlane = nearZ;
    farPlane = farZ;
}

void RenderDeviceImpl::Begin2D()
{
    begin2D(float(GetScreenWidth()), float(GetScreenHeight()));
}

void RenderDeviceImpl::Begin2DViewport(int x, int y, int width, int height)
{
    SetViewport(x, y, width, height);
    // The projection takes the unmapped width and height, so coordinates run from 0 to width
    // across the viewport whatever its size in pixels.
    begin2D(float(width), float(height));
}

// Saves projection and world, each on its own stack; a push acts on the current mode, so the mode
// is set first. The view is not saved: it becomes identity and stays so after End2D(). Each call
// needs one End2D().
void RenderDeviceImpl::begin2D(float width, float height)
{
    SetMatrixMode(MATRIX_PROJECTION);
    PushMatrix();
    SetMatrixMode(MATRIX_WORLD);
    PushMatrix();
    nearPlane = defaultNear;
    farPlane = defaultFar;
    SetOrthoProjection(width, height, -1000.0f, 1000.0f);
    // The world needs no flush (batched corners carry it); the view does.
    transformChanging(transforms.view == math::Matrix4::IDENTITY && joinDraws);
    transforms.world = math::Matrix4();
    transforms.view = math::Matrix4();
}

// The mode ends at world, whatever it was before Begin2D().
void RenderDeviceImpl::End2D()
{
    SetMatrixMode(MATRIX_WORLD);
    PopMatrix();
    SetMatrixMode(MATRIX_PROJECTION);
    PopMatrix();
    SetMatrixMode(MATRIX_WORLD);
}

// ---------------------------------------------------------------------------------------------
// Matrix stacks

void RenderDeviceImpl::SetMatrixMode(int mode) { transforms.setMode(mode); }
int RenderDeviceImpl::GetMatrixMode() { return transforms.mode(); }

// Call it before the matrix is written: what it flushes must still see the old value.
void RenderDeviceImpl::transformChanging(bool worldOnly)
{
    // Uniforms follow at the next draw; each program sends only what changed. Waiting lines are
    // drawn with the world they were given under.
    if (!worldOnly)
        stateChanging();
    else if (!lineVertices.empty())
        flushLines();
}

void RenderDeviceImpl::LoadIdentity()
{
    changeTransform([&] { transforms.loadIdentity(); });
}

void RenderDeviceImpl::MultMatrix(const math::Matrix4& m)
{
    changeTransform([&] { transforms.multiply(m); });
}

void RenderDeviceImpl::LoadMatrix(const math::Matrix4& m)
{
    changeTransform([&] { transforms.load(m); });
}

void RenderDeviceImpl::Translate(const math::Vector3& t)
{
    changeTransform([&] { transforms.translate(t); });
}

void RenderDeviceImpl::Scale(float x, float y, float z)
{
    changeTransform([&] { transforms.scale(x, y, z); });
}

void RenderDeviceImpl::ScaleUniform(float s)
{
    changeTransform([&] { transforms.scaleUniform(s); });
}

// Pushing copies the current matrix and changes nothing a draw uses, so it does not go through
// changeTransform().
void RenderDeviceImpl::PushMatrix() { transforms.push(); }

void RenderDeviceImpl::PopMatrix()
{
    changeTransform([&] { transforms.pop(); });
}
int RenderDeviceImpl::GetMatrixStackDepth(int mode) { return transforms.depth(mode); }

math::Matrix4 RenderDeviceImpl::GetWorldMatrix() { return transforms.world; }
math::Matrix4 RenderDeviceImpl::GetViewMatrix() { return transforms.view; }
math::Matrix4 RenderDeviceImpl::GetProjectionMatrix() { return transforms.projection; }
math::Matrix4 RenderDeviceImpl::GetViewProjMatrix() { return transforms.view * transforms.projection; }

// Points are row vectors on the left of the matrix, so the leftmost one acts first: world, then
// view, then projection.
math::Matrix4 RenderDeviceImpl::GetWorldViewProjMatrix()
{
    return transforms.world * (transforms.view * transforms.projection);
}

} // namespace Render
