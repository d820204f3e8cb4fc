#include "Shell/GameState/RandomBag.h"

#include <utility>

#include "math/Random.h"

namespace {

// rand() / 32768 * n, truncated: an index below n.
int drawIndex(int n)
{
    return static_cast<int>(static_cast<double>(math::rand()) / 32768.0 * n);
}

} // namespace

void RandomBag::Refill(int min, int max, int last)
{
    if (max < min)
        max = min;
    values.clear();
    for (long long v = min; v <= max; ++v)
        values.push_back(static_cast<int>(v));
    const int n = static_cast<int>(values.size());
    for (int swap = 0; swap < 2 * n; ++swap) {
        const int a = drawIndex(n);
        const int b = drawIndex(n);
        std::swap(values[static_cast<std::size_t>(a)], values[static_cast<std::size_t>(b)]);
    }
    if (n >= 2 && values[0] == last)
        std::swap(values[0], values[1]);
    position = 0;
}

int RandomBag::Draw(int min, int max)
{
    const int n = static_cast<int>(values.size());
    if (position >= n)
        Refill(min, max, -1);
    int r = values[static_cast<std::size_t>(position)];
    if (r < min || r > max) {
        Refill(min, max, -1);
        r = values[0];
    }
    // n is the size before any refill of this draw, as the cycle it belongs to had it.
    ++position;
    if (position >= n)
        Refill(min, max, r);
    return r;
}
