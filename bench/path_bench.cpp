// The characters' path search (PersParent::FindPath) on 100 x 100 maps: an open field from corner
// to corner, knight's-move targets (many paths of equal length, few of them straight), a maze of
// walls and filler strips, and the demo hall (data/Hall_PathMap.xml) with its purchase maps laid
// over it. Each benchmark runs its list of searches over and over and reports the median and the
// 99th percentile of one search in milliseconds, the most refinement visits and the deepest chain
// of any search; the goal is 2 ms a search. BM_FindNearestCell is one nearest-cell query.
//
// BM_RandomWalkDraws counts the path-map cells drawn for random walks on the demo garden and hall
// maps: per call of the dog's RandomPointInRing (100 to 500 units round the dog) and per butler's
// RunRandomWalking(5), with the time of a call beside the time of one bare cell draw measured in
// the same run (their ratio is the cost of a call in draws' time).
//
// `path_bench --smoke` runs every list once, prints the most visits and the deepest chain, and
// fails only when a search goes beyond the refinement's visit limit (10^6): no time is judged,
// machines are too noisy for that.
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

constexpr int kSize = 100;

IPoint cellPoint(int row, int column) { return IPoint(400 + 8 * (row - column), 300 + 6 * (row + column - 99)); }

// A 100 x 100 map as its file would hold it: cellKind(row, column) gives '.', '#' or '-'.
std::string mapText(const std::function<char(int, int)>& cellKind)
{
    std::string text = "<root>";
    for (int r = 0; r < kSize; ++r) {
        text += "<Line>";
        for (int c = 0; c < kSize; ++c) {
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
char maze(int r, int c)
{
    if (r % 8 == 4)
        return ((r / 8) % 2 == 0 ? c < 90 : c > 9) ? '#' : '.';
    if (c % 16 == 8 && r % 8 == 1)
        return '-';
    return '.';
}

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

std::vector<Search> hallPoints()
{
    const std::vector<IPoint> points = {{512, 722}, {453, 95},  {443, 141}, {471, 308}, {534, 313}, {311, 300},
                                        {722, 496}, {203, 455}, {695, 258}, {375, 574}, {123, 474}, {746, 317}};
    std::vector<Search> searches;
    for (const IPoint& start : points)
        for (const IPoint& goal : points)
            if (!(start == goal))
                searches.push_back({start, goal});
    return searches;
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
    Walker(bool inGarden) : PersParent(1, inGarden) {}
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the scenario's map in place and gives its searches and the map's character.
struct Scenario
{
    const char* name;
    std::function<void()> prepare;
    std::function<std::vector<Search>()> searches;
    bool inGarden;
};

void useGarden(const std::function<char(int, int)>& kind)
{
    PathMap::ResetShared();
    PathMap::garden().Parse(mapText(kind), "bench");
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
        {"Maze", [] { useGarden(maze); }, acrossTheMaze, true},
        {"DemoHall", useDemoHall, hallPoints, false},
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

void BM_FindPath(benchmark::State& state)
{
    const Scenario& scenario = scenarios()[static_cast<std::size_t>(state.range(0))];
    scenario.prepare();
    Walker walker(scenario.inGarden);
    const std::vector<Search> searches = scenario.searches();
    std::vector<double> times;
    long long mostVisits = 0;
    int deepest = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Search& search = searches[next++ % searches.size()];
        const auto begin = std::chrono::steady_clock::now();
        walker.FindPath(search.first, search.second);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        benchmark::DoNotOptimize(walker.pathPoints.data());
        mostVisits = std::max(mostVisits, walker.refineVisits);
        deepest = std::max(deepest, walker.refineDepth);
    }
    state.SetLabel(scenario.name);
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["visits_max"] = static_cast<double>(mostVisits);
    state.counters["depth_max"] = deepest;
}
BENCHMARK(BM_FindPath)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_FindNearestCell(benchmark::State& state)
{
    useGarden(openField);
    Walker walker(true);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(walker.FindNearestCell(IPoint(x % 800, 300)));
        x += 37;
    }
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

// Every search once; 1 when one of them went beyond the visit limit.
int smokeRun()
{
    int result = 0;
    for (const Scenario& scenario : scenarios()) {
        scenario.prepare();
        Walker walker(scenario.inGarden);
        long long mostVisits = 0;
        int deepest = 0;
        for (const Search& search : scenario.searches()) {
            walker.FindPath(search.first, search.second);
            mostVisits = std::max(mostVisits, walker.refineVisits);
            deepest = std::max(deepest, walker.refineDepth);
        }
        std::printf("%-12s most refinement visits %lld, deepest chain %d\n", scenario.name, mostVisits, deepest);
        if (mostVisits > PersParent::kRefineVisitLimit)
            result = 1;
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0)
        return smokeRun();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
