#include "math/MathUtils.h"

namespace math {

int nextPowerOfTwo(int n) {
    int power = 1;
    // Stop at the largest int power of two rather than overflow.
    while (power < n && power < (1 << 30)) power <<= 1;
    return power;
}

}  // namespace math

float ease(float t, float accel, float decel) {
    const float sum = accel + decel;
    if (sum == 0.0f) return t;
    if (sum > 1.0f) {
        accel /= sum;
        decel /= sum;
    }
    const float g = 1.0f / (2.0f - accel - decel);
    if (t < accel) return t * t * g / accel;
    if (t <= 1.0f - decel) return g * (2.0f * t - accel);
    const float r = 1.0f - t;
    return 1.0f - r * r * g / decel;
}
