// Points, rectangles, colours and the scalar helpers: parsing tables and arithmetic.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "math/Color.h"
#include "math/FPoint.h"
#include "math/FRect.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"
#include "math/Vertex2D.h"

namespace {

// Parses one XML element with TinyXML and keeps the document alive.
struct TinyElement {
    // Elements belong to doc, so a pointer from get() is valid only while this object lives. The
    // temporaries in the tests last until the end of the full expression, long enough for the
    // constructor that reads them.
    TiXmlDocument doc;
    explicit TinyElement(const std::string& xml) { doc.Parse(xml.c_str()); }
    const TiXmlElement* get() const { return doc.RootElement(); }
};

// The same with rapidxml, which parses a writable copy in place.
struct RapidNode {
    // Declared before doc so that it is built first and destroyed last: rapidxml nodes point into
    // this buffer instead of copying names and values.
    std::vector<char> text;
    rapidxml::xml_document<> doc;
    explicit RapidNode(const std::string& xml) : text(xml.begin(), xml.end()) {
        // The iterator range leaves out the string's terminator, and parse() needs one to find the
        // end.
        text.push_back('\0');
        doc.parse<0>(text.data());
    }
    const rapidxml::xml_node<>* get() const { return doc.first_node(); }
};

}  // namespace

TEST(MathScalar, RoundingClampingAndComparison) {
    // Halves go away from zero. Adding 0.5 and flooring would turn -2.5 into -2 and fail the next
    // check.
    EXPECT_EQ(math::round(2.5f), 3);
    EXPECT_EQ(math::round(-2.5f), -3);
    EXPECT_EQ(math::round(-0.4f), 0);
    EXPECT_EQ(math::round(0.49f), 0);
    EXPECT_EQ(math::floor(-0.5f), -1);
    // The arguments are low, high, value: 1.5 is cut to the high bound 1.
    EXPECT_FLOAT_EQ(math::clamp(0.0f, 1.0f, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(math::clamp(0.0f, 1.0f, -1.0f), 0.0f);
    EXPECT_EQ(math::clamp(2, 5, 3), 3);
    // In float, 1.001f - 1.0f is about 0.00100005, slightly above the tolerance, and must still
    // count as equal. A plain "difference <= tolerance" would fail here.
    EXPECT_TRUE(math::isEqual(1.0f, 1.001f, 0.001f));
    EXPECT_FALSE(math::isEqual(1.0f, 1.0021f, 0.001f));
    EXPECT_EQ(math::sign(-7), -1);
    EXPECT_EQ(math::sign(0.0f), 0.0f);
    EXPECT_EQ(math::abs(-3), 3);
}

TEST(MathScalar, NextPowerOfTwo) {
    // Zero and negative numbers give 1, an exact power gives itself, and anything between goes up:
    // 257 becomes 512.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {256, 256}, {257, 512}};
    for (const auto& [n, expected] : cases) EXPECT_EQ(math::nextPowerOfTwo(n), expected) << n;
}

TEST(MathScalar, HermiteEndsAndDerivative) {
    // The arguments are start value, end value, start slope, end slope and t, so the curve must
    // give 2 and 7 at its ends and its derivative 1 and -3.
    EXPECT_FLOAT_EQ(math::hermite(2, 7, 1, -3, 0), 2);
    EXPECT_FLOAT_EQ(math::hermite(2, 7, 1, -3, 1), 7);
    EXPECT_FLOAT_EQ(math::hermiteDerivative(2, 7, 1, -3, 0), 1);
    EXPECT_FLOAT_EQ(math::hermiteDerivative(2, 7, 1, -3, 1), -3);
    EXPECT_FLOAT_EQ(math::easeOutQuad(0.5f), 0.75f);
    // With both slopes zero, the two ends weigh one half each at t = 0.5, which gives the midpoint
    // (2, 3).
    const FPoint p = math::hermite(FPoint(0, 1), FPoint(4, 5), FPoint(0, 0), FPoint(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 3);
}

TEST(MathScalar, LerpAndEase) {
    // t is clamped to 0..1, so values outside it give the nearer end rather than extrapolating.
    EXPECT_FLOAT_EQ(lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(lerp(2, 4, 0.25f), 2.5f);
    // The integer form truncates the offset, not the sum: 254.745 becomes 254. In the falling case
    // below, 10 - 5 gives 5, where truncating 4.5 would give 4.
    EXPECT_EQ(math::lerp<int>(0, 255, 0.999f), 254);
    EXPECT_EQ(math::lerp<int>(0, 255, 1.0f), 255);
    EXPECT_EQ(math::lerp<int>(10, 0, 0.55f), 5);  // offset -5.5 truncated toward zero
    // The last two arguments are the shares of time spent speeding up and slowing down. Top speed
    // is 1 / (1 - 0.1 - 0.1) = 1.25, so the position at 0.1 is 1.25 * 0.01 / 0.4 = 0.03125.
    EXPECT_FLOAT_EQ(ease(0.1f, 0.2f, 0.2f), 0.03125f);
    EXPECT_FLOAT_EQ(ease(0.5f, 0.2f, 0.2f), 0.5f);
    EXPECT_FLOAT_EQ(ease(0.3f, 0.0f, 0.0f), 0.3f);
    EXPECT_FLOAT_EQ(ease(0.3f, 1.0f, 0.0f), 0.09f);
    // Shares adding up to more than 1 are scaled down to a sum of 1: 0.8 / 1.6 = 0.5 each.
    for (float t : {0.1f, 0.4f, 0.7f, 0.95f}) EXPECT_FLOAT_EQ(ease(t, 0.8f, 0.8f), ease(t, 0.5f, 0.5f)) << t;
}

TEST(MathPoint, Arithmetic) {
    IPoint a(3, -4);
    EXPECT_EQ(-a, IPoint(-3, 4));
    EXPECT_EQ(a + IPoint(1, 1), IPoint(4, -3));
    EXPECT_EQ(a - IPoint(1, 1), IPoint(2, -5));
    EXPECT_TRUE(a != IPoint(3, 5));
    EXPECT_FALSE(a != IPoint(3, -4));
    // Add changes the point itself and returns a reference to it, unlike operator+, which left a
    // as it was.
    IPoint& same = a.Add(IPoint(10, 10));
    EXPECT_EQ(&same, &a);
    EXPECT_EQ(a, IPoint(13, 6));
    const math::Vector3 v = IPoint(2, 3).toVector3();
    EXPECT_EQ(v, math::Vector3(2, 3, 0));

    const FPoint f(3, 4);
    EXPECT_FLOAT_EQ(f.Length(), 5);
    EXPECT_FLOAT_EQ(f.GetDistanceTo(FPoint(0, 0)), 5);
    EXPECT_EQ(FPoint(2.5f, -2.5f).Rounded(), IPoint(3, -3));
    EXPECT_EQ(f * 2.0f, FPoint(6, 8));
    EXPECT_EQ(2.0f * f, FPoint(6, 8));
    EXPECT_EQ(f / 2.0f, FPoint(1.5f, 2));
    EXPECT_EQ(f.Scaled(2, -1), FPoint(6, -4));
    const FPoint r = FPoint(1, 0).Rotated(math::PI / 2);  // counter-clockwise
    // A float PI / 2 is not exact, so the cosine is only close to zero and needs a tolerance.
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // Angles below the x axis come out negative: -PI / 2 here, not 3 * PI / 2.
    EXPECT_NEAR(FPoint(0, -1).GetAngle(), -math::PI / 2, 1e-6);
    float x = 0, y = 0;
    f.GetXY(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(MathPoint, FromXml) {
    struct Case {
        const char* xml;
        IPoint expected;
    };
    // Leading digits count and the rest is dropped, so "12abc" reads as 12. A value without digits
    // and a missing attribute both read as 0.
    const Case tinyCases[] = {
        {"<P x=\"5\" y=\"-7\"/>", IPoint(5, -7)},
        {"<P x=\"12abc\"/>", IPoint(12, 0)},
        {"<P x=\"abc\" y=\"3\"/>", IPoint(0, 3)},
        {"<P/>", IPoint(0, 0)},
    };
    for (const Case& c : tinyCases) EXPECT_EQ(IPoint(TinyElement(c.xml).get()), c.expected) << c.xml;
    // The same table runs through both parsers, so the two constructors must agree on malformed
    // values too.
    for (const Case& c : tinyCases) EXPECT_EQ(IPoint(RapidNode(c.xml).get()), c.expected) << c.xml;
    // Attribute names are case-sensitive.
    EXPECT_EQ(IPoint(RapidNode("<P X=\"5\"/>").get()), IPoint(0, 0));
    // The cast picks the TinyXML overload; a null element gives the origin.
    EXPECT_EQ(IPoint(static_cast<const TiXmlElement*>(nullptr)), IPoint(0, 0));

    const FPoint f(RapidNode("<P x=\"1.5\" y=\"oops\"/>").get());
    EXPECT_EQ(f, FPoint(1.5f, 0));
}

TEST(MathRect, ContainsAndMoves) {
    const IRect r(0, 0, 10, 10);
    // Contains takes in the far edge at x + width, while ContainsHalfOpen stops short of it, so 9
    // is its last column here.
    EXPECT_TRUE(r.Contains(IPoint(10, 10)));
    EXPECT_FALSE(r.ContainsHalfOpen(IPoint(10, 10)));
    EXPECT_TRUE(r.ContainsHalfOpen(IPoint(0, 9)));
    EXPECT_FALSE(r.Contains(IPoint(-1, 5)));
    EXPECT_EQ(r.MovedTo(5, 6), IRect(5, 6, 10, 10));
    EXPECT_EQ(r.MovedBy(-1, 2), IRect(-1, 2, 10, 10));
    const IRect wide(1, 2, 30, 10);
    // Orientations 1 and 3 swap width and height and leave the corner in place; 2 changes nothing.
    EXPECT_EQ(wide.applyOrientation(1), IRect(1, 2, 10, 30));
    EXPECT_EQ(wide.applyOrientation(3), IRect(1, 2, 10, 30));
    EXPECT_EQ(wide.applyOrientation(2), wide);
    EXPECT_EQ(IRect(), IRect(0, 0, 0, 0));
}

TEST(MathRect, FromFRectTruncatesTowardZero) {
    // FRect takes left, right, top, bottom. The size is truncated from the float difference: 10.5
    // - 0.9 = 9.6 gives 9, where subtracting truncated edges would give 10.
    EXPECT_EQ(IRect(FRect(0.9f, 10.5f, -0.5f, 3.7f)), IRect(0, 0, 9, 4));
    EXPECT_EQ(FRect(0.9f, 10.5f, -0.5f, 3.7f).toIRect(), IRect(0, 0, 9, 4));
    EXPECT_EQ(FRect::fromIRect(IRect(1, 2, 3, 4)), FRect(1, 4, 2, 6));
}

TEST(MathRect, FromXml) {
    const char* xml = "<R x=\"1\" y=\"-2\" width=\"30\" height=\"40\"/>";
    EXPECT_EQ(IRect(TinyElement(xml).get()), IRect(1, -2, 30, 40));
    EXPECT_EQ(IRect(RapidNode(xml).get()), IRect(1, -2, 30, 40));
    // Missing attributes read as 0.
    EXPECT_EQ(IRect(TinyElement("<R x=\"5\"/>").get()), IRect(5, 0, 0, 0));
    EXPECT_EQ(IRect(RapidNode("<R width=\"5\"/>").get()), IRect(0, 0, 5, 0));
}

TEST(MathColor, FromText) {
    struct Case {
        const char* text;
        Color expected;
    };
    // After "#", each pair of hex digits fills one channel; otherwise decimal fields are split at
    // semicolons. Channels not reached stay 255, but a field that is empty or not a number reads
    // as 0. Only the low 8 bits are kept: 300 - 256 = 44.
    const Case cases[] = {
        {"#ff000080", Color(255, 0, 0, 128)},
        {"#ff00", Color(255, 0, 255, 255)},
        {"#abc", Color(0xab, 255, 255, 255)},  // no short form
        {"#A0B1C2", Color(0xa0, 0xb1, 0xc2, 255)},
        {"#", Color(255, 255, 255, 255)},
        {"10;20", Color(10, 20, 255, 255)},
        {"255;0;0", Color(255, 0, 0, 255)},
        {"300;0;0;0", Color(44, 0, 0, 0)},
        {"1;2;3;4;5", Color(1, 2, 3, 4)},
        {"", Color(255, 255, 255, 255)},
        {"x;;7", Color(0, 0, 7, 255)},
        {"-1", Color(255, 255, 255, 255)},  // low 8 bits of -1
    };
    for (const Case& c : cases) EXPECT_EQ(Color(std::string(c.text)), c.expected) << c.text;
    EXPECT_EQ(Color(static_cast<const char*>(nullptr)), Color());
}

TEST(MathColor, ConstructorsAndModulation) {
    EXPECT_EQ(Color(), Color(255, 255, 255, 255));
    EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
    EXPECT_EQ(Color(7), Color(255, 255, 255, 7));
    // The literal 0 must be taken as an alpha, not as a null text pointer, which would give opaque
    // white.
    EXPECT_EQ(Color(0), Color(255, 255, 255, 0));
    Color c(200, 100, 50, 255);
    // Channels are multiplied and divided by 255, truncating: 200 * 128 / 255 = 100. Dividing by
    // 256 would make the alpha 127.
    c *= Color(128, 128, 128, 128);
    EXPECT_EQ(c, Color(100, 50, 25, 128));
    EXPECT_EQ(parseByte("258"), 2);
    EXPECT_EQ(parseByte("abc"), 0);
    // Memory order red, green, blue, alpha.
    const Color m(1, 2, 3, 4);
    unsigned char bytes[4];
    std::memcpy(bytes, &m, 4);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    // The packed number has alpha in its top byte, whatever the order in memory.
    EXPECT_EQ(m.toARGB(), 0x04010203u);
    EXPECT_EQ(Color::fromARGB(0x04010203u), m);
}

TEST(MathColor, LerpTruncatesEachChannel) {
    const Color from(0, 255, 10, 100);
    const Color to(255, 0, 10, 200);
    EXPECT_EQ(math::lerpColor(from, to, -0.5f), from);
    EXPECT_EQ(math::lerpColor(from, to, 1.0f), to);
    EXPECT_EQ(math::lerpColor(from, to, 0.999f), Color(254, 1, 10, 199));  // each offset truncated toward zero
    // Red rises by 127 and green falls by 127, so they end at 127 and 128, not at the same value.
    EXPECT_EQ(math::lerpColor(from, to, 0.5f), Color(127, 128, 10, 150));
}

TEST(MathColor, FromXml) {
    // An unreadable attribute leaves the channel at 255, unlike a field in the text form, which
    // reads as 0; 256 still wraps to 0.
    EXPECT_EQ(Color(TinyElement("<C r=\"10\" g=\"256\" b=\"x\"/>").get()), Color(10, 0, 255, 255));
    EXPECT_EQ(Color(TinyElement("<C a=\"-1\"/>").get()), Color(255, 255, 255, 255));
    EXPECT_EQ(Color(TinyElement("<C r=\"1\" g=\"2\" b=\"3\" a=\"4\"/>").get()), Color(1, 2, 3, 4));
}

TEST(MathVertex, LayoutMatchesTheDevice) {
    const Vertex2D v(1, 2, 3, 0xFF00FF00u, 0.5f, 0.25f);
    // Three floats take 12 bytes, the packed colour 4 and the last two floats 8. Padding or a
    // reordered field would break these checks.
    EXPECT_EQ(sizeof(Vertex2D), 24u);
    EXPECT_EQ(offsetof(Vertex2D, color), 12u);
    EXPECT_EQ(v.color, 0xFF00FF00u);
    EXPECT_EQ(v.v, 0.25f);
}
