/*
 * Reads animation channels from XML text and checks the values sampled between, on and outside
 * their keys. Frame numbers become times from 0 to 1 when a track is loaded, and the tests convert
 * their own frames with FrameTime in the same way. Tangents are worked out from the neighbouring
 * keys and the flags, and angle tracks also choose the shorter direction and wrap their result.
 */
#include "Anim/MoviePlayerTrack.h"

#include "Xml/TinyXml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A track read from a channel element's text, in a scene of frameCount frames.
MoviePlayerTrack trackFrom(const std::string& xml, int frameCount = 101, bool angle = false)
{
    // The track is returned after the document is gone, so Load must copy the keys rather than
    // point into the XML.
    Xml::TiXmlDocument document;
    document.Parse(xml.c_str());
    MoviePlayerTrack track(angle);
    track.Load(document.RootElement(), frameCount);
    return track;
}

// Gives both keys the same flags, so that the segment is of one kind from end to end.
std::string twoKeys(const std::string& flags, float from = 0.0f, float to = 10.0f)
{
    return "<x><key t='0' value='" + std::to_string(from) + "' " + flags + "/><key t='100' value='"
           + std::to_string(to) + "' " + flags + "/></x>";
}

struct SampleCase
{
    const char* name;
    std::string xml;
    int frame;
    float expected;
};

TEST(MoviePlayerTrack, SamplesBetweenKeysByTheirFlags)
{
    const SampleCase cases[] = {
        {"linear, middle", twoKeys("linear='true'"), 50, 5.0f},
        {"linear, quarter", twoKeys("linear='true'"), 25, 2.5f},
        // Both end tangents are half the change: the curve passes the middle but bends elsewhere.
        {"no flag, middle", twoKeys(""), 50, 5.0f},
        {"no flag, quarter", twoKeys(""), 25, 2.03125f},
        // Flat keys: smoothstep.
        {"const, quarter", twoKeys("const='true'"), 25, 1.5625f},
        // Only the exact text "true" counts.
        {"TRUE is no flag", twoKeys("linear='TRUE'"), 25, 2.03125f},
        // One linear end is not enough for a straight segment.
        {"one end linear", "<x><key t='0' value='0' linear='true'/><key t='100' value='10'/></x>", 25, 2.03125f},
        {"before the first key", "<x><key t='20' value='3'/><key t='80' value='9'/></x>", 10, 3.0f},
        {"after the last key", "<x><key t='20' value='3'/><key t='80' value='9'/></x>", 90, 9.0f},
        {"on a key", "<x><key t='0' value='1'/><key t='40' value='7'/><key t='100' value='2'/></x>", 40, 7.0f},
        {"one key", "<x><key t='30' value='4'/></x>", 70, 4.0f},
    };
    // For the curve without flags at a quarter, the values alone give 10 x 0.15625 = 1.5625, and
    // the two tangents of 5 add 5 x (0.140625 - 0.046875) = 0.46875, together 2.03125. With flat
    // keys the tangent part is zero and 1.5625 remains.
    for (const SampleCase& c : cases) {
        const MoviePlayerTrack track = trackFrom(c.xml);
        EXPECT_NEAR(track.Sample(MoviePlayerTrack::FrameTime(c.frame, 101)), c.expected, 1e-4f) << c.name;
    }
}

TEST(MoviePlayerTrack, KeyFramesCountInTheScenesFrames)
{
    const MoviePlayerTrack track = trackFrom("<x><key t='50' value='1'/></x>", 101);
    ASSERT_EQ(track.getKeys().size(), 1u);
    // Frames count from 0, so 101 of them span 100 steps and frame 50 lies at 50 / 100 = 0.5.
    EXPECT_FLOAT_EQ(track.getKeys().begin()->first, 0.5f);
    EXPECT_TRUE(track.isComputed());
}

TEST(MoviePlayerTrack, MiddleKeysTakeTheirNeighboursSlopeScaledBySegment)
{
    // Keys at 0, 0.25, 1 with values 0, 5, 10: the middle slope is 10 per unit of time.
    const MoviePlayerTrack track = trackFrom("<x><key t='0' value='0'/><key t='25' value='5'/><key t='100' value='10'/></x>");
    // The keys are looked up by their exact float time, which works here because 0.25 has an exact
    // binary form; at throws if it is missing.
    const MoviePlayerTrackKey& middle = track.getKeys().at(0.25f);
    // The slope of 10 is multiplied by the length of the segment on each side: 10 x 0.25 = 2.5
    // before the key and 10 x 0.75 = 7.5 after it. The mean is half their sum.
    EXPECT_NEAR(middle.inTangent, 2.5f, 1e-5f);
    EXPECT_NEAR(middle.outTangent, 7.5f, 1e-5f);
    EXPECT_NEAR(middle.meanTangent, 5.0f, 1e-5f);
}

TEST(MoviePlayerTrack, AnglesTurnTheShortWayAndStayInOneTurn)
{
    const MoviePlayerTrack track = trackFrom("<angle><key t='0' value='350'/><key t='100' value='10'/></angle>", 101, true);
    // Through 0, not back through 180.
    EXPECT_NEAR(track.Sample(0.5f), 0.0f, 1e-3f);
    for (int frame = 1; frame < 100; ++frame) {
        const float value = track.Sample(MoviePlayerTrack::FrameTime(frame, 101));
        EXPECT_GE(value, 0.0f) << frame;
        EXPECT_LT(value, 360.0f) << frame;
        EXPECT_TRUE(value >= 350.0f || value <= 10.0f) << frame << ": " << value;
    }
    // The other way round too.
    const MoviePlayerTrack back = trackFrom("<angle><key t='0' value='10' linear='true'/><key t='100' value='350' linear='true'/></angle>", 101, true);
    // The short way is -20: a quarter gives 10 - 5 = 5, and three quarters give 10 - 15 = -5,
    // wrapped to 355.
    EXPECT_NEAR(back.Sample(0.25f), 5.0f, 1e-3f);
    EXPECT_NEAR(back.Sample(0.75f), 355.0f, 1e-3f);
}

TEST(MoviePlayerTrack, EmptyTrackGivesItsDefault)
{
    MoviePlayerTrack zoom(false, 1.0f);
    // A null element stands for a channel the object does not have. The default of 1 then keeps a
    // zoom from collapsing to 0.
    zoom.Load(nullptr, 101);
    EXPECT_FLOAT_EQ(zoom.Sample(0.3f), 1.0f);
}

} // namespace
