/*
 * Puts a perspective projection with the camera's view on the device's projection stack. Begin
 * pushes one matrix and End pops it, so the two must be called in pairs, with the meshes drawn in
 * between. The view is built anew at each Begin, so a change of position, rotation or scale shows
 * from the next one.
 */
#include "Shop/MeshCamera.h"

#include "Render/RenderDeviceInterface.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

int modeToRestore(int mode)
{
    return mode > 0 ? mode : Render::MATRIX_WORLD;
}

} // namespace

MeshCamera::MeshCamera()
{
    SetPerspective(fieldOfView, nearPlane, farPlane, aspect);
}

void MeshCamera::SetPerspective(float fov, float nearZ, float farZ, float ratio)
{
    fieldOfView = fov;
    nearPlane = nearZ;
    farPlane = farZ;
    aspect = ratio;
    // With the default 25 degrees and near 0.01 this gives tan(12.5°) * 0.01, about 0.0022.
    halfWidth = std::tan(fov * kPi / 180.0f * 0.5f) * nearZ;
    halfHeight = halfWidth / ratio;
}

math::Matrix4 MeshCamera::ViewMatrix() const
{
    return math::Matrix4::translation(-position) * math::Matrix4::rotationZ(-rotation.z)
           * math::Matrix4::rotationY(-rotation.y) * math::Matrix4::rotationX(-rotation.x)
           * math::Matrix4::scaling(scale);
}

void MeshCamera::Begin()
{
    Render::RenderDeviceInterface& device = *Render::device;
    const int savedMode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    device.PushMatrix();
    device.SetPerspectiveOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    device.MultMatrix(ViewMatrix());
    device.SetMatrixMode(modeToRestore(savedMode));
}

void MeshCamera::End()
{
    Render::RenderDeviceInterface& device = *Render::device;
    const int savedMode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    // The pop must happen in projection mode, or it would take a matrix from another stack.
    device.PopMatrix();
    device.SetMatrixMode(modeToRestore(savedMode));
}
