/*
 * Checks a cubic curve through evenly spaced keys, for floats, 3D vectors and 2D points. Keys are
 * added first, then CalculateGradient() works out the gradients and returns the number of
 * segments; until it runs, a gradient is a copy of its key's value and bends the curve
 * differently. The global readers spread 0 to 1 over the whole path, while getFrame() and
 * getGradient() take a segment number and a position inside it. With three keys, 0.25 globally is
 * segment 0 at 0.5. An open path takes one-sided differences at its ends, and a closed one gets
 * its first key appended.
 */
#include "math/FPoint.h"
#include "math/SplinePath.h"
#include "math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// Builds an open path ready for reading: the gradients depend on neighbouring keys, so they are
// calculated after the last key is in.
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
    // The ends take the one-sided differences 10 - 0 and 0 - 10. The middle key takes half the
    // difference of its neighbours, (0 - 0) / 2, so the curve is level at the top.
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
    // The result counts segments, not keys: 0, 10 and the appended 0 make two. The middle gradient
    // is (0 - 0) / 2, and at the seam both neighbours are 10, so it is flat there too.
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
    // Has to be read before CalculateGradient(), while the gradients are still the key values 0
    // and 10.
    const float before = raw.getGlobalFrame(0.5f); // 0.5*10 + 0.125*0 - 0.125*10
    raw.CalculateGradient(false);
    EXPECT_FLOAT_EQ(before, 3.75f);
    // Both gradients are now 10, so their parts cancel: 5 + 0.125*10 - 0.125*10 = 5.
    EXPECT_FLOAT_EQ(raw.getGlobalFrame(0.5f), 5);
}

TEST(SplinePath, FewKeysAndOutOfRangeInputStayInside)
{
    SplinePath<float> single;
    single.addKey(4);
    // Segments are keys minus one, so one key gives 0 and an empty path gives -1. Code that loops
    // or divides by this number has to allow for both.
    EXPECT_EQ(single.getSectors(), 0);
    EXPECT_EQ(single.CalculateGradient(false), 0);
    EXPECT_FLOAT_EQ(single.getKeys()[0].gradient, 4);
    // With one key there is nothing to interpolate, so its value comes back whatever the
    // parameter, infinity included.
    for (float t : {0.0f, 0.5f, 1.0f, 3.0f, std::numeric_limits<float>::infinity()})
        EXPECT_FLOAT_EQ(single.getGlobalFrame(t), 4);

    SplinePath<float> empty;
    EXPECT_EQ(empty.getSectors(), -1);
    // Closing an empty path has no first key to append, so it stays empty.
    EXPECT_EQ(empty.CalculateGradient(true), -1);
    EXPECT_TRUE(empty.getKeys().empty());
    EXPECT_FLOAT_EQ(empty.getGlobalFrame(0.5f), 0);
    EXPECT_FLOAT_EQ(empty.getFrame(3, 0.5f), 0);

    SplinePath<float> line = openSpline({0, 10, 20});
    EXPECT_FLOAT_EQ(line.getGlobalFrame(-0.5f), 0);
    // NaN is treated like a parameter before the start and gives the first key; turned into a
    // segment index unchecked, it would be undefined.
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
    // A quarter of two segments is the middle of segment 0. The keys lie on a straight line, so
    // the result is half of (10, 20, 30).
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
    // The middle gradient is (40 - 0) / 2 = 20; the ends are 10 - 0 and 40 - 10.
    s.CalculateGradient(false); // gradients 10, 20, 30
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.0f), 10);
    // Segment 0 at s = 0.5: 1.5 × 10 − 0.25 × 10 − 0.25 × 20.
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.25f), 7.5f);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.25f), s.getGradient(0, 0.5f));
    // 0.5 falls on the middle key, where the derivative equals that key's gradient. From 1.0 on,
    // the last key's 30 is held.
    EXPECT_FLOAT_EQ(s.getGlobalGradient(0.5f), 20);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(1.0f), 30);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(7.0f), 30);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(-1.0f), 10);
    EXPECT_FLOAT_EQ(s.getGlobalGradient(std::nanf("")), 10);

    SplinePath<float> one;
    one.addKey(5);
    one.CalculateGradient(false);
    // Without a segment there is no derivative, so the key's own gradient is returned, which here
    // is still the copy of its value.
    EXPECT_FLOAT_EQ(one.getGlobalGradient(0.3f), one.getKeys()[0].gradient);
    EXPECT_FLOAT_EQ(SplinePath<float>().getGlobalGradient(0.5f), 0);
}

// The point spline: a key is the point and its gradient, four floats; the gradient starts as a copy
// of the point.
TEST(SplinePath, PointKeysAndTheirGradientsOpenAndClosed)
{
    using Key = SplinePath<FPoint>::Key;
    static_assert(sizeof(Key) == 4 * sizeof(float));
    // Padding or a changed member order would stop the build here.
    static_assert(offsetof(Key, value) == 0 && offsetof(Key, gradient) == 2 * sizeof(float));
    // The label is printed on failure, because a line number inside this lambda does not tell
    // which call failed.
    auto expectPoint = [](const FPoint& p, float x, float y, const char* what) {
        EXPECT_FLOAT_EQ(p.x, x) << what;
        EXPECT_FLOAT_EQ(p.y, y) << what;
    };

    SplinePath<FPoint> one;
    one.addKey(FPoint(3, 4));
    expectPoint(one.getKeys()[0].gradient, 3, 4, "a new key's gradient");
    EXPECT_EQ(one.CalculateGradient(false), 0);
    expectPoint(one.getKeys()[0].gradient, 3, 4, "an open path of one key keeps it");

    SplinePath<FPoint> two;
    two.addKey(FPoint(1, 2));
    two.addKey(FPoint(5, -4));
    EXPECT_EQ(two.CalculateGradient(false), 1);
    expectPoint(two.getKeys()[0].gradient, 4, -6, "open start: one-sided, not halved");
    expectPoint(two.getKeys()[1].gradient, 4, -6, "open end");

    SplinePath<FPoint> loopOfOne;
    loopOfOne.addKey(FPoint(7, 8));
    // Closing appends a copy even to a single key, which makes one segment of zero length. Both
    // neighbours are the same point, so the gradients become zero and replace the copied (7, 8).
    EXPECT_EQ(loopOfOne.CalculateGradient(true), 1);
    ASSERT_EQ(loopOfOne.getKeys().size(), 2u);
    for (const Key& key : loopOfOne.getKeys()) {
        expectPoint(key.value, 7, 8, "closed one key: two equal keys");
        expectPoint(key.gradient, 0, 0, "closed one key: no slope");
    }

    const FPoint a(0, 0), b(10, 2), c(4, 12);
    SplinePath<FPoint> loop;
    loop.addKey(a);
    loop.addKey(b);
    loop.addKey(c);
    EXPECT_EQ(loop.CalculateGradient(true), 3);
    const std::vector<Key>& keys = loop.getKeys();
    ASSERT_EQ(keys.size(), 4u);
    expectPoint(keys[3].value, a.x, a.y, "the closing key is the first");
    // The neighbours across the seam are B and C: ((10 - 4) / 2, (2 - 12) / 2) = (3, -5). Both
    // ends share it, so the loop has no kink where it meets.
    expectPoint(keys[0].gradient, 3, -5, "closed start: half of B - C");
    expectPoint(keys[3].gradient, 3, -5, "closed end: the start's gradient");
    expectPoint(keys[1].gradient, 2, 6, "inner: half of C - A");
    expectPoint(keys[2].gradient, -5, -1, "inner: half of A - B");

    // Running again closes the closed path once more.
    EXPECT_EQ(loop.CalculateGradient(true), 4);
    ASSERT_EQ(loop.getKeys().size(), 5u);
    expectPoint(loop.getKeys()[4].value, a.x, a.y, "another closing key");
    // The keys are now A, B, C, A, A. The start looks back to the key before the newest one, which
    // is A and no longer C: (10 - 0) / 2 and (2 - 0) / 2. Calling again on a closed path therefore
    // changes its shape.
    expectPoint(loop.getKeys()[0].gradient, 5, 1, "half of B - the old last key (A)");

    SplinePath<FPoint> none;
    EXPECT_EQ(none.CalculateGradient(true), -1);
    EXPECT_TRUE(none.getKeys().empty());
}

} // namespace
