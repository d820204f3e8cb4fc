/*
 * Implements 4x4 matrix arithmetic, the builders for rotation, scaling and translation, and the
 * conversion between a matrix and its scale, rotation and translation. Points are row vectors, so
 * the rows of the upper 3x3 are the images of the axes, and both compose and decompose work on
 * rows. The two must stay in step: a change to the row scaling or the transpose in one needs its
 * counterpart in the other.
 */
#include "math/Matrix4.h"

#include "math/MathUtils.h"

namespace math {

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            // Row r of this matrix times column c of the other. Results go to a separate matrix
            // because the inputs are still being read.
            for (int k = 0; k < 4; ++k) sum += m[r * 4 + k] * other.m[k * 4 + c];
            out.m[r * 4 + c] = sum;
        }
    return out;
}

// The product is complete before it is assigned, so a matrix may be multiplied by itself.
Matrix4& Matrix4::operator*=(const Matrix4& other) {
    *this = *this * other;
    return *this;
}

Matrix4 Matrix4::operator-(const Matrix4& other) const {
    Matrix4 out;
    for (int i = 0; i < 16; ++i) out.m[i] = m[i] - other.m[i];
    return out;
}

Matrix4& Matrix4::operator+=(const Matrix4& other) {
    for (int i = 0; i < 16; ++i) m[i] += other.m[i];
    return *this;
}

Matrix4 Matrix4::operator*(float f) const {
    Matrix4 out;
    for (int i = 0; i < 16; ++i) out.m[i] = m[i] * f;
    return out;
}

Matrix4& Matrix4::operator*=(float f) {
    for (float& e : m) e *= f;
    return *this;
}

// Blends each element separately and does not clamp t. The blend of two rotations is in general
// not a rotation: halfway between identity and a half turn about z, the x and y rows become zero.
Matrix4 Matrix4::lerp(const Matrix4& other, float t) const {
    Matrix4 out;
    for (int i = 0; i < 16; ++i) out.m[i] = m[i] + t * (other.m[i] - m[i]);
    return out;
}

Matrix4 Matrix4::transposed() const {
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r * 4 + c] = m[c * 4 + r];
    return out;
}

// The tolerance is absolute and applies to each element, whatever its size.
bool Matrix4::equals(const Matrix4& other, float epsilon) const {
    for (int i = 0; i < 16; ++i)
        if (!isEqual(m[i], other.m[i], epsilon)) return false;
    return true;
}

// A positive angle turns +y towards +z: at a quarter turn the second row is (0, 0, 1).
Matrix4 Matrix4::rotationX(float a) {
    const float c = math::cos(a), s = math::sin(a);
    return Matrix4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

// A positive angle turns +z towards +x, hence the minus sign in the first row.
Matrix4 Matrix4::rotationY(float a) {
    const float c = math::cos(a), s = math::sin(a);
    return Matrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

// A positive angle turns +x towards +y, the same direction as FPoint::Rotated.
Matrix4 Matrix4::rotationZ(float a) {
    const float c = math::cos(a), s = math::sin(a);
    return Matrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix4 Matrix4::rotation(float yaw, float pitch, float roll) { return Quaternion(yaw, pitch, roll).toMatrix(); }

Matrix4 Matrix4::rotation(const Vector3& angles) { return rotation(angles.y, angles.x, angles.z); }

Matrix4 Matrix4::scaling(float sx, float sy, float sz) {
    return Matrix4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
}

Matrix4 Matrix4::scaling(const Vector3& s) { return scaling(s.x, s.y, s.z); }

Matrix4 Matrix4::translation(float x, float y, float z) {
    // The offset is multiplied by the vector's fourth component, so it moves points with w = 1 and
    // leaves directions with w = 0 alone.
    return Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

Matrix4 Matrix4::translation(const Vector3& t) { return translation(t.x, t.y, t.z); }

// The upper 3x3 is the transpose of the quaternion's matrix, each row scaled unless the scale
// is 1 within 0.001 on every axis.
Matrix4 Matrix4::compose(const Vector3& scale, const Quaternion& rotation, const Vector3& translation) {
    const Matrix4 r = rotation.toMatrix().transposed();
    Matrix4 out = r;
    // All three axes must be near 1 to skip scaling: (1.0005, 1, 1) leaves the rotation as it is,
    // but (1.0005, 2, 1) scales every row.
    const bool unscaled = isEqual(scale.x, 1.0f, 0.001f) && isEqual(scale.y, 1.0f, 0.001f) &&
                          isEqual(scale.z, 1.0f, 0.001f);
    if (!unscaled) {
        const float factors[3] = {scale.x, scale.y, scale.z};
        // Scaling rows, not columns, makes the scale act before the rotation.
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3; ++c) out.m[row * 4 + c] = r.m[row * 4 + c] * factors[row];
    }
    // The fourth column and fourth row are written in full, so nothing there depends on the
    // quaternion's matrix.
    for (int row = 0; row < 3; ++row) out.m[row * 4 + 3] = 0.0f;
    out.m[12] = translation.x;
    out.m[13] = translation.y;
    out.m[14] = translation.z;
    out.m[15] = 1.0f;
    return out;
}

// Inverse of compose for positive scales: compose(decompose(M)) rebuilds M.
void Matrix4::decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const {
    // A diagonal matrix gives its scale directly and keeps the sign: -2 stays -2, where a row
    // length would give 2.
    const bool hasOffDiagonal = m[1] != 0.0f || m[2] != 0.0f || m[4] != 0.0f || m[6] != 0.0f ||
                                m[8] != 0.0f || m[9] != 0.0f;
    if (hasOffDiagonal) {
        // Row lengths undo the row scaling of compose and cannot be negative.
        scale = Vector3(Vector3(m[0], m[1], m[2]).Length(), Vector3(m[4], m[5], m[6]).Length(),
                        Vector3(m[8], m[9], m[10]).Length());
    } else {
        scale = Vector3(m[0], m[5], m[10]);
    }
    Matrix4 r;
    const float factors[3] = {scale.x, scale.y, scale.z};
    // Dividing by the scale brings each row back to unit length, so no scale may be zero.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) r.m[row * 4 + c] = m[row * 4 + c] / factors[row];
    // compose uses the transpose of the quaternion's matrix, so the quaternion is taken
    // from the transposed rotation.
    rotation = Quaternion(r.transposed());
    translation = Vector3(m[12], m[13], m[14]);
}

}  // namespace math
