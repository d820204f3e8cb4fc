#pragma once

#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace math {

// A 4x4 float matrix, row-major, row-vector convention: v' = v * M, the translation in
// the fourth row (elements 12, 13, 14); in A * B the transform A applies first.
class Matrix4 {
public:
    float m[16];

    // Identity. Set directly (not copied from IDENTITY) so that static objects of other files
    // can be built before this file's constants.
    constexpr Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr Matrix4(float m11, float m12, float m13, float m14,
                      float m21, float m22, float m23, float m24,
                      float m31, float m32, float m33, float m34,
                      float m41, float m42, float m43, float m44)
        : m{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44} {}

    static const Matrix4 IDENTITY;
    Matrix4 transposed() const;

    float& operator()(int row, int col) { return m[row * 4 + col]; }
    float operator()(int row, int col) const { return m[row * 4 + col]; }
    float* data() { return m; }
    const float* data() const { return m; }

    Matrix4 operator*(const Matrix4& other) const;
    Matrix4& operator*=(const Matrix4& other);
    Matrix4 operator-(const Matrix4& other) const;
    Matrix4& operator+=(const Matrix4& other);
    Matrix4 operator*(float f) const;
    Matrix4& operator*=(float f);
    Matrix4 lerp(const Matrix4& other, float t) const;

    Vector3 getTranslation() const { return Vector3(m[12], m[13], m[14]); }
    bool equals(const Matrix4& other, float epsilon) const;
    bool operator==(const Matrix4& other) const { return equals(other, 0.00001f); }
    bool operator!=(const Matrix4& other) const { return !equals(other, 0.00001f); }

    static Matrix4 rotationX(float angle);
    static Matrix4 rotationY(float angle);
    static Matrix4 rotationZ(float angle);
    static Matrix4 rotation(float yaw, float pitch, float roll);
    // yaw = angles.y, pitch = angles.x, roll = angles.z.
    static Matrix4 rotation(const Vector3& angles);
    static Matrix4 scaling(float sx, float sy, float sz);
    static Matrix4 scaling(const Vector3& s);
    static Matrix4 translation(float x, float y, float z);
    static Matrix4 translation(const Vector3& t);
    static Matrix4 compose(const Vector3& scale, const Quaternion& rotation, const Vector3& translation);
    void decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const;
};

inline constexpr Matrix4 Matrix4::IDENTITY{};

}  // namespace math
