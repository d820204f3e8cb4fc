// The path map and the search on tiny maps drawn as text (Support/PathMapFixture.h).
#include <gtest/gtest.h>

#include <cmath>

#include "Characters/PathDirections.h"
#include "Support/PathMapFixture.h"

using pathtest::at;
using pathtest::Walker;

namespace {

// The usual test here draws a map into a file, makes a Walker, whose construction loads the map of
// its scene, and then reads what FindPath left in pathCells and pathPoints. Loaded maps are shared
// between walkers, so a second map drawn within one test is seen only after a reset or a fresh
// load.
class PathSearch : public pathtest::PathMapTest
{
};

// A path point keeps the ground height apart from y. The sum of both is the point as FindPath
// takes it, so results can be compared directly with the start and goal passed in.
IPoint pointOf(const PathPoint& point) { return IPoint(point.x, point.y + point.height); }

} // namespace

TEST_F(PathSearch, StartAndGoalInOneCellGiveTheExactPoints)
{
    writeGarden({"...", "...", "..."});
    Walker butler(1, true);
    const IPoint start = at(1, 1) + IPoint(1, 1);
    const IPoint goal = at(1, 1) + IPoint(-2, 2);
    butler.FindPath(start, goal);
    EXPECT_EQ(butler.pathCells, (std::vector<CellIndex>{CellIndex(1, 1)}));
    ASSERT_EQ(butler.pathPoints.size(), 2u);
    EXPECT_EQ(pointOf(butler.pathPoints[0]), start);
    EXPECT_EQ(pointOf(butler.pathPoints[1]), goal);
    EXPECT_EQ(butler.pathPoints[0].direction, 3) << "(-3, 1) lies at 161 degrees";
    // The rate is the walking speed divided by the segment's length, so it is the share of the
    // segment covered per second. Here the segment is (-3, 1), which is sqrt(10) long, and the
    // butler walks at 75.
    EXPECT_FLOAT_EQ(butler.pathPoints[0].rate, 75.0f / std::sqrt(10.0f));
    EXPECT_EQ(butler.pathPoints[1].direction, -1);

    // Coinciding points: a zero-length segment passed at once, with the last point's direction.
    butler.FindPath(start, start);
    ASSERT_EQ(butler.pathPoints.size(), 2u);
    EXPECT_EQ(butler.pathPoints[0].rate, 10.0f);
    EXPECT_EQ(butler.pathPoints[0].direction, -1);
}

// The goal cell (3, 3) is walkable but ringed by walls, so the search can't enter it. Cells (1, 3)
// and (3, 1) are both reachable and both two steps from the goal, which makes the expected result
// a matter of which one wins the tie.
TEST_F(PathSearch, GoalInAClosedAreaEndsAtTheNearestReachedCell)
{
    writeGarden({".....", ".....", "..###", "..#.#", "..###"});
    Walker butler(1, true);
    const IPoint goal = at(3, 3);
    butler.FindPath(at(0, 0), goal);
    ASSERT_FALSE(butler.pathCells.empty());
    EXPECT_EQ(butler.pathCells.back(), CellIndex(1, 3)) << "the first reached cell two rows off";
    EXPECT_EQ(pointOf(butler.pathPoints.back()), goal) << "then straight on to the exact goal";
}

TEST_F(PathSearch, FillerRowIsJumpedByTheSearchButNotByTheRefinement)
{
    writeGarden({".", ".", "-", ".", "."});
    Walker butler(1, true);
    butler.FindPath(at(0, 0), at(4, 0));
    // The walk back stops beside the start; the jump over the filler counts as one step.
    EXPECT_EQ(butler.pathCells, (std::vector<CellIndex>{CellIndex(1, 0), CellIndex(3, 0), CellIndex(4, 0)}));
    // The refinement finds no chain of single steps across row 2. The path must still come out as
    // one straight segment of two points.
    EXPECT_TRUE(butler.bestChain.empty()) << "single steps never cross the filler";
    ASSERT_EQ(butler.pathPoints.size(), 2u);
    EXPECT_EQ(butler.pathPoints[0].direction, 5);
}

// The tested cell is row 2 of a map one column wide, so there is no way around it. A walker that
// may not enter it still gets a path, but one that ends short of (4, 0); the last path cell
// therefore tells whether the cell let the person through.
TEST_F(PathSearch, PersonNumbersOfCells)
{
    struct Case
    {
        char cell;
        bool butler;
        bool dog;
    };
    for (const Case& c : {Case{'.', true, true}, Case{'1', true, false}, Case{'2', false, true},
                          Case{'3', false, false}, Case{'4', true, true}}) {
        // Walkers share the map that was loaded first, so without this reset every later case
        // would run on the map of the first one.
        resetShared();
        writeGarden({".", ".", std::string(1, c.cell), ".", "."});
        for (const int person : {1, 2}) {
            Walker walker(person, true);
            walker.FindPath(at(0, 0), at(4, 0));
            ASSERT_FALSE(walker.pathCells.empty());
            const bool through = walker.pathCells.back() == CellIndex(4, 0);
            EXPECT_EQ(through, person == 1 ? c.butler : c.dog) << "cell '" << c.cell << "', person " << person;
        }
    }
    // Person 3 is admitted by its own number 3 and by 4, but not by 0. In the loop above, '3' kept
    // persons 1 and 2 out while '4' let both pass.
    Walker third(3, true);
    EXPECT_FALSE(third.CanWalkOn(0));
    EXPECT_TRUE(third.CanWalkOn(3));
    EXPECT_TRUE(third.CanWalkOn(4));
}

TEST_F(PathSearch, StraightCorridorsGiveTwoPoints)
{
    writeGarden({"........"});
    Walker butler(1, true);
    butler.FindPath(at(0, 0), at(0, 7));
    // Columns 1 to 7 make seven cells; column 0, where the walk starts, is left out.
    EXPECT_EQ(butler.pathCells.size(), 7u) << "the walk back stops beside the start cell";
    ASSERT_EQ(butler.pathPoints.size(), 2u);
    EXPECT_EQ(butler.pathPoints[0].direction, 3);

    // On an open square the walk to (5, 5) moves equally along rows and columns. Its direction 4
    // lies between 3, a walk along the columns, and 5, a walk along the rows.
    resetShared();
    writeGarden({"......", "......", "......", "......", "......", "......"});
    Walker diagonal(1, true);
    diagonal.FindPath(at(0, 0), at(5, 5));
    ASSERT_EQ(diagonal.pathPoints.size(), 2u);
    EXPECT_EQ(diagonal.pathPoints[0].direction, 4);
}

// The wall in row 2 covers columns 0 to 3, so the way down leads through column 4 or 5. At least
// one bend has to survive between start and goal; the exact number of points is left open.
TEST_F(PathSearch, CornerAroundAWallKeepsItsPoints)
{
    writeGarden({"......", "......", "####..", "......", "......"});
    Walker butler(1, true);
    butler.FindPath(at(0, 0), at(4, 0));
    ASSERT_GE(butler.pathPoints.size(), 3u);
    EXPECT_EQ(pointOf(butler.pathPoints.front()), at(0, 0));
    EXPECT_EQ(pointOf(butler.pathPoints.back()), at(4, 0));
    for (const CellIndex& cell : butler.pathCells)
        EXPECT_FALSE(cell.row == 2 && cell.column < 4) << "through the wall at " << cell.row << "," << cell.column;
}

// The wall at (0, 2) is ignored in edit mode. The cells are just those of the two ends, and the
// start cell is among them, unlike in a normal search.
TEST_F(PathSearch, EditModeDrawsAStraightSegment)
{
    writeGarden({"..#.."});
    Walker butler(1, true);
    butler.SetEditMode(true);
    const IPoint start = at(0, 0) + IPoint(2, 0);
    butler.FindPath(start, at(0, 4));
    EXPECT_EQ(butler.pathCells, (std::vector<CellIndex>{CellIndex(0, 0), CellIndex(0, 4)}));
    ASSERT_EQ(butler.pathPoints.size(), 2u);
    EXPECT_EQ(pointOf(butler.pathPoints[0]), start);
    EXPECT_EQ(pointOf(butler.pathPoints[1]), at(0, 4));
}

TEST_F(PathSearch, PointsFarFromEveryCellGiveNoPath)
{
    writeGarden({"."});
    Walker butler(1, true);
    // The nearest cell is accepted at 999 units and refused at 1001, so the limit lies between
    // these two.
    EXPECT_FALSE(butler.FindNearestCell(at(0, 0) + IPoint(0, 1001)).valid());
    EXPECT_EQ(butler.FindNearestCell(at(0, 0) + IPoint(0, 999)), CellIndex(0, 0));
    // A leftover point from an earlier walk: a search that fails has to clear it, or the character
    // would go on along the old path.
    butler.pathPoints.push_back(PathPoint());
    butler.FindPath(at(0, 0), at(0, 0) + IPoint(0, 1001));
    EXPECT_TRUE(butler.pathPoints.empty());
    EXPECT_TRUE(butler.pathCells.empty());
}

TEST_F(PathSearch, DirectionSectorsAndAngles)
{
    // Both end degrees of each sector are listed, because the sectors are not equally wide: 2 and
    // 6 span 30 degrees, 0 and 4 span 60 and the other four 45, which adds up to 360. Direction 6
    // wraps around zero, from 345 to 14.
    const std::vector<std::pair<int, int>> edges = {{0, 6},     {14, 6},    {15, 5},  {59, 5},  {60, 4},  {119, 4},
                                                    {120, 3},   {164, 3},   {165, 2}, {194, 2}, {195, 1}, {239, 1},
                                                    {240, 0},   {299, 0},   {300, 7}, {344, 7}, {345, 6}, {359, 6}};
    for (const auto& [degrees, direction] : edges)
        EXPECT_EQ(directionOfAngle(degrees), direction) << degrees << " degrees";
    // directionOfStep must undo kDirectionSteps, so the order of that table can't change without
    // changing the function's results.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(directionOfStep(kDirectionSteps[d]), d);

    EXPECT_FLOAT_EQ(PersParent::AngleDegrees(1.0f, 0.0f), 0.0f);
    EXPECT_NEAR(PersParent::AngleDegrees(0.0f, 1.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(PersParent::AngleDegrees(-1.0f, 0.0f), 180.0f, 1e-4f);
    EXPECT_NEAR(PersParent::AngleDegrees(0.0f, -1.0f), 270.0f, 1e-4f);
    EXPECT_NEAR(PersParent::AngleDegrees(0.0f, 0.0f), 270.0f, 1e-4f) << "dx 0 and dy not above 0 is down";
    // Angles run from 0 up towards 360 and are not negative: (1, -1) gives 315, not -45. The
    // sector table above relies on that range.
    EXPECT_NEAR(PersParent::AngleDegrees(1.0f, -1.0f), 315.0f, 1e-3f);
}

TEST_F(PathSearch, ButlerWalksAt75AndTheDogAt50UnitsPerSecond)
{
    writeGarden({"........"});
    for (const auto& [person, speed] : {std::pair{1, 75.0f}, std::pair{2, 50.0f}}) {
        Walker walker(person, true);
        walker.FindPath(at(0, 0), at(0, 7));
        ASSERT_EQ(walker.pathPoints.size(), 2u);
        // Seven column steps of 10 units each. The butler's rate is thus 75 / 70, about 1.07, and
        // the dog's 50 / 70, about 0.71.
        EXPECT_FLOAT_EQ(walker.pathPoints[0].length, 70.0f);
        EXPECT_FLOAT_EQ(walker.pathPoints[0].rate, speed / 70.0f) << "person " << person;
        // No segment follows the last point, so it has length 0 and a fixed rate of 1 instead of a
        // quotient.
        EXPECT_EQ(walker.pathPoints[1].rate, 1.0f);
        EXPECT_EQ(walker.pathPoints[1].length, 0.0f);
    }
}

// The same drawing serves both scenes, so any difference comes from the scene alone. The raised
// cell's point moves up by its height of 10, and the nearest-cell lookup has to find it at that
// moved point.
TEST_F(PathSearch, HeightsAndTheirBordersInTheHallOnly)
{
    writeGarden({"...", ".h.", "..."});
    writeHall({"...", ".h.", "..."});
    Walker inGarden(1, true);
    Walker inHall(1, false);
    EXPECT_EQ(inHall.GetCellHeight(CellIndex(1, 1)), 10);
    EXPECT_EQ(inHall.GetCellPoint(CellIndex(1, 1)), at(1, 1) + IPoint(0, 10));
    EXPECT_EQ(inHall.FindNearestCell(at(1, 1) + IPoint(0, 10)), CellIndex(1, 1));
    // Both sides of a height change count as its border: the raised cell (1, 1) and its
    // neighbours. (0, 0) and (0, 2) touch it only at a corner, so diagonal neighbours count too.
    for (const CellIndex cell : {CellIndex(0, 0), CellIndex(0, 2), CellIndex(1, 1), CellIndex(2, 1)}) {
        EXPECT_TRUE(inHall.IsHeightBorder(cell)) << cell.row << "," << cell.column;
        EXPECT_FALSE(inGarden.IsHeightBorder(cell)) << cell.row << "," << cell.column;
    }
    EXPECT_FALSE(inHall.IsHeightBorder(CellIndex(5, 5))) << "outside the grid";
}

TEST_F(PathSearch, EachSceneLoadsItsMapOnce)
{
    writeGarden({"..."});
    Walker first(1, true);
    // The file now has five columns, but the scene's map is already loaded, so making the second
    // walker does not read it again. Only the direct LoadPathMap call below does.
    writeGarden({"....."});
    Walker second(2, true);
    EXPECT_EQ(PathMap::garden().ColumnCount(), 3) << "the second character shares the loaded map";
    second.LoadPathMap();
    EXPECT_EQ(PathMap::garden().ColumnCount(), 5);
    EXPECT_TRUE(PathMap::hall().Empty());
}

TEST_F(PathSearch, BadMapsAreLoggedAndStillUsable)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    // Row 0 sets the width of 3. Its first cell lacks x and its second lacks y; row 1 has one cell
    // and row 2 has four. Each kind of fault is spread over two places, yet the log is expected to
    // name it once.
    filetest::writeFile("Garden_PathMap.xml",
                        "<root><Line><Elem y=\"5\" t=\"1\"/><Elem x=\"3\" t=\"0\"/><Elem x=\"1\" y=\"1\" t=\"yes\"/>"
                        "</Line><Line><Elem x=\"9\" y=\"9\" t=\"1\" notUse=\"0\"/></Line>"
                        "<Line><Elem x=\"1\" y=\"2\"/><Elem x=\"1\" y=\"3\"/><Elem x=\"1\" y=\"4\"/>"
                        "<Elem x=\"1\" y=\"5\" t=\"1\"/></Line></root>");
    Walker butler(1, true);
    const PathMap& map = PathMap::garden();
    ASSERT_EQ(map.RowCount(), 3);
    ASSERT_EQ(map.ColumnCount(), 3);
    EXPECT_EQ(map.Cell(CellIndex(0, 0)).x, 0);
    EXPECT_EQ(map.Cell(CellIndex(0, 1)).y, 0);
    EXPECT_TRUE(map.Cell(CellIndex(0, 0)).transparent);
    EXPECT_FALSE(map.Cell(CellIndex(0, 1)).transparent) << "\"0\" is the one false value";
    EXPECT_TRUE(map.Cell(CellIndex(0, 2)).transparent);
    EXPECT_FALSE(map.Cell(CellIndex(1, 0)).notUse);
    EXPECT_FALSE(map.Cell(CellIndex(1, 1)).transparent) << "a missing cell is not walkable";
    // The cell filled in for the short row has no place of its own, so it must not be picked as
    // the nearest one to the origin.
    EXPECT_FALSE(butler.FindNearestCell(IPoint(0, 0)) == CellIndex(1, 1));
    EXPECT_EQ(map.Cell(CellIndex(2, 2)).y, 4) << "a long row is cut to the first row's length";
    EXPECT_EQ(log.count("without \"x\" or \"y\""), 1u);
    EXPECT_EQ(log.count("unequal length"), 1u);
    // These are the points of cells (0, 0) and (0, 2); the blocked (0, 1) lies between them in the
    // row.
    butler.FindPath(IPoint(0, 5), IPoint(1, 1));
    EXPECT_EQ(butler.pathPoints.size(), 2u);

    // No hall file was written. The walker can still be made, its map stays empty and a search on
    // it ends without points.
    Walker inHall(1, false);
    EXPECT_TRUE(PathMap::hall().Empty());
    EXPECT_EQ(log.count("\"Hall_PathMap.xml\" could not be read"), 1u);
    inHall.FindPath(IPoint(0, 0), IPoint(10, 10));
    EXPECT_TRUE(inHall.pathPoints.empty());

    // In the last text the first row has no cells. As the first row sets the width, the map has no
    // columns and counts as empty, although the second row holds a valid cell.
    for (const char* text : {"", "<root>", "<root><Line/><Line><Elem x=\"1\" y=\"1\" t=\"1\"/></Line></root>"}) {
        PathMap broken;
        broken.Parse(text, "broken");
        EXPECT_TRUE(broken.Empty()) << text;
    }
}

TEST_F(PathSearch, AMapIsCutTo200RowsAndColumnsAndTheLargestAllowedIsSearched)
{
    // No limit once: a 300 x 300 map cost a sixth of a second a search.
    filetest::LogCapture log(folder.path() / "log.htm");
    // Cell (row, column) lies at x = column * 4 and y = row * 3, so each cell has a point of its
    // own.
    const auto square = [](int side) {
        std::string text = "<root>";
        for (int r = 0; r < side; ++r) {
            text += "<Line>";
            for (int c = 0; c < side; ++c)
                text += "<Elem x=\"" + std::to_string(c * 4) + "\" y=\"" + std::to_string(r * 3) + "\" t=\"1\"/>";
            text += "</Line>";
        }
        return text + "</root>";
    };
    filetest::writeFile("Garden_PathMap.xml", square(300));
    Walker butler(1, true);
    const PathMap& map = PathMap::garden();
    EXPECT_EQ(map.RowCount(), 200);
    EXPECT_EQ(map.ColumnCount(), 200);
    EXPECT_EQ(log.count("more than 200 rows or columns; the map is cut to 200 x 200 cells"), 1u);
    // Corner to corner across the largest map there may be.
    butler.FindPath(IPoint(0, 0), IPoint(796, 597));
    ASSERT_FALSE(butler.pathPoints.empty());
    // The last cell kept is (199, 199), at 199 * 4 = 796 and 199 * 3 = 597. Reaching that exact
    // point shows the search ran the whole diagonal of the cut map.
    EXPECT_EQ(pointOf(butler.pathPoints.back()), IPoint(796, 597));
}
