#pragma once

namespace math {

class Matrix4;

struct Quaternion {
    float x;
    float y;
    float z;
    float w;

    Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Yaw about Y, pitch about X, roll about Z, in radians.
    Quaternion(float yaw, float pitch, float roll);
    // From a pure rotation matrix (the inverse of toMatrix).
    explicit Quaternion(const Matrix4& rotation);

    Matrix4 toMatrix() const;
    // Shorter-arc spherical interpolation; the result is not normalised.
    Quaternion slerp(const Quaternion& to, float t) const;

    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

}  // namespace math
