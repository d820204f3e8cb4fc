#pragma once

#include <cmath>

// Scalar math of the engine: rounding, clamping, tolerant comparison, Hermite curves,
// clamped interpolation and easing. Single precision throughout.
namespace math {

constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.2831855f;

// Halves away from zero.
inline int round(float f) { return f >= 0.0f ? static_cast<int>(f + 0.5f) : static_cast<int>(f - 0.5f); }
inline int floor(float f) { return static_cast<int>(std::floor(f)); }

inline int abs(int v) { return v < 0 ? -v : v; }
inline float abs(float v) { return v < 0.0f ? -v : v; }
inline int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
inline float sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// The bounds come first.
inline float clamp(float minValue, float maxValue, float value) {
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}
inline float unitClamp(float value) { return clamp(0.0f, 1.0f, value); }
inline int clamp(int minValue, int maxValue, int value) {
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

// Both ends of the tolerance included.
inline bool isEqual(float a, float b, float epsilon) { return a - epsilon <= b && b <= a + epsilon; }

// Smallest power of two >= n; 1 for n <= 1.
int nextPowerOfTwo(int n);

inline float sin(float a) { return std::sin(a); }
inline float cos(float a) { return std::cos(a); }
inline float sqrt(float a) { return std::sqrt(a); }
inline float atan2(float y, float x) { return std::atan2(y, x); }

// Cubic Hermite value; t is not clamped.
inline float hermite(float p0, float p1, float m0, float m1, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (3.0f * t2 - 2.0f * t3) * p1 +
           (t3 - 2.0f * t2 + t) * m0 + (t3 - t2) * m1;
}

// Derivative of hermite with respect to t.
inline float hermiteDerivative(float p0, float p1, float m0, float m1, float t) {
    const float t2 = t * t;
    return (6.0f * t2 - 6.0f * t) * p0 + (6.0f * t - 6.0f * t2) * p1 + (3.0f * t2 - 4.0f * t + 1.0f) * m0 +
           (3.0f * t2 - 2.0f * t) * m1;
}

inline float easeOutQuad(float t) { return t * (2.0f - t); }

// Clamped interpolation: a for t <= 0, b for t >= 1, a + (b - a) * t between.
template <class T>
T lerp(const T& a, const T& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}

// Integer form: the blended offset is truncated toward zero.
template <>
inline int lerp<int>(const int& a, const int& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + static_cast<int>(t * static_cast<float>(b - a));
}

}  // namespace math

// Clamped float interpolation: a for t <= 0, b for t >= 1.
inline float lerp(float a, float b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + t * (b - a);
}

// Acceleration - constant speed - deceleration curve from 0 to 1.
float ease(float t, float accel, float decel);
