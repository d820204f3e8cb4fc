/*
 * Holds the world, projection and texture-stage matrices with a stack for each, and builds
 * projection, view, rotation and inverse matrices. An edit finds its matrix through the current
 * mode and does nothing when the mode names none. The view has no mode, so pushes, pops and edits
 * never reach it. Vectors are rows: a matrix on the left acts first.
 */
#include "Render/GL/TransformState.h"

#include <cmath>
#include <utility>

namespace Render {

TransformState::TransformState()
{
    // The stacks that every frame uses start with room, so that early frames do not reallocate.
    stacks[0].reserve(32);   // world
    stacks[1].reserve(32);   // projection
    stacks[2].reserve(32);   // texture stage 0
}

math::Matrix4* TransformState::transformOf(int mode)
{
    if (mode == 1)
        return &world;
    if (mode == 2)
        return &projection;
    // Modes start at 1: texture stage 0 is mode 3, with its matrix in texture[0] and its stack in
    // stacks[2].
    if (isTextureMode(mode))
        return &texture[mode - 3];
    return nullptr;
}

math::Matrix4* TransformState::current()
{
    return transformOf(matrixMode);
}

void TransformState::loadIdentity()
{
    load(math::Matrix4());
}

void TransformState::load(const math::Matrix4& m)
{
    if (math::Matrix4* transform = current())
        *transform = m;
}

void TransformState::multiply(const math::Matrix4& m)
{
    // The new matrix acts on a point before the earlier ones: after a translation by 10 and then a
    // scale by 2, x = 3 becomes 3 * 2 + 10 = 16.
    if (math::Matrix4* transform = current())
        *transform = m * *transform;
}

void TransformState::translate(const math::Vector3& t)
{
    math::Matrix4* transform = current();
    if (!transform)
        return;
    if (!isTextureMode(matrixMode))
    {
        *transform = math::Matrix4::translation(t) * *transform;
        return;
    }
    // Texture coordinates are 2-D: their translation lives in the third row.
    math::Matrix4 m;
    // This replaces the stage's matrix instead of adding to it: 0.25 and then 0.5 leaves 0.5, and
    // an earlier scale is dropped. t.z is not used.
    m(2, 0) = t.x;
    m(2, 1) = t.y;
    *transform = m;
}

void TransformState::scale(float x, float y, float z)
{
    multiply(math::Matrix4::scaling(x, y, z));
}

void TransformState::scaleUniform(float s)
{
    math::Matrix4* transform = current();
    if (!transform)
        return;
    if (!isTextureMode(matrixMode))
    {
        *transform = math::Matrix4::scaling(s, s, s) * *transform;
        return;
    }
    // The new scale replaces the old one, while the offset in row 2 is kept unscaled. To have
    // both, translate first and scale afterwards.
    math::Matrix4 m = math::Matrix4::scaling(s, s, s);
    m(3, 3) = s;
    m(2, 0) = (*transform)(2, 0);
    m(2, 1) = (*transform)(2, 1);
    *transform = m;
}

void TransformState::push()
{
    if (const math::Matrix4* transform = current())
        stacks[matrixMode - 1].push_back(*transform);
}

void TransformState::pop()
{
    math::Matrix4* transform = current();
    if (!transform)
        return;
    std::vector<math::Matrix4>& stack = stacks[matrixMode - 1];
    // A pop without a push leaves the matrix as it is.
    if (stack.empty())
        return;
    *transform = stack.back();
    stack.pop_back();
}

int TransformState::depth(int mode) const
{
    return isValidMode(mode) ? int(stacks[mode - 1].size()) : 0;
}

// Maps 0..width and 0..height to -1..1: with width 800, x = 400 gives 400 * 2 / 800 - 1 = 0.
// Width, height and farZ - nearZ must not be 0.
math::Matrix4 orthoProjection(float width, float height, float nearZ, float farZ)
{
    math::Matrix4 m;
    m(0, 0) = 2.0f / width;
    m(1, 1) = 2.0f / height;
    m(2, 2) = 2.0f / (farZ - nearZ);
    m(3, 0) = -1.0f;
    m(3, 1) = -1.0f;
    m(3, 2) = -(farZ + nearZ) / (farZ - nearZ);
    return m;
}

math::Matrix4 perspectiveOffCenter(float l, float r, float b, float t, float zn, float zf)
{
    math::Matrix4 m;
    m(0, 0) = 2.0f * zn / (r - l);
    m(1, 1) = 2.0f * zn / (t - b);
    m(2, 0) = (l + r) / (r - l);
    m(2, 1) = (t + b) / (t - b);
    // Depth: the original maps near..far to 0..1; GL's clip depth is −1..1 onto the same window
    // depth range, so z' = 2z − w.
    m(2, 2) = (zf + zn) / (zn - zf);
    // w becomes -z, so zn and zf are positive distances along -z. With zn = 1 and zf = 3, z = -1
    // gives (2 - 3) / 1 = -1 and z = -3 gives (6 - 3) / 3 = 1.
    m(2, 3) = -1.0f;
    m(3, 2) = 2.0f * zn * zf / (zn - zf);
    m(3, 3) = 0.0f;
    return m;
}

namespace {

math::Vector3 normalised(const math::Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : math::Vector3(0.0f, 0.0f, 0.0f);
}

math::Vector3 cross(const math::Vector3& a, const math::Vector3& b)
{
    return math::Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace

// The target lies on -z: an eye at (0, 0, 5) looking at the origin puts the origin at (0, 0, -5).
// The line from eye to target must not be vertical or of zero length, or the cross product with
// the up vector is zero.
math::Matrix4 lookAtRH(const math::Vector3& eye, const math::Vector3& target)
{
    const math::Vector3 zAxis = normalised(eye - target);
    const math::Vector3 xAxis = normalised(cross(math::Vector3(0.0f, 1.0f, 0.0f), zAxis));
    const math::Vector3 yAxis = cross(zAxis, xAxis);
    return math::Matrix4(xAxis.x, yAxis.x, zAxis.x, 0.0f, xAxis.y, yAxis.y, zAxis.y, 0.0f, xAxis.z,
                         yAxis.z, zAxis.z, 0.0f, -math::Vector3::Dot(xAxis, eye),
                         -math::Vector3::Dot(yAxis, eye), -math::Vector3::Dot(zAxis, eye), 1.0f);
}

// The axis may have any length but zero. A positive angle about z turns x towards y: at 90 degrees
// row 0 is (0, 1, 0).
math::Matrix4 rotationAboutAxis(const math::Vector3& axis, float radians)
{
    const math::Vector3 a = normalised(axis);
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    return math::Matrix4(t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y, 0.0f,
                         t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x, 0.0f,
                         t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c, 0.0f,
                         0.0f, 0.0f, 0.0f, 1.0f);
}

// The row steps that turn the left half into the identity turn the right half into the inverse.
// out is written only at the end, so it is untouched on failure and may be the same object as
// matrix.
bool invertMatrix(const math::Matrix4& matrix, math::Matrix4& out)
{
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            a[r][c] = c < 4 ? double(matrix(r, c)) : (c - 4 == r ? 1.0 : 0.0);
    for (int col = 0; col < 4; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // The limit is absolute, so a uniform scale of 1e-13 is refused like a singular matrix.
        if (std::fabs(a[pivot][col]) < 1e-12)
            return false;
        for (int c = 0; c < 8; ++c)
            std::swap(a[col][c], a[pivot][c]);
        // Taken before the loop, which overwrites the pivot itself.
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] *= scale;
        for (int r = 0; r < 4; ++r)
        {
            if (r == col || a[r][col] == 0.0)
                continue;
            const double factor = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = float(a[r][c + 4]);
    return true;
}

} // namespace Render
