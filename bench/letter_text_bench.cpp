// The level-complete title: twenty letters given the animation read from "LevelComplete.xml" (the
// demo's), once reading and parsing the file for every letter and once with the file's keys kept
// after the first letter. Each letter draws its random keys either way. The floor, run after each
// loop as many times, is the same twenty letters made without an animation ("per_floor": what the
// animation's keys cost a title).
#include "SameRunFloor.h"

#include "Core/App/EngineObjects.h"
#include "Shop/LetterText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTitleLetters = 20;

void prepareLetterBench()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (chdir(QD_BENCH_DATA_DIR) != 0)
        std::abort();
    Core::createEngineObjects();
}

// A new title: what the level's end does each time it starts its banner.
void makeTitle(bool animated)
{
    LetterText::ForgetLevelComplete();
    std::vector<LetterText> letters;
    letters.reserve(kTitleLetters);
    for (int i = 0; i < kTitleLetters; ++i)
    {
        letters.emplace_back("A", IPoint(490, 305), IPoint(i * 20, 0), -0.25f, 0.25f);
        if (animated)
            letters.back().SetAnimation(15);
    }
    benchmark::DoNotOptimize(letters.data());
}

void titleLetters(benchmark::State& state, bool cached)
{
    prepareLetterBench();
    LetterText::SetLevelCompleteCache(cached);
    LoopClock clock;
    for (auto _ : state)
        makeTitle(true);
    reportSameRunFloor(state, clock.seconds(), [] { makeTitle(false); });
    state.counters["letters"] = kTitleLetters;
    LetterText::SetLevelCompleteCache(true);
}

void BM_LevelCompleteTitleReadPerLetter(benchmark::State& state)
{
    titleLetters(state, false);
}
BENCHMARK(BM_LevelCompleteTitleReadPerLetter)->Unit(benchmark::kMicrosecond);

void BM_LevelCompleteTitleReadOnce(benchmark::State& state)
{
    titleLetters(state, true);
}
BENCHMARK(BM_LevelCompleteTitleReadOnce)->Unit(benchmark::kMicrosecond);

} // namespace
