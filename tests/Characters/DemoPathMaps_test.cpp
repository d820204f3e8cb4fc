// The demo's path maps (written by tools/demo/make-path-maps at build time): between the fixed
// points the characters walk to, the search reaches the goal's own cell and ends at the exact goal.
// Searches from one point to every other and back prove every pair connected (the grid's steps
// are symmetric), at a thirtieth of the cost of searching every pair.
#include <gtest/gtest.h>

#include <filesystem>

#include "Support/PathMapFixture.h"

namespace {

const std::vector<IPoint> kFixedPoints = {
    {512, 722}, {453, 95},  {443, 141}, {471, 308}, {534, 313}, {507, 300}, {311, 300}, {722, 496},
    {203, 455}, {695, 258}, {637, 253}, {426, 260}, {375, 574},
    // The dog's feeding points.
    {501, 172}, {522, 292}, {729, 288}, {825, 350}, {672, 314}, {375, 212}, {317, 116}, {751, 184},
    // The butler's phone points.
    {257, 308}, {123, 474}, {713, 198}, {677, 411}, {746, 317}, {329, 292}, {552, 242}};

class DemoPathMaps : public pathtest::PathMapTest
{
protected:
    DemoPathMaps()
    {
        setCharacterHall(&hall);
        for (const char* name : {"Garden_PathMap.xml", "Hall_PathMap.xml", "Hall_PurchasesMaps.xml"})
            std::filesystem::copy_file(std::filesystem::path(QD_TEST_DATA_DIR) / name, folder.path() / name);
    }

    // From the first point to every other and back; the failures by pair.
    static std::vector<std::string> searchThroughHub(pathtest::Walker& walker)
    {
        std::vector<std::pair<IPoint, IPoint>> searches;
        for (std::size_t i = 1; i < kFixedPoints.size(); ++i) {
            searches.push_back({kFixedPoints[0], kFixedPoints[i]});
            searches.push_back({kFixedPoints[i], kFixedPoints[0]});
        }
        std::vector<std::string> failures;
        for (const auto& [start, goal] : searches) {
            const CellIndex goalCell = walker.FindNearestWalkableCell(walker.FindNearestCell(goal), false, walker.Map());
            walker.FindPath(start, goal);
            const bool atGoal = walker.pathPoints.size() >= 2 && walker.pathPoints.back().x == goal.x &&
                                walker.pathPoints.back().y + walker.pathPoints.back().height == goal.y;
            if (!atGoal || walker.pathCells.back() != goalCell)
                failures.push_back("(" + std::to_string(start.x) + "," + std::to_string(start.y) + ") to (" +
                                   std::to_string(goal.x) + "," + std::to_string(goal.y) + ")");
        }
        return failures;
    }

    CharacterTestHall hall;
};

} // namespace

TEST_F(DemoPathMaps, EveryFixedPointIsConnectedInTheGarden)
{
    for (const int person : {1, 2}) {
        pathtest::Walker walker(person, true);
        EXPECT_EQ(searchThroughHub(walker), std::vector<std::string>()) << "person " << person;
    }
}

TEST_F(DemoPathMaps, EveryFixedPointIsConnectedInTheHall)
{
    for (const int state : {0, 1}) {
        // Nothing bought, then the fireplace, the kennel and the piano in their mapped looks.
        hall.states = {{1, state}, {3, state}, {17, 3 * state}, {4, state}};
        for (const int person : {1, 2}) {
            pathtest::Walker walker(person, false);
            walker.FindPath(kFixedPoints[0], kFixedPoints[1]);   // lays the purchases over the map
            EXPECT_EQ(searchThroughHub(walker), std::vector<std::string>()) << "person " << person << ", state " << state;
        }
    }
}

// The shop's corner panels cover the scenes' bottom corners (160 units wide, 110 high): the butler
// may stand on no cell there (he showed only his upper half over the panel), in either scene.
TEST_F(DemoPathMaps, TheButlerStandsOnNoCellBehindTheShopsCornerPanels)
{
    for (const bool inGarden : {true, false}) {
        pathtest::Walker walker(1, inGarden);
        walker.FindPath(kFixedPoints[0], kFixedPoints[1]);   // loads the map
        const PathMap& map = walker.Map();
        std::vector<std::string> hidden;
        for (int row = 0; row < map.RowCount(); ++row)
            for (int column = 0; column < map.ColumnCount(); ++column) {
                const PathCell& cell = map.Cell(CellIndex(row, column));
                const bool butlerMayStand = cell.transparent && cell.numPerson != 2 && cell.numPerson != 3;
                const bool behindPanel = (cell.x <= 160 || cell.x >= 640) && cell.y + cell.height < 110;
                if (butlerMayStand && behindPanel && hidden.size() < 3)
                    hidden.push_back(std::to_string(cell.x) + "," + std::to_string(cell.y));
            }
        EXPECT_EQ(hidden, std::vector<std::string>()) << (inGarden ? "garden" : "hall");
    }
}
