/*
 * Draws a butterfly as one wing picture used twice about the body axis, and resets the state of
 * its flight. Draw sets up camera, depth test and body transform, then calls drawWing with
 * opposite angles, so a single wingAngle moves both wings; no code here advances that angle or the
 * timers.
 */
#include "Estate/BaseButterfly.h"

#include "Estate/CreatureCamera.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/Random.h"

BaseButterfly::BaseButterfly(std::string butterflyName) : GardenObject(std::move(butterflyName))
{
    flapPhase = math::RandomFloatRange(0.0f, 7.0f);
}

void BaseButterfly::Restart()
{
    x = 1000.0f;
    y = 300.0f;
    yBound = 0.0f;
    start = destination = math::Vector3(1000.0f, 300.0f, 0.0f);
    wingAngle = heading = targetHeading = startHeading = 0.0f;
    scale = 1.0f;
    timer = math::RandomFloat(10.0f);
}

void BaseButterfly::LeaveNow() { timer = 0.0f; }

void BaseButterfly::Draw()
{
    const bool faded = alpha < 1.0f;
    if (faded)
        Render::BeginAlpha(alpha);
    {
        // The inner block ends the camera's life before EndAlpha, so the two scopes close in the
        // reverse order of opening.
        CreatureCamera camera;
        Render::RenderDeviceInterface& device = *Render::device;
        device.EnableDepth(true);
        device.PushMatrix();
        device.Translate(math::Vector3(x - 400.0f, y - 300.0f, 0.0f));
        device.ScaleUniform(scale);
        device.Rotate(math::Vector3(1.0f, 0.0f, 0.0f), tilt);
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), heading - 90.0f);
        drawWing(-wingAngle, false);
        drawWing(wingAngle, true);
        device.PopMatrix();
        device.EnableDepth(false);
    }
    if (faded)
        Render::EndAlpha();
}

void BaseButterfly::drawWing(float angle, bool mirrored)
{
    if (!wing)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), angle);
    if (mirrored)
        device.Scale(-1.0f, 1.0f, 1.0f);
    // Half the height centres the wing lengthwise, while its x = 0 edge stays on the axis it turns
    // about.
    wing->DrawAtF(FPoint(0.0f, -static_cast<float>(wing->height) / 2.0f));
    device.PopMatrix();
}
