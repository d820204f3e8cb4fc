// The sound manager's periodic update with 32 playing sounds, 8 of them streams: the time one update
// holds the manager's lock (the whole update runs under it), measured at the real pace of one update
// every 100 ms so that the streams refill as they do in the game. The floor is a plain copy of the
// PCM that the streams' decoders hand over per update, measured in the same run.
#include "Auvo/Manager.h"
#include "OggEncode.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

constexpr int kStatic = 24;
constexpr int kStreams = 8;

void writeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct SoundFixture
{
    SoundFixture()
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string pattern = (std::filesystem::temp_directory_path() / "qd-sound-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        const auto tone = [](double frequency, double seconds) {
            return oggencode::encodeVorbis(oggencode::sineTone(frequency, seconds, 44100, 2, 0.3), 2, 44100, 0.4f);
        };
        writeFile(folder / "effect.ogg", tone(660.0, 1.0));
        writeFile(folder / "music.ogg", tone(440.0, 3.0));
    }
    ~SoundFixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

// Nanoseconds per copy of one second of stereo PCM per stream: what the streams move per update
// at most.
double copyFloorNanoseconds()
{
    const std::size_t block = 44100 * 2 * 2;
    std::vector<unsigned char> from(block * kStreams, 1), to(block * kStreams);
    double best = 1e18;
    for (int run = 0; run < 20; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < kStreams; ++s)
            std::memcpy(to.data() + s * block, from.data() + s * block, block);
        benchmark::DoNotOptimize(to.data());
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_ManagerUpdate32Sounds8Streams(benchmark::State& state)
{
    SoundFixture files;
    Auvo::Manager manager;
    const std::string effect = (files.folder / "effect.ogg").string();
    const std::string music = (files.folder / "music.ogg").string();
    if (!manager.AddSample("effect", effect, Auvo::Manager::Cache, 64, 1.0f, "", 0, 0.0f, true) ||
        !manager.AddSample("music", music, Auvo::Manager::Stream, 64, 1.0f, "", 0, 0.0f, true))
    {
        state.SkipWithError("no audio device or sample files");
        return;
    }
    for (int i = 0; i < kStatic; ++i)
        manager.PlaySample("effect", true);
    for (int i = 0; i < kStreams; ++i)
        manager.PlaySample("music", true);
    if (manager.GetPlayingCount() != kStatic + kStreams)
    {
        state.SkipWithError("not every sound started");
        return;
    }
    const double floor = copyFloorNanoseconds();
    double total = 0.0, longest = 0.0;
    for (auto _ : state)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto start = std::chrono::steady_clock::now();
        manager.Update(0.1f);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        total += took;
        longest = std::max(longest, took);
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["lock_ms_mean"] = mean * 1e3;
    state.counters["lock_ms_max"] = longest * 1e3;
    state.counters["copy_floor_ms"] = floor * 1e-6;
    state.counters["ratio_to_copy"] = mean * 1e9 / floor;
    state.counters["playing"] = static_cast<double>(manager.GetPlayingCount());
    manager.Stop();
    manager.ReleaseAll();
}
BENCHMARK(BM_ManagerUpdate32Sounds8Streams)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

} // namespace
