// Pack lookups per second: a pack of a few thousand members, looked up by data paths as the game
// writes them (mixed case, backslashes), with and without a language folder. The floor, run after
// each loop as many times, is a hash map of the members' names looked up by the names exactly as
// stored: what the pack's folding of case and slashes and its index add ("per_floor").
#include "SameRunFloor.h"

#include "Core/Util/LocaleSettings.h"
#include "Core/Files/PackManager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kMembers = 4000;

std::string tarHeader(const std::string& name, std::size_t size)
{
    std::string header(512, '\0');
    header.replace(0, name.size(), name);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%011zo", size);
    header.replace(124, 11, digits, 11);
    return header;
}

// A pack in a temporary folder, indexed once for the whole run.
struct PackFixture
{
    PackFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qd-files-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::ofstream out(folder / "content.tar", std::ios::binary);
        const std::string data(100, 'd');
        for (int i = 0; i < kMembers; ++i) {
            const std::string name = "Textures/Level" + std::to_string(i % 40) + "/Object" + std::to_string(i) + ".png";
            out << tarHeader(name, data.size()) << data << std::string(512 - data.size(), '\0');
            paths.push_back("textures\\LEVEL" + std::to_string(i % 40) + "\\object" + std::to_string(i) + ".PNG");
            names.push_back(name);
            floorIndex.emplace(name, i);
        }
        out << std::string(1024, '\0');
        out.close();
        manager = std::make_unique<Core::PackManager>(folder.string());
    }
    ~PackFixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::vector<std::string> paths;
    std::vector<std::string> names;                      // as stored in the pack
    std::unordered_map<std::string, int> floorIndex;     // name -> member
    std::unique_ptr<Core::PackManager> manager;

    // The floor of one lookup: the member's stored name found in a plain hash map.
    void floorLookup(const std::string& name) const { benchmark::DoNotOptimize(floorIndex.find(name)); }
};

PackFixture& fixture()
{
    static PackFixture instance;
    return instance;
}

void BM_PackLookup(benchmark::State& state)
{
    PackFixture& f = fixture();
    Core::LocaleSettings::reset();
    std::size_t i = 0;
    LoopClock clock;
    for (auto _ : state) {
        Core::PackedView view = f.manager->lookup(f.paths[i++ % f.paths.size()]);
        benchmark::DoNotOptimize(view.data);
    }
    reportSameRunFloor(state, clock.seconds(), [&] { f.floorLookup(f.names[i++ % f.names.size()]); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackLookup)->Threads(1)->Threads(4);

void BM_PackFindFileWithLanguageFolder(benchmark::State& state)
{
    PackFixture& f = fixture();
    Core::LocaleSettings::setLanguageFolder("ru/");
    std::size_t i = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.manager->findFile(f.paths[i++ % f.paths.size()]));
    }
    reportSameRunFloor(state, clock.seconds(), [&] { f.floorLookup(f.names[i++ % f.names.size()]); });
    state.SetItemsProcessed(state.iterations());
    Core::LocaleSettings::reset();
}
BENCHMARK(BM_PackFindFileWithLanguageFolder);

void BM_PackMiss(benchmark::State& state)
{
    PackFixture& f = fixture();
    Core::LocaleSettings::reset();
    LoopClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.manager->hasFile("textures\\missing\\object.png"));
    const std::string missing = "Textures/missing/object.png";
    reportSameRunFloor(state, clock.seconds(), [&] { f.floorLookup(missing); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackMiss);

} // namespace
