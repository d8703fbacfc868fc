// Real-time factor of the voice bank at 48 kHz with its built-in voices, with stand-in
// samples on the sample voices, and where the time goes (lanes, bus effects, mixer).

#include "VoiceBankScenario.h"
#include "voices/StabEcho.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace vemla;

using namespace voice_bank_bench;

namespace
{
/** A stand-in for an embedded sample: a decaying tone with some noise, mono or stereo. */
vemla::SampleData makeSample (double seconds, float frequency, bool stereo)
{
    vemla::SampleData s;
    s.sourceSampleRate = 44100.0;
    const int frames = (int) (seconds * s.sourceSampleRate);
    vemla::NoiseSource noise;
    for (int i = 0; i < frames; ++i)
    {
        const float t = (float) i / (float) s.sourceSampleRate;
        const float x = std::exp (-4.0f * t / (float) seconds) * (0.7f * std::sin (6.2831853f * frequency * t) + 0.2f * noise.next());
        s.channel0.push_back (x);
        if (stereo)
            s.channel1.push_back (0.9f * x);
    }
    s.channel0.push_back (0.0f);
    if (stereo)
        s.channel1.push_back (0.0f);
    return s;
}

void renderStandInSampleVoices (benchmark::State& state)
{
    static const vemla::SampleData set[] = {
        makeSample (0.6, 50.0f, false), makeSample (0.15, 7000.0f, false), makeSample (0.3, 1800.0f, true),
        makeSample (0.4, 400.0f, false), makeSample (0.8, 65.4f, false), makeSample (1.5, 261.6f, true) };
    const vemla::SampleData* main[] = { &set[0], &set[1], &set[2], &set[3], &set[4], &set[5] };
    const vemla::SampleData* alt[] = { nullptr, &set[2], nullptr, &set[1], nullptr, nullptr };
    renderBusyBars (state, Scenario { true, false, true, true }, main, alt);
}
} // namespace

BENCHMARK_CAPTURE (renderBusyBars, BuiltInVoices, Scenario { false, false, true, true })->Unit (benchmark::kMillisecond);
BENCHMARK (renderStandInSampleVoices)->Unit (benchmark::kMillisecond);
// Where the time goes: the same bar with five lanes on, without the bus effects, and
// the mixer and bus effects alone with every voice idle.
BENCHMARK_CAPTURE (renderBusyBars, BuiltInVoicesWithLanes, Scenario { false, true, true, true })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderBusyBars, BuiltInVoicesNoBusEffects, Scenario { false, false, true, false })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderBusyBars, MixerAndBusEffectsOnly, Scenario { false, false, false, true })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderBusyBars, MixerOnly, Scenario { false, false, false, false })->Unit (benchmark::kMillisecond);

//==============================================================================
// The bus effects and the lanes alone, per second of audio.
namespace
{
template <typename Process>
void perSecondOfAudio (benchmark::State& state, Process&& process)
{
    std::vector<float> input (piece), left (piece), right (piece);
    vemla::NoiseSource noise;
    for (int i = 0; i < piece; ++i)
        input[(size_t) i] = 0.3f * noise.next();

    long played = 0;
    for (auto _ : state)
    {
        for (int start = 0; start < (int) rate; start += piece)
        {
            std::copy (input.begin(), input.end(), left.begin());
            std::copy (input.begin(), input.end(), right.begin());
            process (input.data(), left.data(), right.data(), piece);
        }
        played += (long) rate;
        benchmark::DoNotOptimize (left.data());
    }
    state.counters["realtime"] = benchmark::Counter ((double) played / rate, benchmark::Counter::kIsRate);
}

void dubEcho (benchmark::State& state)
{
    DubEcho echo;
    echo.prepare (rate);
    perSecondOfAudio (state, [&] (const float* in, float* l, float* r, int n) { echo.process (in, l, r, n, 0.357f, 0.5f, 0.45f, 0.7f); });
}

void stabEcho (benchmark::State& state)
{
    // As the stab voice runs it: a beat's setup per block, then pieces of at most kMaxBlock.
    StabEcho echo;
    echo.allocate ((float) rate);
    perSecondOfAudio (state, [&] (const float* in, float* l, float* r, int n)
    {
        echo.beginBlock ((float) (60.0 / tempo), (float) rate);
        for (int start = 0; start < n; start += StabEcho::kMaxBlock)
            echo.process (in + start, l + start, r + start, std::min (n - start, StabEcho::kMaxBlock), 0.6f);
    });
}

void busSkew (benchmark::State& state)
{
    BusSkew skew;
    skew.prepare (rate);
    perSecondOfAudio (state, [&] (const float*, float* l, float* r, int n) { skew.process (l, r, n, 0.4f); });
}

void busCrush (benchmark::State& state)
{
    BusCrush crush;
    perSecondOfAudio (state, [&] (const float*, float* l, float* r, int n) { crush.process (l, r, n, 0.3f); });
}

void eightLanes (benchmark::State& state)
{
    vemla::LaneModulator lanes;
    lanes.prepare (rate);
    for (int l = 0; l < vemla::laneCount; ++l)
        lanes.settings[l] = { 1 + l % 5, l % 7, 16 - l, 3 + l, l, l, 0.6f, 0.1f * (float) l };
    long position = 0;
    perSecondOfAudio (state, [&] (const float*, float*, float*, int n)
    {
        lanes.renderBlock (true, (double) position * tempo / 60.0 / rate, tempo, n);
        position += n;
    });
}
} // namespace

BENCHMARK (dubEcho)->Unit (benchmark::kMillisecond);
BENCHMARK (stabEcho)->Unit (benchmark::kMillisecond);
BENCHMARK (busSkew)->Unit (benchmark::kMillisecond);
BENCHMARK (busCrush)->Unit (benchmark::kMillisecond);
BENCHMARK (eightLanes)->Unit (benchmark::kMillisecond);

//==============================================================================
// The lane effects of the tracks, per second of audio.
namespace
{
/** The lane effects of all six tracks, with the lanes' envelopes rendered alongside: a filter
    and a chop lane on one track (tracks = 1) or on every track (tracks = 6). */
void trackLaneEffects (benchmark::State& state)
{
    const int track = state.range (0) == 1 ? hat : laneAllTracks;
    vemla::LaneModulator lanes;
    lanes.prepare (rate);
    for (auto& s : lanes.settings)
        s.target = laneTargetOff;
    lanes.settings[0] = { laneTargetFilter, track, 4, 4, 0, 0, 1.0f, 0.35f };
    lanes.settings[1] = { laneTargetChop, track, 16, 5, 0, 1, 0.6f, 0.25f };

    TrackLanes effects;
    effects.prepare ((float) rate);
    std::vector<float> buffers[2 * TrackLanes::tracks];
    for (auto& b : buffers)
        b.resize (piece);
    float* left[TrackLanes::tracks];
    float* right[TrackLanes::tracks];
    for (int t = 0; t < TrackLanes::tracks; ++t)
    {
        left[t] = buffers[2 * t].data();
        right[t] = buffers[2 * t + 1].data();
    }

    long position = 0;
    perSecondOfAudio (state, [&] (const float* in, float*, float*, int n)
    {
        lanes.renderBlock (true, (double) position * tempo / 60.0 / rate, tempo, n);
        position += n;
        for (int t = 0; t < TrackLanes::tracks; ++t)
        {
            std::copy (in, in + n, left[t]);
            std::copy (in, in + n, right[t]);
        }
        effects.process (lanes, left, right, n);
    });
}
} // namespace

BENCHMARK (trackLaneEffects)->Unit (benchmark::kMillisecond)->Arg (1)->Arg (6);
