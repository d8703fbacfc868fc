#include "support/BusyScenario.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <vector>

using namespace vemla;

using testing_support::ProcessorHarness;
using testing_support::makeBusy;

namespace
{
constexpr int blockSize = 512;
constexpr double rate = ProcessorHarness::rate;
constexpr double blockSeconds = blockSize / rate;

/** CPU time of the calling thread: a block's own cost, without the time the scheduler gave
    other processes on a shared machine. */
double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

void renderRealTime (benchmark::State& state, bool busy)
{
    const int samples = (int) state.range (0);
    ProcessorHarness h (false);
    if (busy)
        makeBusy (h);

    long blocks = 0;
    for (auto _ : state)
    {
        h.render (samples);
        benchmark::DoNotOptimize (h.buffer.getReadPointer (0));
        ++blocks;
    }
    state.counters["realtime_factor"] = benchmark::Counter ((double) blocks * samples / rate, benchmark::Counter::kIsRate);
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

// A host looping or locating anywhere in a song of a million bars: every bar up to there was
// generated once (the first visit), then the block after each jump to a random bar is timed.
void BM_ProcessorBlockAfterJumpAnywhereUpToBar1000000 (benchmark::State& state)
{
    constexpr int lastBar = 1000000;
    ProcessorHarness h (false);
    h.playHead.ppq = lastBar * 4.0;
    h.render (blockSize);

    std::mt19937 random (18);
    std::vector<double> cpu, wall;
    for (auto _ : state)
    {
        state.PauseTiming();
        h.playHead.ppq = (double) (random() % (lastBar + 1)) * 4.0;
        state.ResumeTiming();

        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        h.render (blockSize);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        cpu.push_back (threadSeconds() - cpuStart);
        wall.push_back (took.count());

        state.PauseTiming();
        h.render (blockSize); // and plays on
        state.ResumeTiming();
    }

    std::sort (cpu.begin(), cpu.end());
    std::sort (wall.begin(), wall.end());
    state.counters["worst_block_cpu_ms"] = cpu.back() * 1000.0;
    state.counters["worst_block_wall_ms"] = wall.back() * 1000.0;
    state.counters["p99_block_wall_ms"] = wall[(size_t) ((double) (wall.size() - 1) * 0.99)] * 1000.0;
}

// What a plug-in scan pays: the first processor of the process, before any cache is warm.
// Registered first, so it is the first construction whenever it runs (alone or with the rest).
void BM_ProcessorFirstConstructAndDestroyInProcess (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<VemlaProcessor>();
        benchmark::DoNotOptimize (processor.get());
    }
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

BENCHMARK (BM_ProcessorFirstConstructAndDestroyInProcess)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_ProcessorDefaultSettings)->Unit (benchmark::kMicrosecond)->MinTime (2.0)->Arg (512)->Arg (32);
BENCHMARK (BM_ProcessorBusySettings)->Unit (benchmark::kMicrosecond)->MinTime (2.0)->Arg (512)->Arg (32);
BENCHMARK (BM_ProcessorBlockAfterJumpBackToBar4096)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_ProcessorBlockAfterJumpAnywhereUpToBar1000000)->Unit (benchmark::kMillisecond)->Iterations (500);
BENCHMARK (BM_ProcessorConstructAndDestroy)->Unit (benchmark::kMillisecond)->MinTime (1.0);
