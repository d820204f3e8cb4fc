// The demo garden (data/Garden_Purchases.xml, every purchase bought in look 2) as the game runs it:
// one frame is the garden's Update of 1/60 s and its Draw, on the recording device (the garden's own
// work: the lists, the depth sort, the hover search, the objects' and the butterflies' calls), with
// the fireworks running the whole time. It runs frames for 10 s and reports the median and the 99th
// percentile in milliseconds, to set beside the hall's figure (hall_bench). BM_GardenFrame/gl:1 draws
// the same on llvmpipe at 800 × 600 in an offscreen window, each frame finished with glFinish and
// followed by its floor (FrameFloor.h), as the hall's GL case does.
#include "SceneBenchSupport.h"

#include "Effects/EffectsLibrary.h"
#include "Garden/Garden.h"
#include "Render/GL/RenderDeviceImpl.h"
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
    const bool onGL = state.range(0) == 1;
    static BenchGLScreen* screen = nullptr;
    Render::RecordingDevice recorder(kGardenWidth, kGardenHeight, kGardenWidth, kGardenHeight, false);
    if (onGL) {
        if (!screen)
            screen = new BenchGLScreen("garden bench");
        if (!screen->ready) {
            state.SkipWithError("no OpenGL device");
            return;
        }
    }
    Render::RenderDeviceInterface* saved = Render::device;
    Render::device = onGL ? static_cast<Render::RenderDeviceInterface*>(screen->device.get()) : &recorder;
    std::filesystem::current_path(QD_BENCH_DATA_DIR);
    // The pictures are released on the device that made them, before the device in force goes back.
    auto textures = std::make_unique<DataFolderTextures>();
    setSceneTextureSource(textures.get());
    EffectsLibrary::Load("effects/garden.xml", "Common");
    gameInfo.setLocalString("GardenGardenProgress", std::string(14, '2'));
    math::srand(20261215);
    auto garden = std::make_unique<Garden>("Garden");
    garden->AcceptMessage(Message("FirstTimeLoad"));
    auto oneFrame = [&] {
        garden->Update(kGardenFrame);
        garden->Draw();
    };
    std::vector<double> frames;
    std::unique_ptr<SceneFloorMeter> meter;
    if (onGL)
        meter = std::make_unique<SceneFloorMeter>(*screen->device);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frames.clear();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kGardenRunSeconds) {
            if (!garden->fireworksOn)
                garden->AcceptMessage(Message("StartSalute"));
            if (meter) {
                meter->frame(oneFrame);
                continue;
            }
            const auto before = std::chrono::steady_clock::now();
            recorder.clearCalls();
            oneFrame();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        }
        state.SetIterationTime(kGardenRunSeconds);
    }
    if (meter) {
        meter->report(state);
    } else {
        state.counters["median_ms"] = benchPercentile(frames, 0.5);
        state.counters["p99_ms"] = benchPercentile(frames, 0.99);
        state.counters["frames"] = static_cast<double>(frames.size());
    }
    state.counters["objects"] = static_cast<double>(garden->objects.size());
    meter.reset();
    garden.reset();
    setSceneTextureSource(nullptr);
    textures.reset();
    Render::device = saved;
}
// GL first: the fireworks' particle pictures are uploaded to the device in force when a rocket first
// needs them, and kept; uploaded to the recording device first, the GL garden drew no rockets.
BENCHMARK(BM_GardenFrame)->ArgName("gl")->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
