/*
 * Measures the render cost of each built-in voice engine and of the sample engine in three of its
 * kinds. Every benchmark hands its engine to renderOneSecondPerIteration, which prepares it, sets
 * the tempo, then triggers notes on a sixteenth grid while rendering fixed blocks. The sample
 * engine plays benchSample, built once per process and shared by all its benchmarks.
 */
#include "voices/AcidEngine.h"
#include "voices/BassEngine.h"
#include "voices/ClickEngine.h"
#include "voices/HatEngine.h"
#include "voices/KickEngine.h"
#include "voices/PercEngine.h"
#include "voices/SampleEngine.h"
#include "voices/StabEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

/*  Each benchmark iteration renders one second of audio at 48 kHz in blocks of 512
    samples, with a note every sixteenth at 126 BPM, so the reported time is the voice's
    render cost per second of audio. "realtime" is how many seconds of audio one second
    of CPU renders.
*/
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSamplesPerSecond = 48000;
// 48000 * 60 / 126 / 4 is about 5714.3, truncated to 5714 samples per sixteenth.
constexpr int kSixteenth = (int) (kRate * 60.0 / 126.0 / 4.0);

const vemla::SampleData& benchSample()
{
    // The static is built on the first call only, so the synthesis stays out of every timed loop
    // after that.
    static const auto data = []
    {
        vemla::SampleData d;
        d.sourceSampleRate = 44100.0;
        d.rootNote = 5;
        for (int i = 0; i < 44100; ++i)
        {
            const double t = i / 44100.0;
            d.channel0.push_back ((float) (0.5 * std::sin (2.0 * 3.141592653589793 * 87.3 * t) * std::exp (-3.0 * t)));
        }
        d.channel0.push_back (0.0f);
        // Copying channel 0 makes the sample stereo, with both sides identical.
        d.channel1 = d.channel0;
        return d;
    }();
    return data;
}

void renderOneSecondPerIteration (benchmark::State& state, vemla::IEngine& voice, int note, int noteLength)
{
    voice.prepare (kRate);
    voice.setTempo (126.0);
    std::vector<float> left ((std::size_t) kBlock), right ((std::size_t) kBlock);
    // Carries the leftover count across blocks and iterations, so notes keep their average spacing
    // of one sixteenth.
    int untilNote = 0;

    for (auto _ : state)
    {
        // 48000 / 512 is 93.75, so the loop renders 94 blocks, 48128 samples.
        for (int done = 0; done < kSamplesPerSecond; done += kBlock)
        {
            // Notes start only at block boundaries: the first fires at sample 0 with untilNote
            // 5714, which falls below zero after 12 blocks, so the next fires at sample 6144 and
            // untilNote becomes 5284.
            if (untilNote <= 0)
            {
                voice.noteOn (note, 0.9f, false, noteLength);
                untilNote += kSixteenth;
            }
            untilNote -= kBlock;
            voice.render (left.data(), right.data(), kBlock);
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }
    // kIsRate divides the iteration count by the elapsed time, and each iteration stands for one
    // second of audio.
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

template <typename Voice>
void BM_Voice (benchmark::State& state, int note)
{
    Voice voice;
    // Each note is held for half a sixteenth, 2857 samples.
    renderOneSecondPerIteration (state, voice, note, kSixteenth / 2);
}

void BM_Kick (benchmark::State& state)  { BM_Voice<vemla::KickEngine> (state, 36); }
void BM_Hat (benchmark::State& state)   { BM_Voice<vemla::HatEngine> (state, 42); }
void BM_Click (benchmark::State& state) { BM_Voice<vemla::ClickEngine> (state, 60); }
void BM_Perc (benchmark::State& state)  { BM_Voice<vemla::PercEngine> (state, 75); }
void BM_Bass (benchmark::State& state)  { BM_Voice<vemla::BassEngine> (state, 36); }
void BM_Stab (benchmark::State& state)  { BM_Voice<vemla::StabEngine> (state, 60); }
void BM_Acid (benchmark::State& state)  { BM_Voice<vemla::AcidEngine> (state, 36); }

void BM_SampleVoice (benchmark::State& state, int kind)
{
    vemla::SampleEngine voice (kind);
    voice.mainSample.store (&benchSample());
    renderOneSecondPerIteration (state, voice, 41, kSixteenth / 2);
}
} // namespace

BENCHMARK (BM_Kick)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Hat)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Click)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Perc)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Bass)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Stab)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Acid)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_SampleVoice, SampleKick, (int) vemla::SampleEngine::kick)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_SampleVoice, SamplePercSixVoices, (int) vemla::SampleEngine::perc)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_SampleVoice, SampleStabWithEcho, (int) vemla::SampleEngine::stab)->Unit (benchmark::kMicrosecond);
