// Flight-path sets: reading a "Points" element (and the credits screen's form), the random point
// choice, places near a parameter, a bird's next hop, segment lengths and the other purchases.
#include "Estate/FlightPathSet.h"
#include "Support/FileTestSupport.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Parses the text and loads its root into a new set, which is returned by value and so outlives
// the document. The set comes back as loading leaves it, disabled; tests that query points go
// through usable() instead. The parse check is an EXPECT because gtest's ASSERT macros work only
// in functions that return void.
FlightPathSet setFrom(const std::string& xml, bool credits = false)
{
    Xml::ReadOnlyDocument document;
    EXPECT_TRUE(document.parse(xml, "test"));
    FlightPathSet set;
    if (credits)
        set.LoadCreditsVariant(*document.root());
    else
        set.Load(*document.root());
    return set;
}

// Builds one segment from (x, y) to (x2, y2) with both depths 0. The element name picks the list:
// "Point0" goes to list 0, "Point2" to list 2. Text in `extra` must bring its own leading space,
// as it follows the last attribute directly.
std::string point(const char* element, float x, float y, float x2, float y2, const char* extra = "")
{
    return std::string("<") + element + " x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' z='0' x2='" +
           std::to_string(x2) + "' y2='" + std::to_string(y2) + "' z2='0'" + extra + "/>";
}

// Enables the set after loading, since a set starts disabled and would otherwise be unusable for
// the queries.
FlightPathSet usable(const std::string& points)
{
    FlightPathSet set = setFrom("<Points Number='0'>" + points + "</Points>");
    set.SetEnabled(true);
    return set;
}

} // namespace

TEST(FlightPathSetLoad, ListsNamesAndTheStateAfterLoading)
{
    // The two Point0 elements stand on either side of Point2, so the lists must be filled by
    // element name and not by position: list 0 gets two points, list 1 none, list 2 one.
    FlightPathSet set = setFrom("<Points Number='4' name='Trees'><OtherPurchase num='2'/><OtherPurchase num='3'/>" +
                                point("Point0", 1, 2, 3, 4, " name='Leaves1'") + point("Point2", 5, 6, 7, 8) +
                                point("Point0", 9, 9, 9, 9) + "</Points>");
    EXPECT_EQ(set.GetNumber(), 4);
    EXPECT_EQ(set.GetName(), "Trees");
    EXPECT_EQ(set.GetOtherPurchaseCount(), 2);
    EXPECT_EQ(set.GetOtherPurchase(1), 3);
    EXPECT_EQ(set.GetPointCount(), 2);
    // A point without a name attribute reads "noName", while an index past the list reads as an
    // empty string, so the two cases can be told apart.
    EXPECT_EQ(set.GetPointName(0), "Leaves1");
    EXPECT_EQ(set.GetPointName(1), "noName");
    EXPECT_EQ(set.GetPointName(2), "");
    EXPECT_FALSE(set.IsUsable()) << "a set starts disabled";
    set.SetEnabled(true);
    EXPECT_TRUE(set.IsUsable());
    // IsUsable needs both the enabled flag and a point in the active list; here the flag stays on
    // and only the list changes.
    set.SetActiveList(1);
    EXPECT_FALSE(set.IsUsable()) << "list 1 is empty";
    set.SetActiveList(2);
    EXPECT_EQ(set.GetPointCount(), 1);
}

TEST(FlightPathSetLoad, BrokenNumbersReadZero)
{
    // The start reads as (0, 1, 2) and the end as (3, 0, 0). The length is sqrt(3² + 1²); the
    // depth of 2 is left out, or it would be sqrt(14).
    FlightPathSet set = setFrom("<Points Number='many'><Point0 x='a' y='1' z='2' x2='3'/></Points>");
    EXPECT_EQ(set.GetNumber(), 0);
    EXPECT_FLOAT_EQ(set.GetSegmentLength(0), std::sqrt(10.0f)) << "from (0, 1) to (3, 0): unreadable and missing read 0";
}

TEST(FlightPathSetLoad, CreditsLayoutMapsThePictureAreaOntoTheScreen)
{
    // The picture area from (140, 105) to (660, 495) is 520 by 390 and becomes 800 by 600, about
    // 1.54 times in both directions. Only Point1 matters for the queries below, because the
    // credits form makes list 1 the active one.
    FlightPathSet set = setFrom("<Points Number='3'><OtherPurchase num='5'/>" + point("Point1", 140, 105, 660, 495) +
                                    point("Point0", 1, 1, 1, 1) + "</Points>",
                                true);
    EXPECT_EQ(set.GetActiveList(), 1);
    ASSERT_EQ(set.GetOtherPurchaseCount(), 2);
    EXPECT_EQ(set.GetOtherPurchase(0), 3) << "the set's own number comes first";
    EXPECT_EQ(set.GetOtherPurchase(1), 5);
    set.SetEnabled(true);
    math::srand(3);
    int index = -1;
    const math::Vector3 end = set.GetRandomEndPoint(&index);
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(end.x, 800.0f);
    EXPECT_FLOAT_EQ(end.y, 600.0f);
    // The place (1, 1) is about 1.4 units from the mapped start, near enough for GetNextPoint to
    // return that end itself and not a place on the way, so the mapped corner can be read exactly.
    EXPECT_FLOAT_EQ(set.GetNextPoint(math::Vector3(1, 1, 0), 0).x, 0.0f) << "(140, 105) lands on (0, 0)";
}

TEST(FlightPathSetQueries, OnePointAlwaysGivesIndexZeroAndTwoAlternate)
{
    math::srand(11);
    FlightPathSet one = usable(point("Point0", 0, 0, 10, 0));
    for (int i = 0; i < 20; ++i) {
        int index = -1;
        one.GetRandomPoint(&index);
        ASSERT_EQ(index, 0);
    }
    FlightPathSet two = usable(point("Point0", 0, 0, 10, 0) + point("Point0", 50, 0, 60, 0));
    int previous = -1;
    // The first draw comes from GetRandomPoint and the later ones from GetRandomEndPoint: both
    // share the memory of the last index, so a change of method may not repeat it either. With two
    // points, "not the last one" means strict alternation.
    two.GetRandomPoint(&previous);
    for (int i = 0; i < 20; ++i) {
        int index = -1;
        two.GetRandomEndPoint(&index);
        ASSERT_NE(index, previous) << "draw " << i;
        previous = index;
    }
    // The index pointer may be null for a caller that wants only the place.
    FlightPathSet empty = usable("");
    EXPECT_EQ(empty.GetRandomPoint(nullptr), math::Vector3()) << "an empty list gives the origin, never an element";
}

TEST(FlightPathSetQueries, PointNearStaysWithinFifteenHundredthsOfTheParameter)
{
    math::srand(5);
    // The segment is 100 long, so 0.15 of the parameter is 15 units of x. Near parameters 0 and 1
    // the result must also stay on the segment: x lies in [0, 15) at the start and in (85, 100] at
    // the end.
    const FlightPathSet set = usable(point("Point0", 0, 0, 100, 0));
    for (int i = 0; i < 200; ++i) {
        const float atStart = set.GetPointNear(0.0f, 0).x;
        ASSERT_GE(atStart, 0.0f);
        ASSERT_LT(atStart, 15.0f);
        const float atEnd = set.GetPointNear(1.0f, 0).x;
        ASSERT_GT(atEnd, 85.0f);
        ASSERT_LE(atEnd, 100.0f);
    }
    EXPECT_EQ(set.GetPointNear(0.5f, 1), math::Vector3()) << "an index past the list is no place";
}

TEST(FlightPathSetQueries, NextPointTakesTheEndWithinTwentyUnitsElseMovesPartOfTheWay)
{
    math::srand(7);
    // Both ends at one place, so whichever end is chosen lies there.
    const FlightPathSet set = usable(point("Point0", 100, 0, 100, 0));
    for (int i = 0; i < 50; ++i) {
        // From 81 the end is 19 units off, inside the limit of twenty, so the exact end is
        // returned. From 0 it is 100 units off and the bird gets a place 20 to 40 units along.
        ASSERT_EQ(set.GetNextPoint(math::Vector3(81, 0, 0), 0), math::Vector3(100, 0, 0));
        const float moved = set.GetNextPoint(math::Vector3(0, 0, 0), 5).x;   // index past the list: a random one
        ASSERT_GE(moved, 20.0f);
        ASSERT_LT(moved, 40.0f);
    }
    // A disabled set returns the place it was given, depth included, although its list holds a
    // point.
    FlightPathSet off = usable(point("Point0", 100, 0, 100, 0));
    off.SetEnabled(false);
    EXPECT_EQ(off.GetNextPoint(math::Vector3(3, 4, 5), 0), math::Vector3(3, 4, 5)) << "an unusable set keeps the bird";
}

TEST(FlightPathSetQueries, SegmentLengthIgnoresDepth)
{
    // The flat distance is the 3-4-5 triangle. Counting the depth difference of 85 would give
    // about 85.1.
    const FlightPathSet set = usable("<Point0 x='0' y='0' z='5' x2='3' y2='4' z2='90'/>");
    EXPECT_FLOAT_EQ(set.GetSegmentLength(0), 5.0f);
    EXPECT_FLOAT_EQ(set.GetSegmentLength(1), 0.0f);
}

TEST(FlightPathSetQueries, OtherPurchaseChoiceAndOccupants)
{
    math::srand(9);
    // Index -1 asks for a random entry. The set's own number counts as a choice only while the set
    // is enabled, so the same list first gives kNoChoice and then 2.
    FlightPathSet own = setFrom("<Points Number='2'><OtherPurchase num='2'/></Points>");
    EXPECT_EQ(own.GetOtherPurchase(-1), FlightPathSet::kNoChoice) << "a disabled set's only entry is itself";
    own.SetEnabled(true);
    EXPECT_EQ(own.GetOtherPurchase(-1), 2);
    FlightPathSet none = setFrom("<Points Number='1'/>");
    EXPECT_EQ(none.GetOtherPurchase(-1), FlightPathSet::kNoChoice);
    EXPECT_EQ(none.GetOtherPurchase(0), FlightPathSet::kNoChoice);
    // This set stays disabled, so its own number 1 is passed over and each of the twenty draws
    // must give 4.
    FlightPathSet mixed = setFrom("<Points Number='1'><OtherPurchase num='1'/><OtherPurchase num='4'/></Points>");
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(mixed.GetOtherPurchase(-1), 4);

    // The count stops at zero: a removal without an occupant is ignored, both on a new set and
    // after the one added has left.
    none.RemoveOccupant();
    EXPECT_EQ(none.GetOccupants(), 0);
    none.AddOccupant();
    none.RemoveOccupant();
    none.RemoveOccupant();
    EXPECT_EQ(none.GetOccupants(), 0);
}

TEST(FlightPathSetGroup, SortsByNumberAndReportsGaps)
{
    // The log lies inside the temporary folder, so the folder is declared first: locals are
    // destroyed in reverse order, and the capture ends before the folder goes.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    std::vector<FlightPathSet> sets {setFrom("<Points Number='2'/>"), setFrom("<Points Number='0'/>"),
                                     setFrom("<Points Number='1'/>")};
    SortFlightPathSets(sets, "Butterfly");
    EXPECT_EQ(sets[0].GetNumber(), 0);
    EXPECT_EQ(sets[2].GetNumber(), 2);
    EXPECT_EQ(log.text().find("without gaps"), std::string::npos);
    // Four sets should carry the numbers 0 to 3, but sorted they read 0, 1, 2, 7, so the last one
    // is out of place and the gap is logged.
    sets.push_back(setFrom("<Points Number='7'/>"));
    SortFlightPathSets(sets, "Butterfly");
    EXPECT_NE(log.text().find("sets are not numbered 0 to 3 without gaps"), std::string::npos);
}
