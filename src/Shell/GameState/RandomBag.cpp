#include "Shell/GameState/RandomBag.h"

#include <utility>

#include "math/Random.h"

namespace {

// rand() / 32768 * n, truncated: an index below n.
int drawIndex(int n)
{
    return static_cast<int>(static_cast<double>(math::rand()) / 32768.0 * n);
}

long long valueCount(int min, int max)
{
    return max < min ? 1 : static_cast<long long>(max) - min + 1;
}

} // namespace

bool RandomBag::isTooWide(int min, int max)
{
    return valueCount(min, max) > kMostValues;
}

int RandomBag::drawFromRange(int min, int max)
{
    // 45 random bits as a fraction below 1, scaled to the range as the bag's indices are.
    const long long bits = (static_cast<long long>(math::rand()) << 30) | (static_cast<long long>(math::rand()) << 15)
                           | math::rand();
    const double fraction = static_cast<double>(bits) / static_cast<double>(1LL << 45);
    const long long offset = static_cast<long long>(fraction * static_cast<double>(valueCount(min, max)));
    return static_cast<int>(static_cast<long long>(min) + offset);
}

void RandomBag::Refill(int min, int max, int last)
{
    if (max < min)
        max = min;
    values.clear();
    position = 0;
    if (isTooWide(min, max))
        return; // drawn from the range itself, one value at a time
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
}

int RandomBag::Draw(int min, int max)
{
    if (isTooWide(min, max)) {
        values.clear(); // a narrower range later starts a fresh bag
        position = 0;
        return drawFromRange(min, max);
    }
    if (values.empty())
        Refill(min, max, -1); // after a range too wide for a bag: a fresh one for this range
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
