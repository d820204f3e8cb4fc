// The hidden-object level: the complexity map of a level of 100 turned and zoomed pictures, scanned
// naively (every picture tested at every point) and with bounding-box rejection; and the level
// start (level file, map, objects, orders) of each demo level. Pictures and levels are copied from
// the demo data into a private folder, which is also the user folder of the level histories.
// The floor, run after each loop as many times ("per_floor"): for the map, the level file read and
// its pictures decoded with their hit masks, which any scan needs (what the scan adds); for the
// start, the level file read and parsed alone.
#include "SameRunFloor.h"

#include "Core/App/EngineObjects.h"
#include "Levels/ComplexityMap.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"
#include "Xml/ReadOnlyDocument.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string& benchFolder()
{
    static std::string folder;
    return folder;
}

// The crowd level's picture files, each declared once.
std::vector<std::string>& crowdPictures()
{
    static std::vector<std::string> paths;
    return paths;
}

// The level file read and parsed; nothing built from it.
void readLevelFile(const std::string& file)
{
    Xml::ReadOnlyDocument document;
    benchmark::DoNotOptimize(document.load(file));
}

void prepareFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    char pattern[] = "/tmp/qd-level-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder)
        std::abort();
    benchFolder() = folder;
    std::atexit([] { fs::remove_all(benchFolder()); });
    setenv("XDG_DATA_HOME", folder, 1);
    fs::copy(fs::path(QD_BENCH_DATA_DIR) / "levels", fs::path(folder) / "levels", fs::copy_options::recursive);
    if (chdir(folder) != 0)
        std::abort();
    Core::createEngineObjects();
    static Render::RecordingDevice device;
    Render::device = &device;

    // 100 pictures of the demo's objects over the scene, turned and zoomed.
    std::ofstream level("levels/crowd.xml");
    level << "<level><Resources>";
    std::vector<std::string> ids;
    for (const auto& entry : fs::directory_iterator("levels/bufet2"))
    {
        const std::string id = entry.path().stem().string();
        if (id == "room")
            continue;
        ids.push_back(id);
        crowdPictures().push_back("levels/bufet2/" + entry.path().filename().string());
        level << "<texture2D id=\"" << id << "\" path=\"levels/bufet2/" << entry.path().filename().string() << "\"/>";
    }
    level << "</Resources><objects>";
    math::srand(5);
    for (int i = 0; i < 100; ++i)
        level << "<picture objectId=\"p" << i << "\" textureId=\"" << ids[static_cast<std::size_t>(i) % ids.size()]
              << "\" x=\"" << 150 + math::RandomInt(460) << "\" y=\"" << math::RandomInt(560) << "\" angle=\""
              << math::RandomInt(360) << "\" xZoom=\"" << 0.6f + math::RandomFloat(1.2f) << "\" yZoom=\""
              << 0.6f + math::RandomFloat(1.2f) << "\"/>";
    level << "</objects></level>";
}

void BM_ComplexityMap(benchmark::State& state)
{
    prepareFolder();
    const bool boxes = state.range(0) != 0;
    LoopClock clock;
    for (auto _ : state)
    {
        ComplexityMap map;
        benchmark::DoNotOptimize(map.Build("levels/crowd.xml", boxes));
    }
    reportSameRunFloor(state, clock.seconds(), [] {
        readLevelFile("levels/crowd.xml");
        for (const std::string& path : crowdPictures())
        {
            Render::Texture picture(path, true, ComplexityMap::kAlphaLimit); // loads at once
            benchmark::DoNotOptimize(&picture);
        }
    });
    state.SetLabel(boxes ? "bounding boxes" : "naive");
}
BENCHMARK(BM_ComplexityMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StartLevel(benchmark::State& state, const char* id)
{
    prepareFolder();
    VariableSet& parameters = gameInfo.getISpyParameters();
    parameters.setFloat("complexMin", 0.2f);
    parameters.setFloat("complexMax", 0.8f);
    parameters.setInt("customerAtLevel", 6);
    parameters.setInt("groupCustomer", 1);
    parameters.setInt("interestingCount", 1);
    ISpyLevelInfo info;
    info.id = id;
    info.file = std::string("levels/") + id + ".xml";
    ISpyField field;
    LoopClock clock;
    for (auto _ : state)
    {
        field.StartLevel(info);
        benchmark::DoNotOptimize(field.getOrders().size());
    }
    reportSameRunFloor(state, clock.seconds(), [&] { readLevelFile(info.file); });
}
BENCHMARK_CAPTURE(BM_StartLevel, bufet2, "bufet2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartLevel, kitchen6, "kitchen6")->Unit(benchmark::kMillisecond);

} // namespace
