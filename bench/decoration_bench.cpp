// The heavy frames of the estate decorations, on llvmpipe at 800 × 600 in an offscreen window,
// each frame finished with glFinish so the GPU's work is inside it:
//
// BM_LawnLeavesPeakFrame: an 800 × 600 lawn (the demo room's picture, opaque everywhere: 6240
// leaves) appearing from its start to its end, five times; the slowest frame of each appearance is
// its peak. The floor, measured in the same run, is the same lawn standing (one picture).
// BM_HallHeavyRainFrame: the demo hall in heavy rain (strength 1, the rain effect running, a
// lightning window open) for 5 s. The floor is the same hall without rain, in the same run.
//
// BM_TVPlaybackFrame: the hall's TV playing the demo's channel 4 (a 2 s film at 64 × 48, decoded
// and converted on the main thread) for 12 s: frames with one stream, and the frames of each channel
// cut, in which the next film is opened and decoded beside the last one (its first picture comes in
// the same frame, which swaps the streams). The floor is the TV switched off, in the same run.
//
// Each reports absolute times in milliseconds (median and peak or 99th percentile) beside the
// ratio of the measured frame to its floor, which says how much the decoration itself costs
// whatever the machine. The goal for a frame is 16 ms.
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Estate/GardenGazone.h"
#include "Estate/SceneTextures.h"
#include "Hall/Hall.h"
#include "Hall/TV.h"
#include "Auvo/VideoStream.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"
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

constexpr float kFrame = 1.0f / 60.0f;


// For the whole process: the device keeps pointers to the pictures it last bound.
DataFolderTextures& decorationTextures()
{
    static DataFolderTextures* made = new DataFolderTextures(
        {{"Listik", "estate/hall/Listik.png"}, {"lawn", "estate/hall/Ground.png"}});
    return *made;
}

BenchGLScreen* screen()
{
    static BenchGLScreen* made = nullptr;
    if (!made) {
        std::filesystem::current_path(QD_BENCH_DATA_DIR);
        made = new BenchGLScreen("decoration bench");
        if (made->ready)
            Render::device = made->device.get();
    }
    return made->ready ? made : nullptr;
}

// One finished frame of the work, in milliseconds.
double timedFrame(const std::function<void()>& work)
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

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void BM_LawnLeavesPeakFrame(benchmark::State& state)
{
    if (!screen()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    setSceneTextureSource(&decorationTextures());
    Xml::ReadOnlyDocument element;
    element.parse("<Object texID=\"lawn\"/>", "lawn");
    GardenGazone lawn(*element.root(), "Lawn");
    std::vector<double> peaks;
    std::vector<double> standing;
    int leaves = 0;
    for (auto _ : state) {
        math::srand(20261215);
        for (int run = 0; run < 5; ++run) {
            lawn.Reset(true, 0.0f);
            leaves = lawn.leafCount;
            double peak = 0.0;
            while (lawn.appearing)
                peak = std::max(peak, timedFrame([&] {
                    lawn.Update(kFrame);
                    lawn.Draw();
                }));
            peaks.push_back(peak);
            for (int frame = 0; frame < 60; ++frame)
                standing.push_back(timedFrame([&] {
                    lawn.Update(kFrame);
                    lawn.Draw();
                }));
        }
    }
    const double floor = median(standing);
    state.counters["leaves"] = leaves;
    state.counters["peak_ms"] = median(peaks);
    state.counters["floor_ms"] = floor;
    state.counters["peak_per_floor"] = floor > 0.0 ? median(peaks) / floor : 0.0;
    setSceneTextureSource(nullptr);
}
BENCHMARK(BM_LawnLeavesPeakFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HallHeavyRainFrame(benchmark::State& state)
{
    if (!screen()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    setSceneTextureSource(&decorationTextures());
    EffectsLibrary::Load("effects/estate.xml", "Common");
    gameInfo.SetGardenProgress(std::string(20, '2'));
    gameInfo.SetShowHistory("FirstQuest");
    auto hall = std::make_unique<Hall>("Hall");
    const auto hallFrame = [&] {
        Core::effectObserver.Update(kFrame);
        hall->Update(kFrame);
        hall->Draw();
    };
    std::vector<double> dry;
    std::vector<double> rainy;
    for (auto _ : state) {
        for (int frame = 0; frame < 300; ++frame)
            dry.push_back(timedFrame(hallFrame));
        hall->StartRain(600.0f, 0.5f, 1.0f);
        // The rain's drops fill the window for a second before the measured frames.
        for (int frame = 0; frame < 60; ++frame)
            timedFrame(hallFrame);
        for (int frame = 0; frame < 300; ++frame) {
            hall->rainStrength = 1.0f;
            hall->thunderDelay = 0.5f;   // a lightning window, drawn every frame
            rainy.push_back(timedFrame(hallFrame));
        }
    }
    const double floor = median(dry);
    state.counters["median_ms"] = median(rainy);
    state.counters["p99_ms"] = percentile(rainy, 0.99);
    state.counters["floor_ms"] = floor;
    state.counters["rain_per_floor"] = floor > 0.0 ? median(rainy) / floor : 0.0;
    hall.reset();
    Core::effectObserver.Update(0.0f);
    setSceneTextureSource(nullptr);
}
BENCHMARK(BM_HallHeavyRainFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TVPlaybackFrame(benchmark::State& state)
{
    if (!screen()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    setSceneTextureSource(&decorationTextures());
    Xml::ReadOnlyDocument element;
    element.parse("<Object texID=\"estate/hall/TV_first.png\" texTop=\"estate/hall/TV_frame.png\" shift=\"2\">"
                  "<posTV x=\"50\" y=\"40\"/><sizeTV x=\"38\" y=\"28\"/></Object>",
                  "tv");
    TV tv(*element.root(), "TV");
    const auto tvFrame = [&] {
        tv.Update(kFrame);
        tv.Draw();
    };
    std::vector<double> off, oneStream, twoStreams;
    int pictureFrames = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 120; ++frame)
            off.push_back(timedFrame(tvFrame));
        tv.AcceptMessage(Message("TVOn", 4));
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(12)) {
            // A cut opens the next film and decodes it beside the last one; its first picture
            // comes at once, so the swap falls in the same frame. Each film opened moves the
            // sound stage on.
            const int stage = tv.soundStage;
            const double ms = timedFrame(tvFrame);
            (tv.soundStage != stage || tv.nextStream ? twoStreams : oneStream).push_back(ms);
            if (tv.stream && tv.stream->hasPicture())
                ++pictureFrames;
        }
    }
    const double floor = median(off);
    state.counters["one_stream_ms"] = median(oneStream);
    state.counters["one_stream_p99_ms"] = percentile(oneStream, 0.99);
    state.counters["cut_ms"] = median(twoStreams);
    state.counters["cut_peak_ms"] = percentile(twoStreams, 1.0);
    state.counters["cut_frames"] = static_cast<double>(twoStreams.size());
    state.counters["picture_frames"] = pictureFrames;
    state.counters["floor_ms"] = floor;
    state.counters["one_stream_per_floor"] = floor > 0.0 ? median(oneStream) / floor : 0.0;
    setSceneTextureSource(nullptr);
}
BENCHMARK(BM_TVPlaybackFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
