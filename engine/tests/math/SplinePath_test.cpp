#include "math/FPoint.h"
#include "math/SplinePath.h"
#include "math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

SplinePath<float> openSpline(std::initializer_list<float> values)
{
    SplinePath<float> spline;
    for (float v : values)
        spline.addKey(v);
    spline.CalculateGradient(false);
    return spline;
}

TEST(SplinePath, OpenGradientsAndGlobalFrames)
{
    SplinePath<float> line = openSpline({0, 10, 20});
    ASSERT_EQ(line.getKeys().size(), 3u);
    for (const auto& key : line.getKeys())
        EXPECT_FLOAT_EQ(key.gradient, 10);
    EXPECT_FLOAT_EQ(line.getGlobalFrame(0.25f), 5);
    EXPECT_FLOAT_EQ(line.getGlobalFrame(0.5f), 10);
    EXPECT_FLOAT_EQ(line.getGlobalFrame(1), 20);
    EXPECT_FLOAT_EQ(line.getGlobalFrame(7), 20);
    EXPECT_FLOAT_EQ(line.getGradient(0, 0.5f), 10); // a straight line at even speed
    EXPECT_EQ(line.getSectors(), 2);

    SplinePath<float> hill = openSpline({0, 10, 0});
    EXPECT_FLOAT_EQ(hill.getKeys()[0].gradient, 10);
    EXPECT_FLOAT_EQ(hill.getKeys()[1].gradient, 0);
    EXPECT_FLOAT_EQ(hill.getKeys()[2].gradient, -10);
    EXPECT_FLOAT_EQ(hill.getGlobalFrame(0.5f), 10);
    EXPECT_FLOAT_EQ(hill.getFrame(0, 1), 10);
    EXPECT_FLOAT_EQ(hill.getGradient(0, 1), 0);
}

TEST(SplinePath, ClosedAppendsTheFirstKey)
{
    SplinePath<float> loop;
    loop.addKey(0);
    loop.addKey(10);
    EXPECT_EQ(loop.CalculateGradient(true), 2);
    ASSERT_EQ(loop.getKeys().size(), 3u);
    EXPECT_FLOAT_EQ(loop.getKeys()[2].value, 0);
    for (const auto& key : loop.getKeys())
        EXPECT_FLOAT_EQ(key.gradient, 0);
}

TEST(SplinePath, GradientsEqualValuesUntilCalculated)
{
    SplinePath<float> raw;
    raw.addKey(0);
    raw.addKey(10);
    EXPECT_FLOAT_EQ(raw.getKeys()[1].gradient, 10);
    const float before = raw.getGlobalFrame(0.5f); // 0.5*10 + 0.125*0 - 0.125*10
    raw.CalculateGradient(false);
    EXPECT_FLOAT_EQ(before, 3.75f);
    EXPECT_FLOAT_EQ(raw.getGlobalFrame(0.5f), 5);
}

TEST(SplinePath, FewKeysAndOutOfRangeInputStayInside)
{
    SplinePath<float> single;
    single.addKey(4);
    EXPECT_EQ(single.getSectors(), 0);
    EXPECT_EQ(single.CalculateGradient(false), 0);
    EXPECT_FLOAT_EQ(single.getKeys()[0].gradient, 4);
    for (float t : {0.0f, 0.5f, 1.0f, 3.0f, std::numeric_limits<float>::infinity()})
        EXPECT_FLOAT_EQ(single.getGlobalFrame(t), 4);

    SplinePath<float> empty;
    EXPECT_EQ(empty.getSectors(), -1);
    EXPECT_EQ(empty.CalculateGradient(true), -1);
    EXPECT_TRUE(empty.getKeys().empty());
    EXPECT_FLOAT_EQ(empty.getGlobalFrame(0.5f), 0);
    EXPECT_FLOAT_EQ(empty.getFrame(3, 0.5f), 0);

    SplinePath<float> line = openSpline({0, 10, 20});
    EXPECT_FLOAT_EQ(line.getGlobalFrame(-0.5f), 0);
    EXPECT_FLOAT_EQ(line.getGlobalFrame(std::nanf("")), 0);
    EXPECT_FLOAT_EQ(line.getFrame(-3, 0), 0);  // clamped to the first segment
    EXPECT_FLOAT_EQ(line.getFrame(9, 1), 20);  // clamped to the last
}

TEST(SplinePath, VectorAndPointSplinesWorkPerComponent)
{
    SplinePath<math::Vector3> path;
    path.addKey(math::Vector3(0, 0, 0));
    path.addKey(math::Vector3(10, 20, 30));
    path.addKey(math::Vector3(20, 40, 60));
    path.CalculateGradient(false);
    const math::Vector3 middle = path.getGlobalFrame(0.25f);
    EXPECT_FLOAT_EQ(middle.x, 5);
    EXPECT_FLOAT_EQ(middle.y, 10);
    EXPECT_FLOAT_EQ(middle.z, 15);

    SplinePath<FPoint> points;
    points.addKey(FPoint(0, 0));
    points.addKey(FPoint(10, -10));
    points.CalculateGradient(false);
    const FPoint half = points.getGlobalFrame(0.5f);
    EXPECT_FLOAT_EQ(half.x, 5);
    EXPECT_FLOAT_EQ(half.y, -5);
    points.Clear();
    EXPECT_EQ(points.getSectors(), -1);
}

TEST(SplinePath, GlobalGradientIsTheSegmentsDerivativeWithTheLastKeysGradientAtTheEnd)
{
    SplinePath<float> s;
    s.addKey(0);
    s.addKey(10);
    s.addKey(40);
    s.CalculateGradient(false); // gradients 10, 20, 30
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.0f), 10);
    // Segment 0 at s = 0.5: 1.5 × 10 − 0.25 × 10 − 0.25 × 20.
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.25f), 7.5f);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.25f), s.getGradient(0, 0.5f));
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.5f), 20);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(1.0f), 30);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(7.0f), 30);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(-1.0f), 10);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(std::nanf("")), 10);

    SplinePath<float> one;
    one.addKey(5);
    one.CalculateGradient(false);
    EXPECT_FLOAT_EQ(one.getGlobalGradient(0.3f), one.getKeys()[0].gradient);
    EXPECT_FLOAT_EQ(SplinePath<float>().getGlobalGradient(0.5f), 0);
}

} // namespace
