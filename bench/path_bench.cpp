// The characters' path search (PersParent::FindPath) on generated maps of 100 x 100 cells and of
// the largest size a map may have (200 x 200): an open field from corner to corner, knight's-move
// targets (many paths of equal length, few of them straight), a maze of walls and filler strips,
// and the demo hall (data/Hall_PathMap.xml, with its purchase maps laid over it) and garden
// (data/Garden_PathMap.xml) between the characters' fixed points. Each benchmark runs its list of
// searches over and over and reports the median and the 99th percentile of one search in
// milliseconds, the most refinement visits and the deepest chain of any search, beside the floor
// measured in the same run: a plain breadth-first walk over the same grid from the same start (the
// least any search must do), and the median search over that floor. The goal is 2 ms a search.
// BM_FindNearestCell is one nearest-cell query; its floor, run after its loop as many times, is the
// same nearest point found in a packed array of the cells' standing points ("per_floor").
//
// BM_RandomWalkDraws counts the path-map cells drawn for random walks on the demo garden and hall
// maps: per call of the dog's RandomPointInRing (100 to 500 units round the dog) and per butler's
// RunRandomWalking(5), with the time of a call beside the time of one bare cell draw measured in
// the same run (their ratio is the cost of a call in draws' time).
//
// `path_bench --smoke` runs every list once and prints the most visits and the deepest chain. It
// fails when a search's refinement visits more cells than one a map cell (at least 10000), or the
// search's own budget (PersParent::RefineVisitBudget) allows more, when a search
// does not end at its goal, or when a search other than on the mazes ran out of its budget (those
// finish their refinement at once). No time is judged: machines are too noisy for that.
// `path_bench --smoke FILE` also writes every path's cells into FILE, to compare two builds' paths.
#include "SameRunFloor.h"

#include "Characters/CharacterHall.h"
#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Characters/PathMap.h"
#include "Characters/PersParent.h"
#include "Characters/PurchaseMaps.h"
#include "Render/Recording/RecordingDevice.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The sides of the generated maps: the usual one and the largest a map may have.
constexpr int kSize = 100;
constexpr int kLargestSize = 200;

// The point of a cell of a generated map (the grid drawn as a diamond, every point positive).
IPoint cellPoint(int row, int column) { return IPoint(8 * (kLargestSize + row - column), 10 + 6 * (row + column)); }

// A side x side map as its file would hold it: cellKind(row, column) gives '.', '#' or '-'.
std::string mapText(int side, const std::function<char(int, int)>& cellKind)
{
    std::string text = "<root>";
    for (int r = 0; r < side; ++r) {
        text += "<Line>";
        for (int c = 0; c < side; ++c) {
            const IPoint point = cellPoint(r, c);
            const char kind = cellKind(r, c);
            text += "<Elem x=\"" + std::to_string(point.x) + "\" y=\"" + std::to_string(point.y) + "\"";
            text += kind == '#' ? "" : " t=\"1\"";
            text += kind == '-' ? " notUse=\"1\"" : "";
            text += "/>";
        }
        text += "</Line>";
    }
    return text + "</root>";
}

char openField(int, int) { return '.'; }

// Walls every eight rows with a gap at alternating ends, and filler strips across the corridors.
char mazeOfSide(int side, int r, int c)
{
    if (r % 8 == 4)
        return ((r / 8) % 2 == 0 ? c < side - 10 : c > 9) ? '#' : '.';
    if (c % 16 == 8 && r % 8 == 1)
        return '-';
    return '.';
}

char maze(int r, int c) { return mazeOfSide(kSize, r, c); }
char largestMaze(int r, int c) { return mazeOfSide(kLargestSize, r, c); }

using Search = std::pair<IPoint, IPoint>;

std::vector<Search> cornerToCorner()
{
    return {{cellPoint(0, 0), cellPoint(99, 99)}, {cellPoint(99, 0), cellPoint(0, 99)},
            {cellPoint(5, 90), cellPoint(90, 5)}, {cellPoint(10, 10), cellPoint(89, 89)}};
}

// Targets a knight's move apart, scaled: many shortest chains, none of them straight.
std::vector<Search> knightMoves()
{
    std::vector<Search> searches;
    for (int k = 4; k <= 40; k += 4) {
        searches.push_back({cellPoint(10, 10), cellPoint(10 + k, std::min(89, 10 + 2 * k))});
        searches.push_back({cellPoint(50, 50), cellPoint(50 - k, std::max(10, 50 - k / 2))});
    }
    return searches;
}

std::vector<Search> acrossTheMaze()
{
    return {{cellPoint(0, 0), cellPoint(99, 99)}, {cellPoint(1, 50), cellPoint(98, 50)},
            {cellPoint(20, 5), cellPoint(70, 95)}, {cellPoint(99, 0), cellPoint(2, 97)}};
}

// The same searches on the largest maze: through every corridor, and from a corridor's end to the
// next's.
std::vector<Search> acrossTheLargestMaze()
{
    const int last = kLargestSize - 1;
    return {{cellPoint(0, 0), cellPoint(last, last)}, {cellPoint(1, 100), cellPoint(last - 1, 100)},
            {cellPoint(last, 0), cellPoint(2, last - 2)}, {cellPoint(20, 5), cellPoint(170, 195)},
            {cellPoint(2, 195), cellPoint(10, 3)}};
}

std::vector<Search> cornerToCornerOfTheLargest()
{
    const int last = kLargestSize - 1;
    return {{cellPoint(0, 0), cellPoint(last, last)}, {cellPoint(last, 0), cellPoint(0, last)},
            {cellPoint(10, 180), cellPoint(180, 10)}};
}

// Every point to every other.
std::vector<Search> allPairs(const std::vector<IPoint>& points)
{
    std::vector<Search> searches;
    for (const IPoint& start : points)
        for (const IPoint& goal : points)
            if (!(start == goal))
                searches.push_back({start, goal});
    return searches;
}

// The hall's fixed points, searched as the dog's: the hall's wall and the floor behind its objects
// are his alone, the butler's floor is the part of the room a player sees him whole on.
std::vector<Search> hallPoints()
{
    return allPairs({{512, 722}, {453, 95}, {443, 141}, {471, 308}, {534, 313}, {311, 300},
                     {722, 496}, {203, 455}, {695, 258}, {375, 574}, {123, 474}, {746, 317}});
}

// The garden's fixed points the butler and the dog walk to (feeding and phone points among them),
// searched as the dog's: the sky above the garden's horizon is his alone.
std::vector<Search> gardenPoints()
{
    return allPairs({{512, 722}, {453, 95},  {443, 141}, {471, 308}, {534, 313}, {507, 300}, {311, 300},
                     {722, 496}, {203, 455}, {695, 258}, {637, 253}, {426, 260}, {375, 574}, {501, 172},
                     {522, 292}, {729, 288}, {825, 350}, {672, 314}, {375, 212}, {317, 116}, {751, 184},
                     {257, 308}, {123, 474}, {713, 198}, {677, 411}, {746, 317}, {329, 292}, {552, 242}});
}

class FixedHall : public CharacterHall
{
public:
    int GetPurchaseState(int index) const override { return index == 1 || index == 3 ? 1 : 0; }
    void AcceptMessage(const Message&) override {}
};

FixedHall fixedHall;

struct Walker : PersParent
{
    explicit Walker(bool inGarden, int person = 1) : PersParent(person, inGarden) {}
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the scenario's map in place and gives its searches and the map's character. Only on the
// mazes may a search use up its refinement budget (the smoke run's judgement): the other maps'
// searches finish their refinement at once.
struct Scenario
{
    const char* name;
    std::function<void()> prepare;
    std::function<std::vector<Search>()> searches;
    bool inGarden;
    bool mayUseUpBudget = false;
    int person = 1;   // the butler; 2 the dog
};

void useGarden(const std::function<char(int, int)>& kind, int side = kSize)
{
    PathMap::ResetShared();
    PathMap::garden().Parse(mapText(side, kind), "bench");
    PathMap::garden().loaded = true;
}

void useDemoHall()
{
    PathMap::ResetShared();
    const std::filesystem::path data(QD_BENCH_DATA_DIR);
    PathMap::hall().Parse(readFile(data / "Hall_PathMap.xml"), "Hall_PathMap.xml");
    PathMap::hall().loaded = true;
    PurchaseMaps::ParsePurchaseMaps(readFile(data / PurchaseMaps::kFile), PurchaseMaps::kFile,
                                    PurchaseMaps::table());
    setCharacterHall(&fixedHall);
}

void useDemoGarden()
{
    PathMap::ResetShared();
    PathMap::garden().Parse(readFile(std::filesystem::path(QD_BENCH_DATA_DIR) / "Garden_PathMap.xml"),
                            "Garden_PathMap.xml");
    PathMap::garden().loaded = true;
}

const std::vector<Scenario>& scenarios()
{
    static const std::vector<Scenario> all = {
        {"OpenField", [] { useGarden(openField); }, cornerToCorner, true},
        {"KnightMoves", [] { useGarden(openField); }, knightMoves, true},
        {"Maze", [] { useGarden(maze); }, acrossTheMaze, true, true},
        {"DemoHall", useDemoHall, hallPoints, false, false, 2},
        {"DemoGarden", useDemoGarden, gardenPoints, true, false, 2},
        {"LargestField", [] { useGarden(openField, kLargestSize); }, cornerToCornerOfTheLargest, true},
        {"LargestMaze", [] { useGarden(largestMaze, kLargestSize); }, acrossTheLargestMaze, true, true},
    };
    return all;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// The floor of a search: a plain breadth-first walk over the map's open cells (eight neighbours,
// no filler jumps, no costs) from the start's cell, the least a search over the grid does. Gives the
// cells reached, so that the walk cannot be optimised away.
class PlainWalk
{
public:
    explicit PlainWalk(const PathMap& map) : rows(map.RowCount()), columns(map.ColumnCount())
    {
        for (const PathCell& cell : map.Cells())
            open.push_back(cell.transparent ? 1 : 0);
    }

    std::size_t From(const CellIndex& start)
    {
        seen.assign(open.size(), 0);
        queue.clear();
        queue.push_back(start.row * columns + start.column);
        seen[queue.front()] = 1;
        for (std::size_t read = 0; read < queue.size(); ++read) {
            const int row = queue[read] / columns;
            const int column = queue[read] % columns;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr;
                    const int c = column + dc;
                    if (r < 0 || r >= rows || c < 0 || c >= columns)
                        continue;
                    const int at = r * columns + c;
                    if (open[at] && !seen[at]) {
                        seen[at] = 1;
                        queue.push_back(at);
                    }
                }
        }
        return queue.size();
    }

private:
    int rows;
    int columns;
    std::vector<char> open;
    std::vector<char> seen;
    std::vector<int> queue;
};

void BM_FindPath(benchmark::State& state)
{
    const Scenario& scenario = scenarios()[static_cast<std::size_t>(state.range(0))];
    scenario.prepare();
    Walker walker(scenario.inGarden, scenario.person);
    const std::vector<Search> searches = scenario.searches();
    // The first search lays the hall's purchase maps over the shared map; the floor walks that.
    walker.FindPath(searches.front().first, searches.front().second);
    PlainWalk floor(walker.Map());
    std::vector<double> times;
    std::vector<double> floorTimes;
    long long mostVisits = 0;
    int deepest = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Search& search = searches[next++ % searches.size()];
        const auto begin = std::chrono::steady_clock::now();
        walker.FindPath(search.first, search.second);
        const auto found = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(floor.From(walker.FindNearestCell(search.first)));
        const auto walked = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(found - begin).count());
        floorTimes.push_back(std::chrono::duration<double, std::milli>(walked - found).count());
        benchmark::DoNotOptimize(walker.pathPoints.data());
        mostVisits = std::max(mostVisits, walker.refineVisits);
        deepest = std::max(deepest, walker.refineDepth);
    }
    state.SetLabel(scenario.name);
    const double median = percentile(times, 0.5);
    const double floorMedian = percentile(floorTimes, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["floor_ms"] = floorMedian;
    state.counters["over_floor"] = floorMedian > 0.0 ? median / floorMedian : 0.0;
    state.counters["visits_max"] = static_cast<double>(mostVisits);
    state.counters["depth_max"] = deepest;
}
BENCHMARK(BM_FindPath)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_FindNearestCell(benchmark::State& state)
{
    useGarden(openField);
    Walker walker(true);
    int x = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(walker.FindNearestCell(IPoint(x % 800, 300)));
        x += 37;
    }
    const double seconds = clock.seconds();
    std::vector<float> points; // x, y of each cell's standing point
    for (const PathCell& cell : walker.Map().Cells()) {
        points.push_back(static_cast<float>(cell.x));
        points.push_back(static_cast<float>(cell.y + cell.height));
    }
    reportSameRunFloor(state, seconds, [&] {
        const float px = static_cast<float>(x % 800), py = 300.0f;
        float best = 1e30f;
        std::size_t found = 0;
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            const float dx = points[i] - px, dy = points[i + 1] - py;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                found = i;
            }
        }
        benchmark::DoNotOptimize(found);
        x += 37;
    });
}
BENCHMARK(BM_FindNearestCell)->Unit(benchmark::kMicrosecond);

// The time of one bare cell draw (a row and a column drawn, the cell looked up) in microseconds.
double bareDrawMicroseconds(const PathMap& map)
{
    constexpr int kDraws = 200000;
    int open = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kDraws; ++i) {
        const CellIndex cell(10 + math::RandomInt(80), 10 + math::RandomInt(80));
        open += map.Contains(cell) && map.Cell(cell).transparent;
    }
    benchmark::DoNotOptimize(open);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / kDraws;
}

// 0: the dog's ring point in the demo garden, 1: in the demo hall; 2 and 3: the butler's five random
// walks there.
void BM_RandomWalkDraws(benchmark::State& state)
{
    const bool inGarden = state.range(0) % 2 == 0;
    const bool butler = state.range(0) >= 2;
    if (inGarden)
        useDemoGarden();
    else
        useDemoHall();
    math::srand(7);
    const double floor = bareDrawMicroseconds(inGarden ? PathMap::garden() : PathMap::hall());
    // The characters take their cloud pictures from the resource manager, which needs a device.
    Render::RecordingDevice device;
    Render::RenderDeviceInterface* const savedDevice = Render::device;
    Render::device = &device;
    Dog dog("Dog", inGarden);
    LittlePeople walker("LittlePeople", inGarden);
    dog.x = walker.x = 400.0f;
    dog.y = walker.y = 250.0f;
    long long draws = 0;
    long long calls = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (butler) {
            walker.walkTargetDraws = 0;
            walker.RunRandomWalking(5, "");
            draws += walker.walkTargetDraws;
            walker.actions.clear();
        } else {
            benchmark::DoNotOptimize(dog.RandomPointInRing(100.0f, 500.0f, -1.0f, -1.0f));
            draws += dog.lastRingDraws;
        }
        ++calls;
    }
    const double perCall =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / calls;
    state.SetLabel(std::string(butler ? "butler RunRandomWalking(5)" : "dog RandomPointInRing") +
                   (inGarden ? ", garden" : ", hall"));
    state.counters["draws_per_call"] = static_cast<double>(draws) / static_cast<double>(calls);
    state.counters["call_us"] = perCall;
    state.counters["draw_floor_us"] = floor;
    state.counters["call_over_floor"] = floor > 0.0 ? perCall / floor : 0.0;
    setCharacterHall(nullptr);
    Render::device = savedDevice;
}
BENCHMARK(BM_RandomWalkDraws)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The most refinement visits one search may make on a map of this many cells: one a cell, at least
// 10000. Set here, apart from the search's own budget (PersParent::RefineVisitBudget), so that a
// budget raised there or a refinement that runs past it fails the smoke run. (The fixed limit before
// the budget, 10^6 visits, cost a maze search 140-160 ms in an optimised build.)
long long visitBound(std::size_t cells)
{
    return std::max(10000LL, static_cast<long long>(cells));
}

bool endsAtGoal(Walker& walker, const IPoint& goal)
{
    const CellIndex goalCell = walker.FindNearestWalkableCell(walker.FindNearestCell(goal), false, walker.Map());
    return walker.pathPoints.size() >= 2 && walker.pathPoints.back().x == goal.x &&
           walker.pathPoints.back().y + walker.pathPoints.back().height == goal.y && walker.pathCells.back() == goalCell;
}

// Every search once; 1 when one of them went beyond its budget, used it up where it should not or
// did not end at its goal. With a file, every path's cells go into it.
int smokeRun(const char* cellsFile)
{
    std::FILE* cells = cellsFile ? std::fopen(cellsFile, "w") : nullptr;
    int result = 0;
    for (const Scenario& scenario : scenarios()) {
        scenario.prepare();
        Walker walker(scenario.inGarden, scenario.person);
        const std::vector<Search> searches = scenario.searches();
        // The first search lays the hall's purchase maps over the shared map: the goals are judged
        // on the map the searches walk.
        walker.FindPath(searches.front().first, searches.front().second);
        const long long budget = PersParent::RefineVisitBudget(walker.Map().Cells().size());
        const long long bound = visitBound(walker.Map().Cells().size());
        long long mostVisits = 0;
        int deepest = 0;
        int usedUp = 0;
        for (const Search& search : searches) {
            walker.FindPath(search.first, search.second);
            mostVisits = std::max(mostVisits, walker.refineVisits);
            deepest = std::max(deepest, walker.refineDepth);
            usedUp += walker.refineVisits >= budget ? 1 : 0;
            if (!endsAtGoal(walker, search.second)) {
                std::printf("%-12s the search from (%d, %d) does not end at its goal (%d, %d)\n", scenario.name,
                            search.first.x, search.first.y, search.second.x, search.second.y);
                result = 1;
            }
            if (cells) {
                std::fprintf(cells, "%s", scenario.name);
                for (const CellIndex& cell : walker.pathCells)
                    std::fprintf(cells, " %d,%d", cell.row, cell.column);
                std::fprintf(cells, "\n");
            }
        }
        std::printf("%-12s most refinement visits %lld of a budget of %lld, deepest chain %d, %d of %zu searches "
                    "used up the budget\n",
                    scenario.name, mostVisits, budget, deepest, usedUp, searches.size());
        if (budget > bound || mostVisits > bound) {
            std::printf("%-12s the refinement is not held to one visit a cell (at least 10000): %lld visits, "
                        "a budget of %lld, a bound of %lld\n",
                        scenario.name, mostVisits, budget, bound);
            result = 1;
        }
        if (usedUp > 0 && !scenario.mayUseUpBudget) {
            std::printf("%-12s searches used up the budget\n", scenario.name);
            result = 1;
        }
    }
    if (cells)
        std::fclose(cells);
    return result;
}

} // namespace

// The smoke run, started by the benchmark executable as "path_bench --smoke [cells file]".
int qdPathBenchSmoke(const char* cellsFile)
{
    return smokeRun(cellsFile);
}
