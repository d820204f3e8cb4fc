#include "math/Random.h"

#include <cstdint>

namespace math {

namespace {

// Per-thread state; 1 until seeded, as the C runtime starts.
thread_local uint32_t randomState = 1;

// u in [0, 1): the draw divided by 32768.
double unitDraw() { return static_cast<double>(rand()) / 32768.0; }

}  // namespace

int rand() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

void srand(unsigned int seed) { randomState = seed; }

float RandomFloat(float max) { return static_cast<float>(rand()) / 32768.0f * max; }

// Integer ranges are computed in double so that the product is exact and stays below n.
int RandomInt(int n) { return static_cast<int>(unitDraw() * n); }

float RandomFloatRange(float a, float b) { return a + static_cast<float>(rand()) / 32768.0f * (b - a); }

int RandomIntRange(int a, int b) {
    const double span = static_cast<double>(b) - static_cast<double>(a);
    return static_cast<int>(static_cast<long long>(a) + static_cast<long long>(unitDraw() * span));
}

// The span may exceed the int range (hi - lo as unsigned), so the product is taken in double, where
// a 15-bit fraction of a 32-bit span is exact.
int randomInt(const unsigned& n) { return static_cast<int>(static_cast<unsigned>(unitDraw() * n)); }

int randomRange(const int& lo, const int& hi) {
    const unsigned span = static_cast<unsigned>(hi) - static_cast<unsigned>(lo);
    return static_cast<int>(static_cast<unsigned>(lo) + static_cast<unsigned>(unitDraw() * span));
}

}  // namespace math
