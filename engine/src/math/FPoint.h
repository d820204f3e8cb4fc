#pragma once

#include "math/IPoint.h"
#include "math/XmlForward.h"

namespace math {
struct Vector3;
}

// A float point.
struct FPoint {
    float x;
    float y;

    // Zero by default so that containers of points start from a defined state.
    FPoint() : x(0.0f), y(0.0f) {}
    FPoint(float x_, float y_) : x(x_), y(y_) {}
    FPoint(const IPoint& p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}
    // Attributes "x" and "y" parsed as floats; a missing attribute leaves 0.
    explicit FPoint(const rapidxml::xml_node<char>* node);

    void GetXY(float& outX, float& outY) const {
        outX = x;
        outY = y;
    }

    IPoint Rounded() const;
    // Counter-clockwise rotation about the origin, angle in radians.
    FPoint Rotated(float angle) const;
    float Length() const;
    float GetDistanceTo(const FPoint& p) const;
    float GetAngle() const;
    FPoint Scaled(float sx, float sy) const { return FPoint(x * sx, y * sy); }
    math::Vector3 ToVector3() const;

    FPoint operator+(const FPoint& other) const { return FPoint(x + other.x, y + other.y); }
    FPoint operator-(const FPoint& other) const { return FPoint(x - other.x, y - other.y); }
    FPoint operator-() const { return FPoint(-x, -y); }
    FPoint operator*(float f) const { return FPoint(x * f, y * f); }
    FPoint& operator+=(const FPoint& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    FPoint& operator-=(const FPoint& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    bool operator==(const FPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const FPoint& other) const { return !(*this == other); }
};

inline FPoint operator*(float f, const FPoint& p) { return FPoint(p.x * f, p.y * f); }

// Division multiplies by the reciprocal, computed once in single precision.
inline FPoint operator/(const FPoint& p, float d) {
    const float inv = 1.0f / d;
    return FPoint(p.x * inv, p.y * inv);
}

namespace math {
// The scalar Hermite curve applied per component.
FPoint hermite(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t);
}  // namespace math
