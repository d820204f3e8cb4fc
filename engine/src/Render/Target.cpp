/*
 * Keeps a render target's sizes and state flags, and passes releases and binds to the device that
 * owns it; without an owner no device call is made.
 */
#include "Render/Target.h"

#include "Render/RenderDeviceInterface.h"
#include "math/MathUtils.h"

namespace Render {

Target::Target(int w, int h) : width(w), height(h), allocWidth(w), allocHeight(h)
{
    if (device && device->NeedsPow2Textures())
    {
        allocWidth = math::nextPowerOfTwo(w);
        allocHeight = math::nextPowerOfTwo(h);
    }
}

Target::~Target()
{
    // Released first, while the device still knows the target.
    releaseDeviceObjects();
    if (owner)
        owner->ForgetTarget(this);
}

void Target::releaseDeviceObjects()
{
    if (owner)
        owner->ReleaseTargetObjects(this);
}

void Target::invalidate()
{
    created = false;
    releaseDeviceObjects();
}

void Target::scaleUV(FPoint& uv) const
{
    // An 800 wide target in a 1024 wide texture maps u = 1 to 0.78125, the edge of the used part.
    if (width != allocWidth && allocWidth > 0)
        uv.x = uv.x * float(width) / float(allocWidth);
    if (height != allocHeight && allocHeight > 0)
        uv.y = uv.y * float(height) / float(allocHeight);
}

void Target::Bind(int stage, int mode)
{
    if (owner)
        owner->BindTarget(this, stage, mode);
    bound = true;
}

} // namespace Render
