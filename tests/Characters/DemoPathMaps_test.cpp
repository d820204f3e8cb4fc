// The demo's path maps (written by tools/demo/make-path-maps at build time): between the fixed
// points the characters walk to, the search reaches the goal's own cell and ends at the exact goal.
// Searches from one point to every other and back prove every pair connected (the grid's steps
// are symmetric), at a thirtieth of the cost of searching every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "Characters/Dog.h"
#include "Estate/GardenCage.h"
#include "Support/DemoLayout.h"
#include "Support/PathMapFixture.h"
#include "Support/WalkingFigure.h"

namespace {

std::vector<IPoint> fixedPoints()
{
    std::vector<IPoint> points = {{512, 722}, {453, 95},  {443, 141}, {471, 308}, {534, 313}, {507, 300}, {311, 300},
                                  {722, 496}, {203, 455}, {695, 258}, {637, 253}, {426, 260}, {375, 574},
                                  // The butler's phone points.
                                  {257, 308}, {123, 474}, {713, 198}, {677, 411}, {746, 317}, {329, 292}, {552, 242}};
    points.insert(points.end(), Dog::feedPlaces().begin(), Dog::feedPlaces().end());
    return points;
}

const std::vector<IPoint> kFixedPoints = fixedPoints();

// Where the demo's floors end: the hall's wall rises from y 330 (tools/demo/make-hall-data), the
// garden's sky from its horizon at 440 (tools/demo/make-garden-data).
constexpr int kHallWallFoot = 330;
constexpr int kGardenHorizon = 440;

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
    static std::vector<std::string> searchThroughHub(pathtest::Walker& walker,
                                                     const std::vector<IPoint>& points = kFixedPoints)
    {
        std::vector<std::pair<IPoint, IPoint>> searches;
        for (std::size_t i = 1; i < points.size(); ++i) {
            searches.push_back({points[0], points[i]});
            searches.push_back({points[i], points[0]});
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

    // The points that stand on the walker's own floor: the cell nearest each is his and near it.
    static std::vector<IPoint> onOwnFloor(pathtest::Walker& walker, const std::vector<IPoint>& points)
    {
        walker.FindPath(points[0], points[1]);   // loads the map, lays the purchases over it
        std::vector<IPoint> found;
        for (const IPoint& point : points) {
            const CellIndex index = walker.FindNearestCell(point);
            if (!index.valid())
                continue;
            const PathCell& cell = walker.Map().Cell(index);
            const int dx = cell.x - point.x;
            const int dy = cell.y + cell.height - point.y;
            if (cell.transparent && walker.CanWalkOn(cell.numPerson) && dx * dx + dy * dy <= 12 * 12)
                found.push_back(point);
        }
        return found;
    }

    CharacterTestHall hall;
};

// Whether the figure stands whole on the 800 x 600 scene.
bool insideTheScreen(const demolayout::Box& figure)
{
    return figure.x0 >= 0 && figure.x1 <= 800 && figure.y0 >= 0 && figure.y1 <= 600;
}

// The fixed points a player can see the dog stand at: whole inside the screen and on the floor
// (below the hall's wall, the garden's horizon). The others (the way off the scene, the house) are
// reached by the walk's last straight stretch from the nearest cell.
std::vector<IPoint> dogPointsInSight(bool inGarden)
{
    std::vector<IPoint> points;
    for (const IPoint& point : kFixedPoints)
        if (insideTheScreen(demolayout::dogFigure(point.x, point.y)) &&
            point.y < (inGarden ? kGardenHorizon : kHallWallFoot))
            points.push_back(point);
    return points;
}

// Every picture a scene file's objects draw, with its depth key (y + yBound): each object's own
// picture and, for a cage, the bars the scene draws in front of it, nearer by the front's offset.
std::vector<std::pair<demolayout::Box, float>> drawnPictures(const std::string& file, const std::string& folder)
{
    std::vector<std::pair<demolayout::Box, float>> drawn;
    for (const demolayout::SceneObject& object : demolayout::sceneObjects(file)) {
        if (object.name == "LittlePeople" || object.name == "Dog")
            continue;
        const float key = static_cast<float>(object.y + object.yBound);
        if (const auto box = demolayout::pictureBox(object, folder))
            drawn.emplace_back(*box, key);
        if (object.type != "Cage")
            continue;
        demolayout::SceneObject bars = object;
        bars.picture = object.name + "Front";
        bars.aura.clear();
        if (const auto box = demolayout::pictureBox(bars, folder))
            drawn.emplace_back(*box, key - GardenCage::kFrontDepthOffset);
    }
    return drawn;
}

// The butler's depth key where he stands: his feet's y plus his depth, which the door zone moves back.
float butlerKey(int x, int y, int standYBound)
{
    WalkingFigure butler(false);
    butler.x = static_cast<float>(x);
    butler.y = static_cast<float>(y);
    butler.yBound = butler.standYBound = static_cast<float>(standYBound);
    butler.UpdateDoorDepth();
    return static_cast<float>(y) + butler.yBound;
}

} // namespace

// The dog reaches every fixed point on the garden's ground, the butler those on his floor (the ground
// behind the garden's objects is the dog's alone): his floor is one piece.
TEST_F(DemoPathMaps, EveryFixedPointIsConnectedInTheGarden)
{
    for (const int person : {1, 2}) {
        pathtest::Walker walker(person, true);
        const std::vector<IPoint> points = person == 1 ? onOwnFloor(walker, kFixedPoints) : dogPointsInSight(true);
        EXPECT_GE(points.size(), 4u) << "person " << person;
        EXPECT_EQ(searchThroughHub(walker, points), std::vector<std::string>()) << "person " << person;
    }
}

// Likewise in the hall, whose wall and the floor behind its objects are the dog's.
TEST_F(DemoPathMaps, EveryFixedPointIsConnectedInTheHall)
{
    for (const int state : {0, 1}) {
        // Nothing bought, then the fireplace, the kennel and the piano in their mapped looks.
        hall.states = {{1, state}, {3, state}, {17, 3 * state}, {4, state}};
        for (const int person : {1, 2}) {
            pathtest::Walker walker(person, false);
            const std::vector<IPoint> points = person == 1 ? onOwnFloor(walker, kFixedPoints) : dogPointsInSight(false);
            EXPECT_GE(points.size(), 4u) << "person " << person << ", state " << state;
            walker.FindPath(points[0], points[1]);   // lays the purchases over the map
            EXPECT_EQ(searchThroughHub(walker, points), std::vector<std::string>())
                << "person " << person << ", state " << state;
        }
    }
}

// The shop's bottom panels cover the scenes' bottom in the estate and while redecorating: the
// butler may stand on no cell where any part of his figure would be behind one of either row (he
// showed only his upper half over a panel), in either scene.
TEST_F(DemoPathMaps, TheButlerStandsOnNoCellBehindTheShopsBottomPanels)
{
    const std::vector<demolayout::Box> panels = demolayout::allBottomPanels();
    ASSERT_EQ(panels.size(), 9u) << "the four panels of the estate row, the five pictures of the design row";
    for (const bool inGarden : {true, false}) {
        pathtest::Walker walker(1, inGarden);
        walker.FindPath(kFixedPoints[0], kFixedPoints[1]);   // loads the map
        const PathMap& map = walker.Map();
        std::vector<std::string> hidden;
        for (int row = 0; row < map.RowCount(); ++row)
            for (int column = 0; column < map.ColumnCount(); ++column) {
                const PathCell& cell = map.Cell(CellIndex(row, column));
                const bool butlerMayStand = cell.transparent && cell.numPerson != 2 && cell.numPerson != 3;
                const std::string panel =
                    demolayout::panelOver(demolayout::butlerFigure(cell.x, cell.y + cell.height), panels);
                if (butlerMayStand && !panel.empty() && hidden.size() < 3)
                    hidden.push_back(std::to_string(cell.x) + "," + std::to_string(cell.y) + " behind " + panel);
            }
        EXPECT_EQ(hidden, std::vector<std::string>()) << (inGarden ? "garden" : "hall");
    }
}

// His random walks end on cells of his floor: no cell he may stand on lies up the hall's wall or in
// the garden's sky, nor behind an object that the scene draws over him (the estate's boxes in every
// look, the furniture, the instruments, the cage's bars), with nothing or everything mapped bought.
// His depth is the scene's own: in the door zone he sorts far back, so a cell there in front of a
// picture showed him behind it (the lanterns' plots and the aquarium by the door).
TEST_F(DemoPathMaps, TheButlerStandsOnlyOnTheFloorInFrontOfTheScenesObjects)
{
    struct Scene
    {
        const char* file;
        const char* folder;
        bool inGarden;
        int floorTop;
    };
    for (const Scene& scene : {Scene{"Hall_Purchases.xml", "hall", false, kHallWallFoot},
                               Scene{"Garden_Purchases.xml", "garden", true, kGardenHorizon}}) {
        const auto drawn = drawnPictures(scene.file, scene.folder);
        ASSERT_GT(drawn.size(), 40u) << scene.file;
        const auto butler = demolayout::sceneObject(demolayout::sceneObjects(scene.file), "LittlePeople");
        ASSERT_TRUE(butler.has_value()) << scene.file;
        for (const int state : {0, 1}) {
            hall.states = {{1, state}, {3, state}, {17, 3 * state}, {4, state}};
            pathtest::Walker walker(1, scene.inGarden);
            walker.FindPath(kFixedPoints[1], kFixedPoints[2]);   // loads the map, lays the purchases over it
            std::vector<std::string> faults;
            std::size_t floor = 0;
            for (const PathCell& cell : walker.Map().Cells()) {
                if (!cell.transparent || cell.numPerson == 2 || cell.numPerson == 3)
                    continue;
                ++floor;
                const int y = cell.y + cell.height;
                const demolayout::Box figure = demolayout::butlerFigure(cell.x, y);
                std::string fault = y >= scene.floorTop ? "off the floor" : "";
                const float depth = butlerKey(cell.x, y, butler->yBound);
                for (const auto& [box, key] : drawn)
                    if (fault.empty() && key < depth && box.overlaps(figure))
                        fault = "behind " + box.describe();
                if (!fault.empty() && faults.size() < 3)
                    faults.push_back(std::to_string(cell.x) + "," + std::to_string(y) + " " + fault);
            }
            EXPECT_EQ(faults, std::vector<std::string>()) << scene.file << ", state " << state;
            EXPECT_GT(floor, 100u) << scene.file << ": he has hardly any floor left";
        }
    }
}

// Every place of the butler's and the dog's day, in either scene, with nothing or everything mapped
// bought. The butler's: the game's own (the newspaper and the greeting, the telephone, the piano and
// the drums, the rocking chair, the dog's bowl), those of his settings (putting things down, the
// dog's games and talks, the greetings, the butterfly, stepping out of a purchase's way, the
// training) and those his script walks him to. The dog's: where it waits to be fed (the game's own)
// and its places in the butler's settings (the games, the greetings, the talks). Each stands on its
// walker's floor and the search from where he starts reaches its own cell: he walks there and stands
// there whole, with no last stretch across the cells behind a box. The butler's places and the
// dog's feeding places are in sight too: the figure whole inside the screen, below the hall's wall
// or the garden's horizon, clear of the shop's bottom panels and of every picture the scene draws
// in front of it (the dog waited to be fed at 825,350, past the hall's right edge, and behind boxes).
TEST_F(DemoPathMaps, EveryPlaceOfTheButlersAndTheDogsDayIsInSightOnTheirFloorAndReachedFromTheirStart)
{
    using Places = std::vector<std::pair<std::string, IPoint>>;
    const std::string settings = demolayout::text("Velmer_Settings.xml");
    // The points of the elements named `tag` inside each of the settings' `sections`.
    const auto settingsPoints = [&](const std::vector<const char*>& sections, const std::string& tag, Places& places) {
        for (const char* section : sections) {
            const std::regex body(std::string("<") + section + ">([\\s\\S]*?)</" + section + ">");
            const std::regex point("<(?:" + tag + ")[^>]* x=\"(\\d+)\" y=\"(\\d+)\"");
            std::smatch found;
            ASSERT_TRUE(std::regex_search(settings, found, body)) << section;
            const std::string inside = found[1];
            for (auto it = std::sregex_iterator(inside.begin(), inside.end(), point); it != std::sregex_iterator(); ++it)
                places.push_back({section, IPoint(std::stoi((*it)[1]), std::stoi((*it)[2]))});
        }
    };
    Places butler = {{"newspaper", {426, 260}}, {"telephone", {443, 141}}, {"piano", {453, 95}},
                     {"rocking chair", {311, 300}}, {"dog's bowl", {471, 308}}};
    settingsPoints({"DropPoints", "PlayDog", "PlayDogGarden", "StayPoint", "TalkWithDog", "PlayButterfly",
                    "OutPurchasePoints", "Train"},
                   "IPoint|PosPeople|PosVelmer", butler);
    const std::string script = demolayout::text("Velmer.lua");
    const std::regex scriptPoint("IPoint\\((\\d+), (\\d+)\\)");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), scriptPoint); it != std::sregex_iterator(); ++it)
        butler.push_back({"Velmer.lua", IPoint(std::stoi((*it)[1]), std::stoi((*it)[2]))});
    ASSERT_GT(butler.size(), 20u);
    Places dog;
    for (const IPoint& place : Dog::feedPlaces())
        dog.push_back({"feeding", place});
    settingsPoints({"PlayDog", "PlayDogGarden", "StayPoint", "TalkWithDog"}, "PosDog|PointDog", dog);
    ASSERT_GT(dog.size(), 10u);

    const std::vector<demolayout::Box> panels = demolayout::allBottomPanels();
    for (const bool inGarden : {false, true}) {
        const char* file = inGarden ? "Garden_Purchases.xml" : "Hall_Purchases.xml";
        const std::vector<demolayout::SceneObject> objects = demolayout::sceneObjects(file);
        const auto drawn = drawnPictures(file, inGarden ? "garden" : "hall");
        const int floorTop = inGarden ? kGardenHorizon : kHallWallFoot;
        for (const int person : {1, 2}) {
            const auto start = demolayout::sceneObject(objects, person == 1 ? "LittlePeople" : "Dog");
            ASSERT_TRUE(start.has_value());
            for (const int state : inGarden ? std::vector<int>{0} : std::vector<int>{0, 1}) {
                hall.states = {{1, state}, {3, state}, {17, 3 * state}, {4, state}};
                pathtest::Walker walker(person, inGarden);
                std::vector<std::string> off;
                for (const auto& [source, place] : person == 1 ? butler : dog) {
                    walker.FindPath(IPoint(start->x, start->y), place);
                    const CellIndex own = walker.FindNearestCell(place);
                    const PathCell& cell = walker.Map().Cell(own);
                    const int dx = cell.x - place.x;
                    const int dy = cell.y + cell.height - place.y;
                    const demolayout::Box figure = person == 1 ? demolayout::butlerFigure(place.x, place.y)
                                                               : demolayout::dogFigure(place.x, place.y);
                    const bool inSight = person == 1 || source == "feeding";
                    std::string fault;
                    if (!cell.transparent || !walker.CanWalkOn(cell.numPerson) || dx * dx + dy * dy > 12 * 12)
                        fault = "off the floor";
                    else if (walker.pathCells.empty() || walker.pathCells.back() != own)
                        fault = "not reached";
                    else if (inSight && (!insideTheScreen(figure) || place.y >= floorTop))
                        fault = "out of sight";
                    else if (inSight && !demolayout::panelOver(figure, panels).empty())
                        fault = "behind a panel";
                    for (const auto& [box, key] : drawn)
                        if (inSight && fault.empty() && key < place.y && box.overlaps(figure))
                            fault = "behind " + box.describe();
                    if (!fault.empty())
                        off.push_back(source + " (" + std::to_string(place.x) + "," + std::to_string(place.y) + ") " + fault);
                }
                EXPECT_EQ(off, std::vector<std::string>())
                    << (inGarden ? "garden" : "hall") << ", " << (person == 1 ? "the butler" : "the dog") << ", state "
                    << state;
            }
        }
    }
}

// The garden's sky is no floor for the butler: above its horizon (tools/demo/make-garden-data) every
// cell he may stand on would show him walking in the air; and, drawn at full size, he stands only
// where his whole figure is below the horizon: with his feet just under it his body stood against
// the sky, a giant far off.
TEST_F(DemoPathMaps, TheButlerWalksOnlyTheGardensGround)
{
    pathtest::Walker walker(1, true);
    walker.FindPath(kFixedPoints[1], kFixedPoints[2]);   // loads the map
    const PathMap& map = walker.Map();
    std::vector<std::string> againstTheSky;
    for (const PathCell& cell : map.Cells()) {
        const bool butlerMayStand = cell.transparent && cell.numPerson != 2 && cell.numPerson != 3;
        const int y = cell.y + cell.height;
        if (butlerMayStand && demolayout::butlerFigure(cell.x, y).y1 > kGardenHorizon && againstTheSky.size() < 3)
            againstTheSky.push_back(std::to_string(cell.x) + "," + std::to_string(y));
    }
    EXPECT_EQ(againstTheSky, std::vector<std::string>());
}

// Neither character walks where a player cannot see him: no cell that the butler or the dog may stand
// on puts his figure past the screen's edges (the butler once walked to the garden's left edge and
// showed 8 pixels of himself), and none lies in the garden's sky above the horizon or up the hall's
// wall (the dog walked in the air and on the wall there), with nothing or everything mapped bought.
TEST_F(DemoPathMaps, BothCharactersWalkOnlyInsideTheScreenAndOnTheFloor)
{
    for (const bool inGarden : {true, false})
        for (const int state : {0, 1})
            for (const int person : {1, 2}) {
                hall.states = {{1, state}, {3, state}, {17, 3 * state}, {4, state}};
                pathtest::Walker walker(person, inGarden);
                walker.FindPath(kFixedPoints[1], kFixedPoints[2]);   // loads the map, lays the purchases over it
                std::vector<std::string> out;
                std::size_t walkable = 0;
                for (const PathCell& cell : walker.Map().Cells()) {
                    if (!cell.transparent || cell.notUse || !walker.CanWalkOn(cell.numPerson))
                        continue;
                    ++walkable;
                    const int y = cell.y + cell.height;
                    const demolayout::Box figure =
                        person == 1 ? demolayout::butlerFigure(cell.x, y) : demolayout::dogFigure(cell.x, y);
                    const char* fault = !insideTheScreen(figure)              ? " off the screen"
                                        : inGarden && y >= kGardenHorizon  ? " in the sky"
                                        : !inGarden && y >= kHallWallFoot ? " up the wall"
                                                                           : "";
                    if (*fault && out.size() < 3)
                        out.push_back(std::to_string(cell.x) + "," + std::to_string(y) + fault);
                }
                EXPECT_EQ(out, std::vector<std::string>())
                    << (inGarden ? "garden" : "hall") << ", person " << person << ", state " << state;
                EXPECT_GT(walkable, 100u) << (inGarden ? "garden" : "hall") << ", person " << person;
            }
}

// A new player sees the butler and the dog where they start, in the hall and in the garden: each on
// a cell of his own floor (walkable for him, below the wall's foot or the horizon), his figure clear
// of the shop's bottom panels and of every box the estate shows before anything is bought that
// stands in front of him. The garden draws only the butler and its purchases' shown looks, so the
// dog is in the first look of one of them (the hall brings him in with the first quest).
TEST_F(DemoPathMaps, TheButlerAndTheDogStartInSightOnTheirOwnFloor)
{
    const std::vector<demolayout::Box> panels = demolayout::estatePanels();
    ASSERT_FALSE(panels.empty());
    struct Scene
    {
        const char* file;
        bool inGarden;
        int horizon;
    };
    for (const Scene& scene : {Scene{"Hall_Purchases.xml", false, kHallWallFoot},
                               Scene{"Garden_Purchases.xml", true, kGardenHorizon}}) {
        const std::vector<demolayout::SceneObject> objects = demolayout::sceneObjects(scene.file);
        const std::vector<std::string> shownFirst = demolayout::firstLooks(scene.file);
        if (scene.inGarden) {
            EXPECT_NE(std::find(shownFirst.begin(), shownFirst.end(), "Dog"), shownFirst.end())
                << "the garden never shows the dog";
        }
        for (const int person : {1, 2}) {
            const char* name = person == 1 ? "LittlePeople" : "Dog";
            SCOPED_TRACE(std::string(scene.file) + " " + name);
            const auto start = demolayout::sceneObject(objects, name);
            ASSERT_TRUE(start.has_value());
            pathtest::Walker walker(person, scene.inGarden);
            walker.FindPath(kFixedPoints[1], kFixedPoints[2]);   // loads the map
            const PathCell& cell = walker.Map().Cell(walker.FindNearestCell(IPoint(start->x, start->y)));
            const int dx = cell.x - start->x;
            const int dy = cell.y + cell.height - start->y;
            EXPECT_LE(dx * dx + dy * dy, 12 * 12) << "no cell under " << start->x << "," << start->y;
            EXPECT_TRUE(cell.transparent && (cell.numPerson == 0 || cell.numPerson == 4 || cell.numPerson == person))
                << "the cell under " << start->x << "," << start->y << " is not his to stand on";
            EXPECT_LT(start->y, scene.horizon) << "he starts off the floor";
            const demolayout::Box figure = person == 1 ? demolayout::butlerFigure(start->x, start->y)
                                                       : demolayout::dogFigure(start->x, start->y);
            EXPECT_EQ(demolayout::panelOver(figure, panels), "") << "he starts behind a panel";
            for (const std::string& shown : shownFirst) {
                const auto object = demolayout::sceneObject(objects, shown);
                const auto size = object ? demolayout::pngSize(object->picture) : std::nullopt;
                if (!size || object->y + object->yBound >= start->y)
                    continue;   // no picture of its own, or drawn behind him
                const demolayout::Box box{object->x, object->y, object->x + size->first, object->y + size->second};
                EXPECT_FALSE(box.overlaps(figure)) << shown << " " << box.describe() << " stands in front of him";
            }
        }
    }
}
