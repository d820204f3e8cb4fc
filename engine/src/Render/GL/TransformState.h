#pragma once
// The device's transforms and their stacks. OpenGL has no fixed-function transforms, so the
// device keeps them here and hands them to its shader programs when it draws; the matrices use the
// engine's row-vector convention (v' = v × M).
//
// Mode 1 is the world transform, mode 2 the projection, modes 3 to 10 the texture transforms of
// stages 0 to 7. The view transform has no mode: only Begin2D (identity) and the camera set it.
#include "math/Matrix4.h"

#include <array>
#include <vector>

namespace Render {

class TransformState
{
public:
    static constexpr int MODE_COUNT = 10;
    static constexpr int TEXTURE_STAGES = 8;

    TransformState();

    void setMode(int mode) { matrixMode = mode; }
    int mode() const { return matrixMode; }
    static bool isValidMode(int mode) { return mode >= 1 && mode <= MODE_COUNT; }
    static bool isTextureMode(int mode) { return mode >= 3 && mode <= MODE_COUNT; }

    // The transform of the current mode; null outside modes 1 to 10.
    math::Matrix4* current();
    math::Matrix4* transformOf(int mode);

    // The operations on the current transform; outside modes 1 to 10 they do nothing.
    // Multiplying makes the new transform m × old: m acts on vertices first.
    void loadIdentity();
    void load(const math::Matrix4& m);
    void multiply(const math::Matrix4& m);
    // Texture modes: the transform becomes a 2-D translation (third row), whatever it was.
    void translate(const math::Vector3& t);
    void scale(float x, float y, float z);
    // Texture modes: diag(s, s, s, s), keeping the old 2-D translation.
    void scaleUniform(float s);

    void push();
    void pop();                           // an empty stack: nothing changes
    int depth(int mode) const;            // 0 outside modes 1 to 10

    math::Matrix4 world;
    math::Matrix4 view;
    math::Matrix4 projection;
    std::array<math::Matrix4, TEXTURE_STAGES> texture;

private:
    int matrixMode = 1;
    std::array<std::vector<math::Matrix4>, MODE_COUNT> stacks;
};

// The 2-D projection for OpenGL: logical (0, 0) at the bottom-left corner of a width × height
// area, y up, depth near..far onto clip depth −1..1. OpenGL samples pixels at their centres, so the
// picture matches the original platform's half-pixel-shifted projection without any shift here.
math::Matrix4 orthoProjection(float width, float height, float nearZ, float farZ);

// A right-handed off-centre perspective projection for OpenGL's clip depth (−1..1): the same x, y
// and window depth as the original platform's matrix of these values.
math::Matrix4 perspectiveOffCenter(float left, float right, float bottom, float top, float nearZ,
                                   float farZ);
// Right-handed look-at matrix from eye to target, up (0, 1, 0).
math::Matrix4 lookAtRH(const math::Vector3& eye, const math::Vector3& target);
// Rotation about an axis (normalised here; a zero axis leaves cos(angle) on the diagonal).
math::Matrix4 rotationAboutAxis(const math::Vector3& axis, float radians);
// The inverse; false (out untouched) for a singular matrix.
bool invertMatrix(const math::Matrix4& m, math::Matrix4& out);

} // namespace Render
