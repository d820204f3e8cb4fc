#pragma once
// A benchmark's floor measured in the same run: right after the timed loop the floor's work runs as
// many times as the loop did, and both times are reported with their ratio. The machine is shared
// and noisy; a ratio of two times taken side by side holds where an absolute time does not.
#include <benchmark/benchmark.h>

#include <chrono>

// The wall clock of a timed loop: started before it, read after it.
class LoopClock
{
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Runs the floor's work once per iteration of the loop just timed (seconds long) and reports
// "us" and "floor_us" (one iteration of each, microseconds) and "per_floor" (their ratio).
template <class Work>
void reportSameRunFloor(benchmark::State& state, double seconds, Work&& floorWork)
{
    const long times = long(state.iterations());
    if (times <= 0)
        return;
    LoopClock clock;
    for (long i = 0; i < times; ++i)
        floorWork();
    const double floorSeconds = clock.seconds();
    // Averaged, not summed, over the threads of a threaded benchmark.
    const auto perThread = [](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgThreads); };
    state.counters["us"] = perThread(seconds * 1e6 / double(times));
    state.counters["floor_us"] = perThread(floorSeconds * 1e6 / double(times));
    state.counters["per_floor"] = perThread(floorSeconds > 0.0 ? seconds / floorSeconds : 0.0);
}
