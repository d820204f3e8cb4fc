// The demo letter ("Collector1" of data/LetterSettings.xml with the envelope Letter_Animation.xml)
// open for reading on llvmpipe at 800 x 600 in an offscreen window: one frame is the letter's
// Update of 1/60 s and its Draw (the envelope's meshes with the page target, the close button),
// finished with glFinish. The floor is an empty frame (begin, end, glFinish) measured in the same
// run; the counters give the medians, the reading frame's 99th percentile, their ratio and the
// vertex bytes the meshes send to the device per frame (uploaded on every draw). BM_LetterOpening
// does the same while the envelope opens (positions blended and rewritten every frame).
#include "SceneBenchSupport.h"
#include "Core/App/EngineObjects.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Shop/Letter.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunSeconds = 5.0;

class BenchLetterSound : public LetterSound
{
public:
    void PlayOnce(const std::string&) override {}
    int StartLoop(const std::string&, float) override { return -1; }
    void FadeOut(int, float) override {}
};

BenchGLScreen* letterScreen()
{
    static BenchGLScreen* screen = nullptr;
    if (!screen) {
        std::filesystem::current_path(QD_BENCH_DATA_DIR);
        Core::createEngineObjects();
        screen = new BenchGLScreen("letter bench");
    }
    return screen->ready ? screen : nullptr;
}

// The demo letter clicked open; left opening (state 4) or, with open, read (state 5).
std::unique_ptr<Letter> demoLetter(BenchLetterSound& sound, bool open)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    resources.LoadResource("resources/letter.xml");
    resources.LoadTextXml("texts/letter.xml", false);
    auto letter = std::make_unique<Letter>();
    letter->Connect([](const Message&) {}, nullptr);
    letter->SetSound(&sound);
    letter->LoadButton();
    letter->Start("Collector1", 0.0f);
    for (int n = 0; n < 200 && letter->GetState() != 3; ++n)
        letter->Update(kFrame);
    const FPoint stand = letter->getIcon().standPoint;
    const IPoint icon(static_cast<int>(stand.x), static_cast<int>(stand.y));
    letter->MouseMove(icon);
    letter->MouseDown(icon);
    for (int n = 0; open && n < 600 && letter->GetState() != 5; ++n)
        letter->Update(kFrame);
    return letter;
}

// Frames of kRunSeconds each; their times in milliseconds.
std::vector<double> timeFrames(const std::function<void()>& body)
{
    std::vector<double> frames;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kRunSeconds) {
        const auto before = std::chrono::steady_clock::now();
        Render::device->BeginFrame();
        Render::device->Begin2D();
        body();
        Render::device->End2D();
        Render::device->EndFrame();
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    return frames;
}

void letterFrames(benchmark::State& state, bool open)
{
    BenchGLScreen* screen = letterScreen();
    if (!screen) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const BenchDeviceScope current(screen->device.get());
    BenchLetterSound sound;
    std::unique_ptr<Letter> letter = demoLetter(sound, open);
    std::vector<double> floor, frames;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        floor = timeFrames([] {});
        letter->getScene().ResetUploadedBytes();
        frames = timeFrames([&] {
            letter->Update(open ? kFrame : 0.0f);
            letter->Draw();
        });
        bytes = letter->getScene().GetUploadedBytes();
        state.SetIterationTime(2.0 * kRunSeconds);
    }
    const double median = benchPercentile(frames, 0.5);
    const double floorMedian = benchPercentile(floor, 0.5);
    state.counters["state"] = letter->GetState();
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = benchPercentile(frames, 0.99);
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0.0 ? median / floorMedian : 0.0;
    state.counters["vertex_bytes_per_frame"] = frames.empty() ? 0.0 : static_cast<double>(bytes) / frames.size();
    letter->SetState(0);
}

void BM_LetterReading(benchmark::State& state)
{
    letterFrames(state, true);
}
BENCHMARK(BM_LetterReading)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The opening is held still (dt 0 after the click) so that every frame draws the whole closed
// envelope; the time and positions of a playing envelope cost the same per frame.
void BM_LetterOpening(benchmark::State& state)
{
    letterFrames(state, false);
}
BENCHMARK(BM_LetterOpening)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
