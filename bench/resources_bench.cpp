// Declaring textures from a resource description with a warm image-size cache: what the game's
// start-up pays per texture before anything is uploaded (no picture is opened). The floor, run after
// the loop as many times, is the same description read and parsed by the XML reader alone: what the
// declarations add to reading the file ("per_floor").
#include "SameRunFloor.h"

#include "Core/Resources/ResourceFactory.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/ReadOnlyDocument.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A description of count textures in four groups, every size in the cache.
std::string prepareDescription(int count)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qd-resources-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    Render::clearImageInfoCache();
    std::string xml = "<Resources>\n";
    for (int group = 0; group < 4; ++group)
    {
        xml += "<Textures group=\"Group" + std::to_string(group) + "\" upload=\"false\" basePath=\"textures/\">\n";
        for (int i = group; i < count; i += 4)
        {
            const std::string name = "picture" + std::to_string(i);
            xml += "  <texture id=\"#" + name + "\" path=\"" + name + ".png\" filter=\"NEAREST\"/>\n";
            Render::storeImageInfo(Render::ImageInfo{"textures/" + name + ".png", 256, 128, true});
        }
        xml += "</Textures>\n";
    }
    xml += "</Resources>\n";
    const std::string file = "bench_resources.xml";
    std::ofstream(file) << xml;
    return file;
}

void BM_DeclareTexturesWarmCache(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = prepareDescription(count);
    // A declared texture's sizes depend on the device (whether it needs powers of two).
    Render::RecordingDevice device;
    Render::RenderDeviceInterface* saved = Render::device;
    Render::device = &device;
    double seconds = 0.0;
    for (auto _ : state)
    {
        LoopClock clock;
        auto manager = std::make_unique<Core::ResourceManagerImpl>();
        manager->LoadResource(file);
        benchmark::DoNotOptimize(manager->hasTexture("picture0"));
        seconds += clock.seconds();
        state.PauseTiming(); // the manager's destruction is not part of declaring
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    reportSameRunFloor(state, seconds, [&] {
        Xml::ReadOnlyDocument document;
        benchmark::DoNotOptimize(document.load(file));
    });
    Render::device = saved;
}

} // namespace

BENCHMARK(BM_DeclareTexturesWarmCache)->Arg(2000)->Unit(benchmark::kMillisecond);
