/*
 * Builds quaternions from angles or a matrix, turns them back into a matrix and blends two of
 * them. The matrix constructor and toMatrix share one sign convention: for a unit quaternion m12 -
 * m21 is 4xw, so changing the signs in one of them alone would make a round trip return the
 * inverse rotation. None of these functions normalises its result.
 */
#include "math/Quaternion.h"

#include <cmath>

#include "math/MathUtils.h"
#include "math/Matrix4.h"

namespace math {

Quaternion::Quaternion(float yaw, float pitch, float roll) {
    // Half angles: a yaw of pi/2 alone gives y = w = sin(pi/4), about 0.707, with x = z = 0.
    const float sy = math::sin(yaw * 0.5f), cy = math::cos(yaw * 0.5f);
    const float sp = math::sin(pitch * 0.5f), cp = math::cos(pitch * 0.5f);
    const float sr = math::sin(roll * 0.5f), cr = math::cos(roll * 0.5f);
    x = cy * sp * cr + sy * cp * sr;
    y = sy * cp * cr - cy * sp * sr;
    z = cy * cp * sr - sy * sp * cr;
    w = cy * cp * cr + sy * sp * sr;
}

// Inverts toMatrix; branches on the largest diagonal term to keep the square root well away from 0.
Quaternion::Quaternion(const Matrix4& r) {
    const float m00 = r(0, 0), m01 = r(0, 1), m02 = r(0, 2);
    const float m10 = r(1, 0), m11 = r(1, 1), m12 = r(1, 2);
    const float m20 = r(2, 0), m21 = r(2, 1), m22 = r(2, 2);
    const float trace = m00 + m11 + m22;
    // For a unit quaternion the trace is 4w² - 1, so this branch means |w| > 0.5. A half turn
    // about X has the diagonal (1, -1, -1) and trace -1; the next branch then gets s = 4 and x =
    // 1.
    if (trace > 0.0f) {
        const float s = 2.0f * std::sqrt(trace + 1.0f);  // 4w
        w = 0.25f * s;
        x = (m12 - m21) / s;
        y = (m20 - m02) / s;
        z = (m01 - m10) / s;
    } else if (m00 >= m11 && m00 >= m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);  // 4x
        x = 0.25f * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
        w = (m12 - m21) / s;
    } else if (m11 >= m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);  // 4y
        y = 0.25f * s;
        x = (m01 + m10) / s;
        z = (m12 + m21) / s;
        w = (m20 - m02) / s;
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);  // 4z
        z = 0.25f * s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        w = (m01 - m10) / s;
    }
}

Matrix4 Quaternion::toMatrix() const {
    return Matrix4(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                   2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                   2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                   0.0f, 0.0f, 0.0f, 1.0f);
}

Quaternion Quaternion::slerp(const Quaternion& to, float t) const {
    Quaternion target = to;
    float d = x * to.x + y * to.y + z * to.z + w * to.w;
    // q and -q are the same rotation, so flipping the target's sign selects the shorter arc.
    if (d < 0.0f) {
        d = -d;
        target = Quaternion(-to.x, -to.y, -to.z, -to.w);
    }
    float w1 = 1.0f - t;
    float w2 = t;
    // Nearly equal rotations keep the linear weights, since sinTheta would approach 0. A d rounded
    // above 1 also skips acos here.
    if (1.0f - d > 0.00001f) {
        const float theta = std::acos(d);
        const float sinTheta = std::sin(theta);
        w1 = std::sin((1.0f - t) * theta) / sinTheta;
        w2 = std::sin(t * theta) / sinTheta;
    }
    return Quaternion(w1 * x + w2 * target.x, w1 * y + w2 * target.y, w1 * z + w2 * target.z,
                      w1 * w + w2 * target.w);
}

}  // namespace math
