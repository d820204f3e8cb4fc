// The frame-rate limiter on the real clock: the main loop of an application with an empty screen
// runs for one second at limits of 60, 500 and 1000 frames per second, and without a limit (the
// floor: as fast as the loop goes on this machine, through the real OpenGL device on an offscreen
// window). Counters: frames per second, that rate over the limit (over the unlimited rate for the
// floor), and the process's CPU time over the wall time, which shows the loop sleeping instead of
// spinning. A run with more frames than its limit allows (2 % margin) is reported as an error.
#include "Core/App/Application.h"
#include "Core/App/EngineObjects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

class TimedApplication : public Core::Application
{
public:
    TimedApplication() : Core::Application(nullptr, 0, false, nullptr)
    {
        saveCaches = false;
        screenWidth = 800;
        screenHeight = 600;
    }
    void Update(float) override
    {
        ++frames;
        if (Clock::now() >= end)
            Stop();
    }
    Clock::time_point end;
    long frames = 0;
};

double unlimitedRate = 0.0;

void BM_FrameLimiter(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("QD_NO_MESSAGE_BOXES", "1", 0);
    const int limit = static_cast<int>(state.range(0));
    Core::createEngineObjects(); // the real device and screen, as the program has them
    for (auto _ : state)
    {
        // A new application each run: the loop destroys its window when it ends.
        auto app = std::make_unique<TimedApplication>();
        app->Start(false);
        app->maxFps = limit;
        const std::clock_t cpuStart = std::clock();
        const Clock::time_point start = Clock::now();
        app->end = start + std::chrono::seconds(1);
        app->Run();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double rate = double(app->frames) / wall;
        state.SetIterationTime(wall);
        state.counters["fps"] = rate;
        state.counters["cpu_per_wall"] = cpu / wall;
        if (limit <= 0)
        {
            unlimitedRate = rate;
            state.counters["fps_per_limit"] = 1.0;
        }
        else
        {
            state.counters["fps_per_limit"] = rate / limit;
            if (unlimitedRate > 0.0)
                state.counters["fps_per_unlimited"] = rate / unlimitedRate;
            if (rate > limit * 1.02)
                state.SkipWithError("more frames per second than the limit");
        }
    }
}

BENCHMARK(BM_FrameLimiter)->Arg(0)->Arg(60)->Arg(500)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
