// The peak frame of a heavy rain in the demo garden (every purchase in look 2), on llvmpipe at
// 800 × 600 in an offscreen window, each frame finished with glFinish so the GPU's work is inside
// it: the rain at full strength with its three screen-wide layers over the two darkening
// gradients, a lightning flash drawn every frame, fifty falling streaks with their splashes, and the
// three demo puddles full and ringing. It reports the slowest frame, the median and the 99th
// percentile in milliseconds beside the floor (the same garden without rain, in the same run) and
// the ratio of the peak to it. The goal for a frame is 16 ms.
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Estate/GardenPuddle.h"
#include "Estate/SceneTextures.h"
#include "Garden/Garden.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include "SceneBenchSupport.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kRainBenchFrame = 1.0f / 60.0f;


double rainFrame(const std::function<void()>& work)
{
    const auto before = std::chrono::steady_clock::now();
    Render::device->BeginFrame();
    Render::device->Begin2D();
    work();
    Render::device->End2D();
    Render::device->EndFrame();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
}

double rainPercentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// The rain held at its height, a flash open, the puddles full.
void keepHeavyRain(Garden& garden)
{
    garden.rainSpeed = 0.0f;
    garden.flashOn = true;
    garden.flashTime = 0.2f;
    garden.flashDuration = 1.0f;
    garden.nextFlashTime = 1e9f;
    for (int i = 0; i < garden.puddleCount; ++i)
        if (auto* puddle = dynamic_cast<GardenPuddle*>(findSceneObject(garden.objects, "GardenPuddle" + std::to_string(i))))
            puddle->fill = 1.0f;
}

void BM_GardenHeavyRainPeakFrame(benchmark::State& state)
{
    std::filesystem::current_path(QD_BENCH_DATA_DIR);
    // For the whole process: the device keeps pointers to the pictures it last bound.
    static BenchGLScreen* screen = new BenchGLScreen("garden rain bench");
    static DataFolderTextures* textures = new DataFolderTextures(
        {{"Rain", "estate/garden/Rain.png"}, {"RainDrop", "estate/garden/RainDrop.png"}});
    if (!screen->ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    Render::device = screen->device.get();
    setSceneTextureSource(textures);
    EffectsLibrary::Load("effects/garden.xml", "Common");
    EffectsLibrary::Load("effects/garden_rain.xml", "Common");
    gameInfo.setLocalString("GardenGardenProgress", std::string(14, '2'));
    math::srand(20261215);
    auto garden = std::make_unique<Garden>("Garden");
    garden->AcceptMessage(Message("FirstTimeLoad"));
    const auto gardenFrame = [&] {
        Core::effectObserver.Update(kRainBenchFrame);
        garden->Update(kRainBenchFrame);
        garden->Draw();
    };
    std::vector<double> dry;
    std::vector<double> rainy;
    for (auto _ : state) {
        for (int frame = 0; frame < 300; ++frame)
            dry.push_back(rainFrame(gardenFrame));
        garden->StartRain(600.0f, 0.5f, 1.0f);
        // The drops and the rings get going for a second before the measured frames.
        for (int frame = 0; frame < 60; ++frame) {
            keepHeavyRain(*garden);
            rainFrame(gardenFrame);
        }
        for (int frame = 0; frame < 300; ++frame) {
            keepHeavyRain(*garden);
            rainy.push_back(rainFrame(gardenFrame));
        }
    }
    const double floor = rainPercentile(dry, 0.5);
    const double peak = rainy.empty() ? 0.0 : *std::max_element(rainy.begin(), rainy.end());
    state.counters["peak_ms"] = peak;
    state.counters["median_ms"] = rainPercentile(rainy, 0.5);
    state.counters["p99_ms"] = rainPercentile(rainy, 0.99);
    state.counters["floor_ms"] = floor;
    state.counters["peak_per_floor"] = floor > 0.0 ? peak / floor : 0.0;
    state.counters["median_per_floor"] = floor > 0.0 ? rainPercentile(rainy, 0.5) / floor : 0.0;
    state.counters["drops"] = garden->ShownDropCount();
    garden.reset();
    Core::effectObserver.Update(0.0f);
    setSceneTextureSource(nullptr);
}
BENCHMARK(BM_GardenHeavyRainPeakFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
