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
