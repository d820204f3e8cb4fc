// The statistics sheet's loading: "Statistics.xml" with its headings' letters and their text
// effects, the effects read from "TextEffect.xml" at each load, and with the effects read once
// beforehand (what a second load of the sheet could reuse). The demo's sheet, texts, pictures and
// digit animations, read from the demo data folder. The floor, run after each loop as many times,
// is the XML files the case reads ("Statistics.xml", "TextEffect.xml" or both) read and parsed
// alone: "per_floor" is what building the sheet or the effects adds to reading them.
#include "SameRunFloor.h"

#include "Core/App/EngineObjects.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Levels/StatPanel.h"
#include "Levels/TextEffects.h"
#include "Render/Recording/RecordingDevice.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/ReadOnlyDocument.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

namespace {

void prepareStatBench()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (chdir(QD_BENCH_DATA_DIR) != 0)
        std::abort();
    Core::createEngineObjects();
    static Render::RecordingDevice device;
    Render::device = &device;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    resources.LoadResource("resources/preload.xml");
    resources.LoadResource("resources/statistics.xml");
    resources.LoadTextXml("texts/statistics.xml", false);
}

// The floor: the files read and parsed, nothing built from them.
void readXml(const char* file)
{
    Xml::ReadOnlyDocument document;
    benchmark::DoNotOptimize(document.load(file));
}

void BM_StatPanelLoad(benchmark::State& state)
{
    prepareStatBench();
    StatPanel panel(nullptr);
    LoopClock clock;
    for (auto _ : state)
        panel.load(nullptr);
    reportSameRunFloor(state, clock.seconds(), [] {
        readXml(StatPanel::kFile);
        readXml(TextEffects::kFile);
    });
    state.counters["letters"] = [&] {
        double letters = 0;
        for (const auto& [key, group] : panel.getTextGroups())
            letters += static_cast<double>(group.letters.size());
        return letters;
    }();
}
BENCHMARK(BM_StatPanelLoad)->Unit(benchmark::kMicrosecond);

void BM_StatPanelLoadCachedEffects(benchmark::State& state)
{
    prepareStatBench();
    StatPanel panel(nullptr);
    TextEffects effects;
    effects.load();
    LoopClock clock;
    for (auto _ : state)
        panel.load(nullptr, effects);
    reportSameRunFloor(state, clock.seconds(), [] { readXml(StatPanel::kFile); });
}
BENCHMARK(BM_StatPanelLoadCachedEffects)->Unit(benchmark::kMicrosecond);

// The effects file alone, as the sheet would read it for every letter if it did not keep it.
void BM_TextEffectsParse(benchmark::State& state)
{
    prepareStatBench();
    LoopClock clock;
    for (auto _ : state)
    {
        TextEffects effects;
        benchmark::DoNotOptimize(effects.load());
    }
    reportSameRunFloor(state, clock.seconds(), [] { readXml(TextEffects::kFile); });
}
BENCHMARK(BM_TextEffectsParse)->Unit(benchmark::kMicrosecond);

} // namespace
