/*
 * Sets up the perspective view for the lifetime of an object, so drawing belongs inside the scope
 * that holds it.
 */
#include "Estate/CreatureCamera.h"

#include <cmath>

#include "Render/RenderDeviceInterface.h"
#include "math/Vector3.h"

namespace {

// tan 15°: half of the vertical field of view.
const float kHalfViewTan = std::tan(15.0f * 3.1415927f / 180.0f);

} // namespace

CreatureCamera::CreatureCamera() : savedMode(Render::device->GetMatrixMode())
{
    Render::RenderDeviceInterface& device = *Render::device;
    const float top = kNear * kHalfViewTan;
    const float right = top * 800.0f / 600.0f;
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    device.PushMatrix();
    device.SetPerspectiveOffCenter(-right, right, -top, top, kNear, kFar);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadIdentity();
    // Steps back about 1120 units, the distance at which half the view height is exactly 300.
    device.Translate(math::Vector3(0.0f, 0.0f, -300.0f / kHalfViewTan));
    device.SetCulling(false);
}

// Each pop needs its own matrix mode selected first, mirroring the pushes in reverse order.
CreatureCamera::~CreatureCamera()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    device.PopMatrix();
    // A saved mode of zero or less falls back to the world matrix.
    device.SetMatrixMode(savedMode > 0 ? savedMode : Render::MATRIX_WORLD);
}
