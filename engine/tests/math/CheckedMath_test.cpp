// Checked conversions and saturating arithmetic: tables of ordinary values, limits and values
// beyond them (the sanitizer build aborts on any conversion or overflow that slips through).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "math/CheckedMath.h"

namespace {

// The limits are named because the tables below need them and their neighbours, such as kMax - 1,
// as expected results.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One input with its result under truncation and under rounding, so both functions run over the
// same values.
struct FloatCase {
    double value;
    int truncated;
    int rounded;
};

TEST(CheckedMath, FloatToIntTruncatesRoundsAndClamps)
{
    // Truncation goes toward zero, and halves round away from zero: 2.5 gives 2 and 3, -2.5 gives
    // -2 and -3. A double holds 2147483647 exactly, so the rows on both sides of each limit test
    // the clamp at its very edge.
    const FloatCase cases[] = {
        {0.0, 0, 0},
        {2.7, 2, 3},
        {-2.7, -2, -3},
        {2.5, 2, 3},
        {-2.5, -2, -3},
        {2147483647.0, kMax, kMax},
        {2147483648.0, kMax, kMax},       // the float "2147483647" reads as this
        {-2147483648.0, kMin, kMin},
        {-2147483649.0, kMin, kMin},
        {1e30, kMax, kMax},
        {-1e39, kMin, kMin},
        {kInf, kMax, kMax},
        {-kInf, kMin, kMin},
        {static_cast<double>(static_cast<float>(1e30)), kMax, kMax},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(math::toIntClamped(c.value), c.truncated) << c.value;
        EXPECT_EQ(math::roundToIntClamped(c.value), c.rounded) << c.value;
    }
    // NaN compares false with both limits, so clamping cannot place it. The second argument is
    // returned instead, or 0 when it is left out, as in the float call below.
    EXPECT_EQ(math::toIntClamped(kNaN, 7), 7);
    EXPECT_EQ(math::roundToIntClamped(kNaN, -3), -3);
    EXPECT_EQ(math::toIntClamped(static_cast<float>(kNaN)), 0);
}

TEST(CheckedMath, FloatToIntInRangeAndToInt64)
{
    // The arguments are value, low, high and the NaN result. Infinite or huge input goes to the
    // nearer bound, and 128.9 is truncated to 128.
    EXPECT_EQ(math::toIntInRange(1e30, 0, 255, 9), 255);
    EXPECT_EQ(math::toIntInRange(-1e30, 0, 255, 9), 0);
    EXPECT_EQ(math::toIntInRange(kNaN, 0, 255, 9), 9);
    EXPECT_EQ(math::toIntInRange(128.9, 0, 255, 9), 128);
    EXPECT_EQ(math::toInt64Clamped(1e30), kMax64);
    EXPECT_EQ(math::toInt64Clamped(-kInf), kMin64);
    // This is 2^63, one above kMax64. Converting kMax64 to double rounds up to the same number, so
    // a plain "greater than the limit" test would let it through to an undefined conversion.
    EXPECT_EQ(math::toInt64Clamped(9223372036854775808.0), kMax64);
    EXPECT_EQ(math::toInt64Clamped(-5e9), -5000000000LL);
    EXPECT_EQ(math::toInt64Clamped(kNaN, 4), 4);
}

// Two operands with the clamped results of a + b, a - b and a * b.
struct IntCase {
    int a;
    int b;
    int sum;
    int difference;
    int product;
};

TEST(CheckedMath, IntArithmeticSaturates)
{
    // Rows mix results that fit with results that do not. kMin * -1 is 2^31, one too many, and
    // gives kMax; 0 - kMin does the same. kMax + kMin is exactly -1, and 999999999 * 5 =
    // 4999999995 stops at kMax.
    const IntCase cases[] = {
        {2, 3, 5, -1, 6},
        {-4, 3, -1, -7, -12},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMin, kMin, kMin, 0, kMax},
        {kMax, kMin, -1, kMax, kMin},
        {kMin, kMax, -1, kMin, kMin},
        {999999999, 5, 1000000004, 999999994, kMax},
        {-999999999, 5, -999999994, -1000000004, kMin},
        {0, kMin, kMin, kMax, 0},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(math::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(math::saturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(math::saturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(CheckedMath, Int64ArithmeticSaturatesAndNarrows)
{
    EXPECT_EQ(math::saturatingAdd(kMax64, std::int64_t{1}), kMax64);
    EXPECT_EQ(math::saturatingAdd(kMin64, std::int64_t{-1}), kMin64);
    EXPECT_EQ(math::saturatingSub(kMin64, std::int64_t{1}), kMin64);
    EXPECT_EQ(math::saturatingSub(std::int64_t{0}, kMin64), kMax64);
    // The signs of the operands choose the limit: positive times negative ends at kMin64, while
    // the two negatives on the next line give 1.2e19, which ends at kMax64.
    EXPECT_EQ(math::saturatingMul(kMax64, std::int64_t{-2}), kMin64);
    EXPECT_EQ(math::saturatingMul(std::int64_t{-3000000000}, std::int64_t{-4000000000}), kMax64);
    EXPECT_EQ(math::saturatingMul(std::int64_t{3000000000}, std::int64_t{2}), 6000000000LL);
    EXPECT_EQ(math::saturateToInt(6000000000LL), kMax);
    EXPECT_EQ(math::saturateToInt(-6000000000LL), kMin);
    EXPECT_EQ(math::saturateToInt(-42), -42);
    // squared() takes an int and answers in 64 bits, so it needs no clamp: the largest case,
    // (-2^31)^2, is 2^62. Even 50000 squared, 2500000000, is too large for an int.
    EXPECT_EQ(math::squared(kMin), 4611686018427387904LL);
    EXPECT_EQ(math::squared(50000), 2500000000LL);
}

} // namespace

TEST(CheckedMath, PointsSaturatePartByPart)
{
    // Each coordinate is clamped by itself. Here x stops at kMax, while y = 3 + kMin fits and
    // stays exact.
    EXPECT_EQ(math::saturatingAdd(IPoint(kMax, 3), IPoint(5, kMin)), IPoint(kMax, kMin + 3));
    EXPECT_EQ(math::saturatingSub(IPoint(kMin, 3), IPoint(5, kMin)), IPoint(kMin, kMax));
}

// The point's own operators: scripts reach them through "+", "-", "Add" and AddPoints.
TEST(CheckedMath, PointOperatorsSaturate)
{
    struct Case {
        IPoint a, b, sum, difference;
    };
    // The operators must follow the same limits as the free functions. In the third row 0 - kMin
    // would be 2^31 and gives kMax; in the last one both sums are exactly -1 while both
    // differences hit a limit.
    const Case cases[] = {
        {IPoint(3, -4), IPoint(10, 20), IPoint(13, 16), IPoint(-7, -24)},
        {IPoint(kMax, 5), IPoint(1, 0), IPoint(kMax, 5), IPoint(kMax - 1, 5)},
        {IPoint(0, 0), IPoint(kMin, 0), IPoint(kMin, 0), IPoint(kMax, 0)},
        {IPoint(kMin, kMax), IPoint(-1, 1), IPoint(kMin, kMax), IPoint(kMin + 1, kMax - 1)},
        {IPoint(kMin, kMax), IPoint(kMax, kMin), IPoint(-1, -1), IPoint(kMin, kMax)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a + c.b, c.sum) << c.a.x << "," << c.a.y;
        EXPECT_EQ(c.a - c.b, c.difference) << c.a.x << "," << c.a.y;
        IPoint added = c.a;
        EXPECT_EQ(added.Add(c.b), c.sum);
    }
    // -kMin does not fit in an int and becomes kMax, whereas -kMax fits and stays exact.
    EXPECT_EQ(-IPoint(kMin, kMax), IPoint(kMax, -kMax));
}
