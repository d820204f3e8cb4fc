#pragma once

namespace math {

class Matrix4;

struct Vector3 {
    float x;
    float y;
    float z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    explicit Vector3(float v) : x(v), y(v), z(v) {}
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3 operator*(float f) const { return Vector3(x * f, y * f, z * f); }
    Vector3& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    // Division multiplies by the reciprocal, computed once.
    Vector3 operator/(float f) const {
        const float inv = 1.0f / f;
        return Vector3(x * inv, y * inv, z * inv);
    }
    Vector3& operator/=(float f) {
        const float inv = 1.0f / f;
        x *= inv;
        y *= inv;
        z *= inv;
        return *this;
    }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float Length() const;
    // Scales to unit length; a zero vector is not guarded.
    void Normalize();
    float Distance(const Vector3& other) const;
    // (x, y, z, 1) * M without division by w.
    Vector3 TransformCoord(const Matrix4& m) const;
    // (x, y, z) * upper 3x3 of M.
    Vector3 TransformNormal(const Matrix4& m) const;
    // Not clamped.
    Vector3 lerp(const Vector3& to, float t) const { return *this + (to - *this) * t; }
    // Rotates in place about the z axis.
    void RotateZ(float angle);

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
};

inline Vector3 operator*(float f, const Vector3& v) { return v * f; }

// Angle from a to b about +z, in [0, 2*pi).
float angleBetween(const Vector3& a, const Vector3& b);

}  // namespace math

namespace math {
// The scalar Hermite curve applied per component.
Vector3 hermite(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t);
}  // namespace math
