// The demo hall (data/Hall_Purchases.xml, every purchase bought in look 2) as the game runs it:
// one frame is the hall's Update of 1/60 s and its Draw.
//
// BM_HallFrame/0 draws on the recording device (the hall's own work: lists, the depth sort, the
// hover search, the objects' calls), BM_HallFrame/1 on llvmpipe at 800 × 600 in an offscreen
// window, each frame finished with glFinish so the GPU's work is inside it. Each runs frames for
// 10 s and reports the median and the 99th percentile in milliseconds; the goal is well under
// 16 ms. On GL each frame is followed by its floor (FrameFloor.h: the frame's own quads drawn by
// bare GL in as few calls as the blends allow), with the mean and the 99th percentile of both, their
// ratios and both draw-call counts; the goal is at most 1.3 times the floor (mean). BM_HallMouseMoveOverAuras moves the mouse over the centre of every drawn object once per
// iteration; its floor, run after its loop as many times, tests each point against every drawn
// object's rectangle (the least a hover search does), "per_floor". BM_HallInstructions counts the CPU instructions of a seeded run of 600 frames (10 s of
// game time) on the recording device, a figure to compare between builds (0 when the kernel does
// not let the process count them).
#include "SameRunFloor.h"
#include "SceneBenchSupport.h"
#include "Estate/GardenObject.h"
#include "Estate/SceneTextures.h"
#include "Hall/Hall.h"
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunSeconds = 10.0;

// The hall of the demo data with every purchase in look 2, on the device in force.
struct DemoHall
{
    DemoHall()
    {
        std::filesystem::current_path(QD_BENCH_DATA_DIR);
        setSceneTextureSource(&textures);
        gameInfo.SetGardenProgress(std::string(20, '2'));
        gameInfo.SetShowHistory("FirstQuest");
        hall = std::make_unique<Hall>("Hall");
    }
    ~DemoHall()
    {
        hall.reset();
        setSceneTextureSource(nullptr);
    }

    void frame()
    {
        hall->Update(kFrame);
        hall->Draw();
    }

    DataFolderTextures textures;
    std::unique_ptr<Hall> hall;
};


void BM_HallFrame(benchmark::State& state)
{
    const bool onGL = state.range(0) == 1;
    static BenchGLScreen* screen = nullptr;
    Render::RecordingDevice recorder(kWidth, kHeight, kWidth, kHeight, false);
    if (onGL) {
        if (!screen)
            screen = new BenchGLScreen("hall bench");
        if (!screen->ready) {
            state.SkipWithError("no OpenGL device");
            return;
        }
    }
    const BenchDeviceScope current(onGL ? static_cast<Render::RenderDeviceInterface*>(screen->device.get()) : &recorder);
    DemoHall demo;
    if (onGL) {
        // Each frame beside its floor, for the same time in all.
        SceneFloorMeter meter(*screen->device);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kRunSeconds)
                meter.frame([&] { demo.frame(); });
            state.SetIterationTime(kRunSeconds);
        }
        meter.report(state);
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frames.clear();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kRunSeconds) {
            const auto before = std::chrono::steady_clock::now();
            recorder.clearCalls();
            demo.frame();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        }
        state.SetIterationTime(kRunSeconds);
    }
    state.counters["median_ms"] = benchPercentile(frames, 0.5);
    state.counters["p99_ms"] = benchPercentile(frames, 0.99);
    state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_HallFrame)->ArgName("gl")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HallMouseMoveOverAuras(benchmark::State& state)
{
    Render::RecordingDevice recorder(kWidth, kHeight, kWidth, kHeight, false);
    const BenchDeviceScope current(&recorder);
    DemoHall demo;
    demo.frame();
    std::vector<IPoint> centres;
    std::vector<IRect> rects;
    for (const auto& entry : demo.hall->objects)
        if (entry.second->IsDrawn()) {
            const IRect r = entry.second->GetRect();
            rects.push_back(r);
            centres.push_back(IPoint(r.x + r.width / 2, r.y + r.height / 2));
        }
    LoopClock clock;
    for (auto _ : state)
        for (const IPoint& at : centres)
            demo.hall->MouseMove(at);
    reportSameRunFloor(state, clock.seconds(), [&] {
        int hits = 0;
        for (const IPoint& at : centres)
            for (const IRect& r : rects)
                hits += (at.x >= r.x && at.x < r.x + r.width && at.y >= r.y && at.y < r.y + r.height) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    });
    state.counters["points"] = static_cast<double>(centres.size());
}
BENCHMARK(BM_HallMouseMoveOverAuras);

// The process's instruction counter, or -1 when the kernel refuses one.
int openInstructionCounter()
{
    perf_event_attr attr {};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    return static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

void BM_HallInstructions(benchmark::State& state)
{
    Render::RecordingDevice recorder(kWidth, kHeight, kWidth, kHeight, false);
    const BenchDeviceScope current(&recorder);
    DemoHall demo;
    const int counter = openInstructionCounter();
    long long instructions = 0;
    for (auto _ : state) {
        math::srand(20261215);
        if (counter >= 0) {
            ioctl(counter, PERF_EVENT_IOC_RESET, 0);
            ioctl(counter, PERF_EVENT_IOC_ENABLE, 0);
        }
        for (int frame = 0; frame < 600; ++frame) {
            recorder.clearCalls();
            demo.frame();
        }
        if (counter >= 0) {
            ioctl(counter, PERF_EVENT_IOC_DISABLE, 0);
            if (read(counter, &instructions, sizeof instructions) != sizeof instructions)
                instructions = 0;
        }
    }
    if (counter >= 0)
        close(counter);
    state.counters["instructions"] = static_cast<double>(instructions);
}
BENCHMARK(BM_HallInstructions)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
