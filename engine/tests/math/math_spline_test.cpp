// TimedSpline, KeyCurve and FPointPath.
#include <gtest/gtest.h>

#include <cmath>

#include "math/FPointPath.h"
#include "math/KeyCurve.h"
#include "math/TimedSpline.h"

TEST(TimedSpline, TwoKeysGiveCatmullRomEnds) {
    TimedSpline s;
    s.addKey(0, 0);
    s.addKey(1, 10);
    s.CalculateGradient(false);
    EXPECT_FLOAT_EQ(s.getKeys()[0].outTangent, 5);
    EXPECT_FLOAT_EQ(s.getKeys()[1].inTangent, 5);
    EXPECT_FLOAT_EQ(s.getValue(0.5f), 5);
    EXPECT_FLOAT_EQ(s.getValue(0), 0);
    EXPECT_FLOAT_EQ(s.getValue(1), 10);
    // The derivative in the segment's own parameter, not per unit of time.
    EXPECT_FLOAT_EQ(s.getGradient(0), 5);
}

TEST(TimedSpline, SortsKeysAndUsesTheEnclosingSegment) {
    TimedSpline s;
    s.addKey(2, 20);
    s.addKey(0, 0);
    s.addKey(1, 5);
    s.CalculateGradient(false);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s.getKeys()[0].time, 0);
    EXPECT_EQ(s.getKeys()[2].time, 2);
    EXPECT_FLOAT_EQ(s.getValue(1), 5);
    EXPECT_FLOAT_EQ(s.getValue(2), 20);
    // Inner tangent shared between equal durations: m = 0.5*5 + 0.5*15 = 10.
    EXPECT_FLOAT_EQ(s.getKeys()[1].inTangent, 10);
    EXPECT_FLOAT_EQ(s.getKeys()[1].outTangent, 10);
    // Before the first key the first segment is extrapolated.
    EXPECT_FLOAT_EQ(s.getValue(0), 0);
    EXPECT_NE(s.getValue(-0.5f), 0);
}

TEST(TimedSpline, ClosedAppendsTheFirstKeyAtTimeOne) {
    TimedSpline s;
    s.addKey(0, 3);
    s.addKey(0.5f, 7);
    s.CalculateGradient(true);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s.getKeys()[2].time, 1);
    EXPECT_FLOAT_EQ(s.getValue(1), 3);
}

TEST(TimedSpline, FewKeysAndZeroDurations) {
    TimedSpline s;
    EXPECT_EQ(s.getValue(0.3f), 0);
    s.addKey(0.5f, 4);
    s.CalculateGradient(false);
    EXPECT_EQ(s.getValue(0.3f), 4);
    EXPECT_EQ(s.getGradient(0.3f), 0);
    s.addKey(0.5f, 6);  // same time: no segment length
    s.CalculateGradient(false);
    EXPECT_TRUE(std::isfinite(s.getValue(0.2f)));
    s.Clear();
    EXPECT_EQ(s.size(), 0u);
}

TEST(KeyCurve, ValuesAtKeysAndBetween) {
    KeyCurve c;
    c.addKey(0, 0);
    c.addKey(0.5f, 10);
    c.addKey(1, 0);
    c.CalculateGradient();
    EXPECT_EQ(c.getKeys()[0].outTangent, 0);
    EXPECT_EQ(c.getKeys()[1].inTangent, 0);  // (0 - 0) / 1
    EXPECT_FLOAT_EQ(c.getValue(0.5f), 10);
    EXPECT_FLOAT_EQ(c.getValue(-1), 0);
    EXPECT_FLOAT_EQ(c.getValue(2), 0);
    EXPECT_FLOAT_EQ(c.getValue(0.25f), 5);  // flat tangents: smoothstep midpoint
    EXPECT_FLOAT_EQ(c.getGradient(0.25f), 15);  // per unit of s, not divided by dt
    EXPECT_FLOAT_EQ(c.getGradient(0.5f), 0);
}

TEST(KeyCurve, FixedTangentsAreKept) {
    KeyCurve c;
    c.addKey(0, 0);
    c.addKey(0.5f, 1, 4, 4);
    c.addKey(1, 2);
    c.CalculateGradient();
    EXPECT_EQ(c.getKeys()[1].inTangent, 4);
    // A flat segment (no change, no tangents) holds its value.
    KeyCurve flat;
    flat.addKey(0, 3);
    flat.addKey(1, 3);
    flat.CalculateGradient();
    EXPECT_EQ(flat.getValue(0.37f), 3);
    EXPECT_EQ(flat.getGradient(0.37f), 0);
}

TEST(KeyCurve, SingleMissingAndShortKeys) {
    KeyCurve c;
    EXPECT_EQ(c.getValue(0.5f), 0);
    EXPECT_EQ(c.getGradient(0.5f), 0);
    c.addKey(0, 7);
    for (float t : {-1.0f, 0.0f, 0.4f, 1.0f, 3.0f}) EXPECT_EQ(c.getValue(t), 7) << t;
    EXPECT_EQ(c.getGradient(0.4f), 0);
    // Keys that stop before 1: the last value holds.
    c.addKey(0.5f, 9);
    c.CalculateGradient();
    EXPECT_EQ(c.getValue(0.8f), 9);
    EXPECT_TRUE(std::isfinite(c.getGradient(0.8f)));
}

TEST(FPointPath, OpenPathByChordLength) {
    FPointPath p;
    p.addKey(FPoint(0, 0));
    p.addKey(FPoint(10, 0));
    p.addKey(FPoint(10, 10));
    p.CalculateParams();
    EXPECT_FLOAT_EQ(p.getKeys()[1].t, 0.5f);
    EXPECT_FLOAT_EQ(p.getLength(), 20.02f);
    EXPECT_EQ(p.getPoint(0.5f), FPoint(10, 0));
    EXPECT_EQ(p.getPoint(0), FPoint(0, 0));
    EXPECT_EQ(p.getPoint(1), FPoint(10, 10));
    // Open ends take the one-sided difference.
    EXPECT_EQ(p.outTangent(0), FPoint(20, 0));
    EXPECT_EQ(p.inTangent(2), FPoint(0, 20));
    EXPECT_EQ(p.getGradient(0), FPoint(20, 0));
    EXPECT_EQ(p.getGradient(1), FPoint(0, 20));
    const FPoint mid = p.getPoint(0.25f);
    EXPECT_GT(mid.x, 0);
    EXPECT_LT(mid.x, 10);
}

TEST(FPointPath, ClosedPathWrapsAround) {
    FPointPath p;
    p.setClosed(true);
    p.addKey(FPoint(0, 0));
    p.addKey(FPoint(10, 0));
    p.addKey(FPoint(10, 10));
    p.addKey(FPoint(0, 10));
    p.CalculateParams();
    EXPECT_FLOAT_EQ(p.getLength(), 40.04f);
    EXPECT_EQ(p.getPoint(1), FPoint(0, 0));
    EXPECT_EQ(p.getPoint(3.0f), FPoint(0, 0));
    // The closing segment runs from the last key back to the first.
    const FPoint closing = p.getPoint(0.875f);
    EXPECT_NEAR(closing.x, 0, 1.5f);
    EXPECT_NEAR(closing.y, 5, 0.5f);
    // The first key's tangent looks across the seam: (p1 - p3) / (t1 - t3 + 1).
    EXPECT_NEAR(p.outTangent(0).x, 20, 1e-3);
    EXPECT_NEAR(p.outTangent(0).y, -20, 1e-3);
    EXPECT_EQ(p.getGradient(1), p.inTangent(0));
}

TEST(FPointPath, OneSidedFlags) {
    FPointPath p;
    p.addKey(FPoint(0, 0));
    p.addKey(FPoint(10, 0), true, true);  // a corner
    p.addKey(FPoint(10, 10));
    p.CalculateParams();
    EXPECT_EQ(p.inTangent(1), FPoint(20, 0));
    EXPECT_EQ(p.outTangent(1), FPoint(0, 20));
}

TEST(FPointPath, DegeneratePaths) {
    FPointPath p;
    EXPECT_EQ(p.getPoint(0.5f), FPoint(0, 0));
    EXPECT_EQ(p.getGradient(0.5f), FPoint(0, 0));
    p.addKey(FPoint(3, 4));
    p.CalculateParams();
    EXPECT_EQ(p.getPoint(0.5f), FPoint(3, 4));
    // Parameters never assigned: no division by a zero span.
    p.addKey(FPoint(5, 5));
    const FPoint q = p.getPoint(0.5f);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}
