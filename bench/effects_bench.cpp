// The effect observer's cost per frame against the number of effects on hidden widgets: 100 shown
// endless effects, plus 0, 900 (the 1,000-effect case: 90 % hidden) or 9,000 hidden ones. Shown
// effects are drawn (marked) and advanced each frame; hidden ones are only looked at, so the
// frame's cost should stay flat as they grow.
//
// The floor ("AdvanceShownOnly") advances the same 100 effects directly, without any observer: the
// least a frame must spend on them. The ratio of the two times is what the observer adds.
// Drawing goes to a device that does nothing, so the figures are the observer's and the effects'.
#include "Core/App/EffectObserver.h"
#include "Core/Files/FileUtils.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "GUI/EffectsContainer.h"
#include "Render/Recording/RecordingDevice.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kShown = 100;

class QuietDevice : public Render::RecordingDevice
{
public:
    void DrawVertexBufferIndexed(VertexBufferIndexed*) override {}
    void CreateVertexBuffer(VertexBuffer*, int) override {}
    void CreateIndexBuffer(VertexBufferIndexed*, int) override {}
    void UploadVertexBuffer(VertexBuffer*, int) override {}
    void UploadIndexBuffer(VertexBufferIndexed*) override {}
    void BindTexture(Render::Texture*, int, int) override {}
    void SetBlendMode(int) override {}
};

// One endless effect of 20 particles without a texture (its drawing only walks the particles).
void loadEffect()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qd-effects-bench.xml";
    if (std::FILE* out = std::fopen(file.string().c_str(), "wb"))
    {
        std::fputs("<Effects version=\"2\"><Effect name=\"Bench\"><ParticleSystem numOfParticles=\"20\" "
                   "lifeInitial=\"1\" startTime=\"1\"/></Effect></Effects>",
                   out);
        std::fclose(out);
    }
    EffectsLibrary::Load(file.string(), "Common");
}

struct Scene
{
    // One container per widget, as widgets have.
    std::vector<std::unique_ptr<EffectsContainer>> shown, hidden;

    explicit Scene(int hiddenCount)
    {
        for (int i = 0; i < kShown; ++i)
        {
            shown.push_back(std::make_unique<EffectsContainer>());
            shown.back()->AddEffect("Bench");
        }
        for (int i = 0; i < hiddenCount; ++i)
        {
            hidden.push_back(std::make_unique<EffectsContainer>());
            hidden.back()->AddEffect("Bench");
        }
        // Warm-up: every effect has been drawn once and advanced, the hidden ones stand still now.
        frame();
        frame();
    }
    ~Scene()
    {
        shown.clear();
        hidden.clear();
        Core::effectObserver.Update(0.0f);
    }
    void frame()
    {
        Core::effectObserver.Update(0.016f);
        for (auto& container : shown)
            container->Draw();
    }
};

// The floor: the shown effects advanced and drawn directly, frames times over; seconds taken.
double floorSeconds(long frames)
{
    std::vector<std::unique_ptr<ParticleEffect>> effects;
    for (int i = 0; i < kShown; ++i)
    {
        effects.push_back(std::make_unique<ParticleEffect>(*EffectsLibrary::Find("Bench")));
        effects.back()->Reset();
    }
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame)
        for (auto& effect : effects)
        {
            effect->Update(0.016f);
            effect->Draw();
        }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ObserverFrame(benchmark::State& state)
{
    QuietDevice device;
    Render::device = &device;
    math::srand(1);
    loadEffect();
    double seconds = 0.0;
    {
        Scene scene(int(state.range(0)));
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            scene.frame();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["live"] = double(Core::effectObserver.liveCount());
    }
    state.counters["hidden"] = double(state.range(0));
    // The frame's time over the floor's, measured right after for as many frames.
    const double floor = floorSeconds(long(state.iterations()));
    state.counters["vs_floor"] = floor > 0.0 ? seconds / floor : 0.0;
    Render::device = nullptr;
}
BENCHMARK(ObserverFrame)->Arg(0)->Arg(900)->Arg(9000)->Unit(benchmark::kMicrosecond);

void AdvanceShownOnly(benchmark::State& state)
{
    QuietDevice device;
    Render::device = &device;
    math::srand(1);
    loadEffect();
    std::vector<std::unique_ptr<ParticleEffect>> effects;
    for (int i = 0; i < kShown; ++i)
    {
        effects.push_back(std::make_unique<ParticleEffect>(*EffectsLibrary::Find("Bench")));
        effects.back()->Reset();
    }
    for (auto _ : state)
        for (auto& effect : effects)
        {
            effect->Update(0.016f);
            effect->Draw();
        }
    Render::device = nullptr;
}
BENCHMARK(AdvanceShownOnly)->Unit(benchmark::kMicrosecond);

} // namespace
