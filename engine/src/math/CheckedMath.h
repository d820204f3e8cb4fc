#pragma once

// Integer arithmetic on numbers that come from outside (data files, saved games, scripts).
// A plain cast of a float beyond the int range, or of not-a-number, is undefined behaviour, and a
// sum or a product of two read values may overflow. These forms never do: a float becomes the
// nearest int in range (not-a-number becomes the caller's fallback), and sums and products stick
// at the type's limits instead of wrapping.
#include <cmath>
#include <cstdint>
#include <limits>

#include "math/IPoint.h"

namespace math {

// Truncates toward zero like static_cast<int>; beyond the int range it clamps to the nearer limit,
// and not-a-number gives `fallback`.
inline int toIntClamped(double value, int fallback = 0)
{
    if (std::isnan(value))
        return fallback;
    // Both limits are exact in a double; anything at or beyond them clamps.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The same for a 64-bit result. 2^63 is exact in a double; the largest int64 is not, so the upper
// test is "at or beyond 2^63".
inline std::int64_t toInt64Clamped(double value, std::int64_t fallback = 0)
{
    if (std::isnan(value))
        return fallback;
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (value <= -kTwoTo63)
        return std::numeric_limits<std::int64_t>::min();
    if (value >= kTwoTo63)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

// Rounds half away from zero, then clamps like toIntClamped.
inline int roundToIntClamped(double value, int fallback = 0)
{
    if (std::isnan(value))
        return fallback;
    return toIntClamped(std::round(value), fallback);
}

// Truncates, then keeps the result within [low, high]; not-a-number gives `fallback`.
inline int toIntInRange(double value, int low, int high, int fallback)
{
    if (std::isnan(value))
        return fallback;
    const int whole = toIntClamped(value, fallback);
    return whole < low ? low : (whole > high ? high : whole);
}

// A wide value kept within the int range.
inline int saturateToInt(std::int64_t value)
{
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

inline int saturatingAdd(int a, int b)
{
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int saturatingSub(int a, int b)
{
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int saturatingMul(int a, int b)
{
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

inline std::int64_t saturatingSub(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

inline std::int64_t saturatingMul(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// The square of an int distance, exact in 64 bits for every int.
inline std::int64_t squared(int value) { return static_cast<std::int64_t>(value) * value; }

// Points whose parts come from files: each part saturates.
inline IPoint saturatingAdd(const IPoint& a, const IPoint& b)
{
    return IPoint(saturatingAdd(a.x, b.x), saturatingAdd(a.y, b.y));
}

inline IPoint saturatingSub(const IPoint& a, const IPoint& b)
{
    return IPoint(saturatingSub(a.x, b.x), saturatingSub(a.y, b.y));
}

} // namespace math
