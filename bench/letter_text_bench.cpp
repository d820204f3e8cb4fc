// The level-complete title: twenty letters given the animation read from "LevelComplete.xml" (the
// demo's), once reading and parsing the file for every letter and once with the file's keys kept
// after the first letter. Each letter draws its random keys either way.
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

void titleLetters(benchmark::State& state, bool cached)
{
    prepareLetterBench();
    LetterText::SetLevelCompleteCache(cached);
    for (auto _ : state)
    {
        // A new title: what the level's end does each time it starts its banner.
        LetterText::ForgetLevelComplete();
        std::vector<LetterText> letters;
        letters.reserve(kTitleLetters);
        for (int i = 0; i < kTitleLetters; ++i)
        {
            letters.emplace_back("A", IPoint(490, 305), IPoint(i * 20, 0), -0.25f, 0.25f);
            letters.back().SetAnimation(15);
        }
        benchmark::DoNotOptimize(letters.data());
    }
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
