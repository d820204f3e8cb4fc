#pragma once

#include <utility>
#include <vector>

// The engine's only random generator: the Windows C runtime's rand() sequence,
// so that seeded runs repeat exactly. State is per thread, seeded with 1 by default.
namespace math {

constexpr int RAND_MAX_VALUE = 32767;

// Next value in 0..32767.
int rand();
// Seeds the calling thread's generator.
void srand(unsigned int seed);

// Every function below draws u = rand() / 32768, so u lies in [0, 1).
float RandomFloat(float max);              // [0, max)
int RandomInt(int n);                      // [0, n) for n > 0
float RandomFloatRange(float a, float b);  // [a, b)
int RandomIntRange(int a, int b);          // [a, b) for a < b

// The game's integer draws: rand() * 2^-15 times a span taken as unsigned 32-bit, truncated toward
// zero. randomInt(n): [0, n - 1] for n >= 1, 0 for n = 0. randomRange(lo, hi): lo + a draw over the
// span hi - lo; lo for hi = lo. Callers pass hi >= lo.
int randomInt(const unsigned& n);
int randomRange(const int& lo, const int& hi);

// Fisher-Yates over the engine's generator: seeded runs shuffle alike.
template <class T>
void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<std::size_t>(randomInt(static_cast<unsigned>(i)))]);
}

}  // namespace math
