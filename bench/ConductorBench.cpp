#include "conductor/Conductor.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vemla;

namespace
{
    ConductorSettings benchSettings()
    {
        ConductorSettings settings;
        settings.kaos = 0.9f; // three changes per phrase: the dearest case
        settings.phraseBars = 4;
        return settings;
    }
}

// Steady playing: each block asks for the next bar, which the generator makes in one step.
static void BM_NextBarWhilePlaying (benchmark::State& state)
{
    auto conductor = std::make_unique<Conductor>();
    conductor->setSettings (benchSettings());
    int bar = 0;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (conductor->barPattern (bar).density);
        ++bar;
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_NextBarWhilePlaying)->Unit (benchmark::kMicrosecond);

// A jump far into the song: bars 0..4096 are regenerated in one request.
static void BM_JumpToBar4096 (benchmark::State& state)
{
    auto conductor = std::make_unique<Conductor>();
    conductor->setSettings (benchSettings());

    for (auto _ : state)
    {
        state.PauseTiming();
        conductor->barPattern (0); // the generator stands at the song start again
        state.ResumeTiming();

        benchmark::DoNotOptimize (conductor->barPattern (4096).density);
    }
}
BENCHMARK (BM_JumpToBar4096)->Unit (benchmark::kMillisecond);

// Jumps anywhere in a song of a million bars, after the first visit made every bar once:
// each regenerates from the nearest snapshot at or before its bar.
static void BM_JumpAnywhereUpToBar1000000 (benchmark::State& state)
{
    constexpr int lastBar = 1000000;
    auto conductor = std::make_unique<Conductor>();
    conductor->prepare();
    conductor->setSettings (benchSettings());
    conductor->barPattern (lastBar);
    unsigned x = 18;

    for (auto _ : state)
    {
        x = x * 1664525u + 1013904223u;
        benchmark::DoNotOptimize (conductor->barPattern ((int) (x % (lastBar + 1))).density);
    }
}
BENCHMARK (BM_JumpAnywhereUpToBar1000000)->Unit (benchmark::kMicrosecond);
