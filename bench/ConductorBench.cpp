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
