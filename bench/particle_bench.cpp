// 50 version-2 particle systems of 300 particles each, updated and drawn every frame through the
// recording device with its call journal switched off (a device that does nothing, so the figure is
// the systems' own work). Counters: heap allocations per frame after warm-up (the goal is zero),
// particles per second.
//
// The floor ("QuadFloor") writes the same number of rotated, coloured quads into a plain array: the
// least work any particle renderer must do to hand 15,000 quads to a device. BM_ParticleFrame runs
// it after its own loop, as many frames, and reports "per_floor": the cost of everything else
// (curves, emission, life and frame steps) as a ratio.
#include "SameRunFloor.h"

#include "Effects/ParticleSystemVer2.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/VertexBufferIndexed.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSystems = 50;
constexpr int kParticles = 300;

// Records nothing: every call the particle systems make is a no-op here.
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

const char* kRecord =
    "<ParticleSystem texture=\"bench.png\" numOfParticles=\"300\" lifeInitial=\"1\" lifeVariation=\"0.5\" startTime=\"1\" "
    "emitterType=\"ellipse\" ellipseRHor=\"40\" ellipseRVert=\"20\" ellipseThickness=\"6\" orientParticles=\"true\">"
    "<Param name=\"size\"><Key time=\"0\" valueLower=\"2\" valueUpper=\"8\"/><Key time=\"0.5\" valueLower=\"4\" "
    "valueUpper=\"9\"/><Key time=\"1\" valueLower=\"1\" valueUpper=\"2\"/></Param>"
    "<Param name=\"alpha\"><Key time=\"0\" valueLower=\"255\" valueUpper=\"255\"/><Key time=\"1\"/></Param>"
    "</ParticleSystem>";

struct Scene
{
    QuietDevice device;
    std::vector<std::unique_ptr<ParticleSystemVer2>> systems;

    Scene()
    {
        Render::device = &device;
        math::srand(99);
        TiXmlDocument document;
        document.Parse(kRecord);
        for (int i = 0; i < kSystems; ++i)
        {
            auto system = std::make_unique<ParticleSystemVer2>();
            system->LoadXml(document.RootElement());
            system->SetPosition(float(i * 15), 300.0f);
            system->Reset();
            systems.push_back(std::move(system));
        }
    }
};

// The floor's frame: 15,000 rotated quads written into vertices.
void writeQuads(std::vector<Vertex2D>& vertices, float phase)
{
    std::size_t v = 0;
    for (int q = 0; q < kSystems * kParticles; ++q)
    {
        const float angle = phase + float(q) * 0.001f;
        const float c = std::cos(angle), s = std::sin(angle);
        for (int corner = 0; corner < 4; ++corner)
        {
            const float x = (corner & 1) ? 5.0f : -5.0f, y = (corner & 2) ? 5.0f : -5.0f;
            vertices[v++] = Vertex2D(float(q) + x * c - y * s, 300.0f + x * s + y * c, 0.0f, 0xFFFFFFFFu,
                                     float(corner & 1), float(corner >> 1));
        }
    }
    benchmark::DoNotOptimize(vertices.data());
}

void BM_QuadFloor(benchmark::State& state)
{
    std::vector<Vertex2D> vertices(std::size_t(kSystems) * kParticles * 4);
    float phase = 0.0f;
    for (auto _ : state)
        writeQuads(vertices, phase += 0.01f);
}

// The particle texture is an entry of the resource manager's particle table (no file: it has no
// pixels, which the quiet device never looks at).
void BM_ParticleFrame(benchmark::State& state)
{
    Scene scene;
    for (int warm = 0; warm < 120; ++warm)
        for (auto& system : scene.systems)
        {
            system->Update(1.0f / 60.0f);
            system->Draw();
        }
    const long before = allocations.load();
    LoopClock clock;
    for (auto _ : state)
        for (auto& system : scene.systems)
        {
            system->Update(1.0f / 60.0f);
            system->Draw();
        }
    const double seconds = clock.seconds();
    state.counters["allocs/frame"] = double(allocations.load() - before) / double(state.iterations());
    std::vector<Vertex2D> vertices(std::size_t(kSystems) * kParticles * 4);
    float phase = 0.0f;
    reportSameRunFloor(state, seconds, [&] { writeQuads(vertices, phase += 0.01f); });
    state.counters["particles/s"] =
        benchmark::Counter(double(state.iterations()) * kSystems * kParticles, benchmark::Counter::kIsRate);
    Render::device = nullptr;
}

BENCHMARK(BM_QuadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

} // namespace
