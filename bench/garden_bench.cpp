// The demo garden (data/Garden_Purchases.xml, every purchase bought in look 2) as the game runs it:
// one frame is the garden's Update of 1/60 s and its Draw, on the recording device (the garden's own
// work: the lists, the depth sort, the hover search, the objects' and the butterflies' calls), with
// the fireworks running the whole time. It runs frames for 10 s and reports the median and the 99th
// percentile in milliseconds, to set beside the hall's figure (hall_bench).
#include "SceneBenchSupport.h"

#include "Effects/EffectsLibrary.h"
#include "Garden/Garden.h"
#include "Render/Recording/RecordingDevice.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGardenWidth = 800;
constexpr int kGardenHeight = 600;
constexpr float kGardenFrame = 1.0f / 60.0f;
constexpr double kGardenRunSeconds = 10.0;

void BM_GardenFrame(benchmark::State& state)
{
    Render::RecordingDevice recorder(kGardenWidth, kGardenHeight, kGardenWidth, kGardenHeight, false);
    Render::RenderDeviceInterface* saved = Render::device;
    Render::device = &recorder;
    std::filesystem::current_path(QD_BENCH_DATA_DIR);
    // The pictures are released on the recording device, before the device in force goes back.
    auto textures = std::make_unique<BenchDataTextures>();
    setSceneTextureSource(textures.get());
    EffectsLibrary::Load("effects/garden.xml", "Common");
    gameInfo.setLocalString("GardenGardenProgress", std::string(14, '2'));
    math::srand(20261215);
    auto garden = std::make_unique<Garden>("Garden");
    garden->AcceptMessage(Message("FirstTimeLoad"));
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frames.clear();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kGardenRunSeconds) {
            if (!garden->fireworksOn)
                garden->AcceptMessage(Message("StartSalute"));
            const auto before = std::chrono::steady_clock::now();
            recorder.clearCalls();
            garden->Update(kGardenFrame);
            garden->Draw();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        }
        state.SetIterationTime(kGardenRunSeconds);
    }
    state.counters["median_ms"] = benchPercentile(frames, 0.5);
    state.counters["p99_ms"] = benchPercentile(frames, 0.99);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["objects"] = static_cast<double>(garden->objects.size());
    garden.reset();
    setSceneTextureSource(nullptr);
    textures.reset();
    Render::device = saved;
}
BENCHMARK(BM_GardenFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
