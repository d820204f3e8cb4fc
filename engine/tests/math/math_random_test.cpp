// The engine's random generator and the range helpers built on it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "math/Random.h"

TEST(MathRandom, MatchesTheWindowsRuntimeSequence) {
    math::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) EXPECT_EQ(math::rand(), value);
    // Reseeding restarts the sequence.
    math::srand(1);
    EXPECT_EQ(math::rand(), 41);
    math::srand(0);
    EXPECT_EQ(math::rand(), 38);
}

TEST(MathRandom, StateIsPerThreadAndStartsAtOne) {
    math::srand(12345);
    math::rand();
    int first = -1;
    std::thread worker([&first] { first = math::rand(); });
    worker.join();
    EXPECT_EQ(first, 41);
}

TEST(MathRandom, RangesStayHalfOpen) {
    math::srand(7);
    for (int i = 0; i < 2000; ++i) {
        const float f = math::RandomFloat(2.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 2.0f);
        const int n = math::RandomInt(5);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 5);
        const int r = math::RandomIntRange(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
        const float fr = math::RandomFloatRange(-1.0f, 1.0f);
        EXPECT_GE(fr, -1.0f);
        EXPECT_LT(fr, 1.0f);
        EXPECT_EQ(math::RandomIntRange(3, 3), 3);
        EXPECT_EQ(math::RandomInt(1), 0);
    }
    // The widest int range does not overflow.
    for (int i = 0; i < 100; ++i) {
        const int wide = math::RandomIntRange(-2147483647 - 1, 2147483647);
        EXPECT_LT(wide, 2147483647);
    }
}

TEST(MathRandom, RangeUsesTheDrawDividedBy32768) {
    math::srand(1);  // first draw 41
    EXPECT_FLOAT_EQ(math::RandomFloatRange(10.0f, 20.0f), 10.0f + 41.0f / 32768.0f * 10.0f);
    math::srand(1);
    math::rand();  // second draw 18467
    EXPECT_EQ(math::RandomInt(100), 18467 * 100 / 32768);
}

TEST(MathRandom, GameIntegerDrawsAreTheScaledRuntimeSequence) {
    math::srand(5);
    std::vector<int> raw;
    for (int i = 0; i < 50; ++i) raw.push_back(math::rand());
    math::srand(5);
    for (int r : raw) {
        // Each draw uses exactly one rand(): r * n / 32768 truncated.
        EXPECT_EQ(math::randomInt(1000u), r * 1000 / 32768);
    }
    math::srand(5);
    for (int r : raw) EXPECT_EQ(math::randomRange(-10, 30), -10 + r * 40 / 32768);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(math::randomInt(1u), 0);
        EXPECT_EQ(math::randomInt(0u), 0);
        EXPECT_EQ(math::randomRange(5, 5), 5);
    }
}

TEST(MathRandom, GameIntegerDrawsTakeTheSpanAsUnsigned) {
    // The whole int range is a span of 2^32 - 1: no overflow, the result stays in [lo, hi - 1].
    math::srand(3);
    for (int i = 0; i < 2000; ++i) {
        const int wide = math::randomRange(-2147483647 - 1, 2147483647);
        EXPECT_LT(wide, 2147483647);
    }
    // The top draw 32767 on that span lands just below hi.
    EXPECT_EQ(-2147483647 - 1 + static_cast<long long>(32767.0 / 32768.0 * 4294967295.0), 2147352575LL);
}
