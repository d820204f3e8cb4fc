/*
 * Implements the vector operations that need roots, trigonometry or a matrix. Vectors are rows
 * multiplied from the left, so the translation sits in elements 12 to 14: TransformCoord adds it,
 * TransformNormal leaves it out.
 */
#include "math/Vector3.h"

#include <cmath>

#include "math/MathUtils.h"
#include "math/Matrix4.h"

namespace math {

float Vector3::Length() const { return math::sqrt(x * x + y * y + z * z); }

void Vector3::Normalize() {
    const float inv = 1.0f / math::sqrt(x * x + y * y + z * z);
    x *= inv;
    y *= inv;
    z *= inv;
}

float Vector3::Distance(const Vector3& other) const { return (*this - other).Length(); }

Vector3 Vector3::TransformCoord(const Matrix4& m) const {
    const float* e = m.m;
    return Vector3(x * e[0] + y * e[4] + z * e[8] + e[12], x * e[1] + y * e[5] + z * e[9] + e[13],
                   x * e[2] + y * e[6] + z * e[10] + e[14]);
}

Vector3 Vector3::TransformNormal(const Matrix4& m) const {
    const float* e = m.m;
    return Vector3(x * e[0] + y * e[4] + z * e[8], x * e[1] + y * e[5] + z * e[9],
                   x * e[2] + y * e[6] + z * e[10]);
}

void Vector3::RotateZ(float angle) {
    const float c = math::cos(angle);
    const float s = math::sin(angle);
    // Both results are computed before either is stored, because newY still needs the old x.
    const float newX = x * c - y * s;
    const float newY = x * s + y * c;
    x = newX;
    y = newY;
}

float angleBetween(const Vector3& a, const Vector3& b) {
    Vector3 na = a;
    Vector3 nb = b;
    na.Normalize();
    nb.Normalize();
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float angle = std::acos(clamp(-1.0f, 1.0f, Vector3::Dot(na, nb)));
    // acos covers only 0 to pi; the cross product's z tells the side. From (1, 0, 0) to (0, -1, 0)
    // z is -1, giving 3pi/2 instead of pi/2.
    if (Vector3::Cross(na, nb).z < 0.0f) return TWO_PI - angle;
    return angle;
}

Vector3 hermite(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t) {
    return Vector3(hermite(p0.x, p1.x, m0.x, m1.x, t), hermite(p0.y, p1.y, m0.y, m1.y, t),
                   hermite(p0.z, p1.z, m0.z, m1.z, t));
}

}  // namespace math
