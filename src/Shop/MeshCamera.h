#pragma once
// The perspective camera of a key-framed model's scene (the letter's envelope). Begin replaces the
// projection by an off-centre perspective (right-handed, looking down −z) with the camera's view
// multiplied in, so that the meshes' own world matrices go on the world transform; End puts the
// 2-D projection back. The device turns the projection's 0..1 depth into its own clip depth; the
// scene needs the depth buffer that the device's window is made with, and its drawer switches the
// depth test on around the meshes.
//
// Matrices are row vectors: the view is translation(−position) × rotationZ(−z) × rotationY(−y)
// × rotationX(−x) × scaling(scale).
#include "math/Matrix4.h"
#include "math/Vector3.h"

class MeshCamera
{
public:
    MeshCamera();

    // fieldOfView in degrees, across the width; halfWidth = tan(fov / 2) × near,
    // halfHeight = halfWidth / aspect.
    void SetPerspective(float fieldOfView, float nearPlane, float farPlane, float aspect);
    void Begin();
    void End();

    math::Matrix4 ViewMatrix() const;
    float GetHalfWidth() const { return halfWidth; }
    float GetHalfHeight() const { return halfHeight; }
    float GetFieldOfView() const { return fieldOfView; }
    float GetNear() const { return nearPlane; }
    float GetFar() const { return farPlane; }
    float GetAspect() const { return aspect; }

    math::Vector3 scale {1.0f, 1.0f, 1.0f};
    math::Vector3 rotation {0.0f, 0.0f, 0.0f};   // radians
    math::Vector3 position {0.0f, 0.0f, 0.0f};

private:
    float fieldOfView = 25.0f;
    float nearPlane = 0.01f;
    float farPlane = 1000.0f;
    float aspect = 1.3333334f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
};
