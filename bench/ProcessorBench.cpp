#include "support/BusyScenario.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>

using namespace vemla;

using testing_support::ProcessorHarness;
using testing_support::makeBusy;

namespace
{
constexpr int blockSize = 512;
constexpr double rate = ProcessorHarness::rate;
constexpr double blockSeconds = blockSize / rate;

void renderRealTime (benchmark::State& state, bool busy)
{
    ProcessorHarness h (false);
    if (busy)
        makeBusy (h);

    long blocks = 0;
    for (auto _ : state)
    {
        h.render (blockSize);
        benchmark::DoNotOptimize (h.buffer.getReadPointer (0));
        ++blocks;
    }
    state.counters["realtime_factor"] = benchmark::Counter ((double) blocks * blockSeconds, benchmark::Counter::kIsRate);
}

void BM_ProcessorDefaultSettings (benchmark::State& state) { renderRealTime (state, false); }
void BM_ProcessorBusySettings (benchmark::State& state) { renderRealTime (state, true); }

// The worst block: playing past bar 4096, the host jumps back to bar 4096, and the conductor
// regenerates every bar from the song start within that one block.
void BM_ProcessorBlockAfterJumpBackToBar4096 (benchmark::State& state)
{
    ProcessorHarness h (false);
    h.playHead.ppq = 4100.0 * 4.0;
    h.render (blockSize);

    double worst = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        h.playHead.ppq = 4100.0 * 4.0;
        h.render (blockSize);
        h.playHead.ppq = 4096.0 * 4.0;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        h.render (blockSize);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        worst = std::max (worst, took.count());
    }
    state.counters["worst_block_ms"] = worst * 1000.0;
    state.counters["block_duration_ms"] = blockSeconds * 1000.0;
    state.counters["worst_share_of_block"] = worst / blockSeconds;
}

// What a host's compatibility query costs: construct and destroy, without prepare or a block.
void BM_ProcessorConstructAndDestroy (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<VemlaProcessor>();
        benchmark::DoNotOptimize (processor.get());
    }
}
} // namespace

BENCHMARK (BM_ProcessorDefaultSettings)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessorBusySettings)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessorBlockAfterJumpBackToBar4096)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_ProcessorConstructAndDestroy)->Unit (benchmark::kMillisecond)->MinTime (1.0);
