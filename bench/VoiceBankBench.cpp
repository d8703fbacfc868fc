// Real-time factor of the voice bank at 48 kHz: one busy techno bar on all six tracks,
// rendered in pieces of 512 samples with echo, crush and skew on. The counter
// "realtime" is seconds of audio per second of CPU time (200 means 0.5 % of a core).

#include "processor/VoiceBank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr double tempo = 126.0;
constexpr int piece = 512;

enum Track { kick, hat, click, perc, bass, stab };

NoteEvent note (int offset, int track, int number, float velocity, int length = 2000, bool flag = false)
{
    NoteEvent e;
    e.sampleOffset = offset;
    e.track = track;
    e.note = number;
    e.velocity = velocity;
    e.flag = flag ? 1 : 0;
    e.lengthSamples = length;
    return e;
}

/** One bar: four-to-the-floor kick, sixteenth hats with open offbeats, claps on two and
    four, syncopated percussion, a rolling sixteenth bass line and two stabs. */
std::vector<NoteEvent> busyBar (double samplesPerStep)
{
    std::vector<NoteEvent> bar;
    const int sixteenth = (int) samplesPerStep;
    for (int step = 0; step < 16; ++step)
    {
        const int at = (int) std::floor (step * samplesPerStep);
        if (step % 4 == 0)
            bar.push_back (note (at, kick, 36, 1.0f));
        bar.push_back (note (at, hat, step % 4 == 2 ? 46 : 42, step % 2 == 0 ? 0.8f : 0.4f, sixteenth, step % 4 == 2));
        if (step == 4 || step == 12)
            bar.push_back (note (at, click, 39, 0.9f));
        if (step == 3 || step == 6 || step == 11 || step == 14)
            bar.push_back (note (at, perc, 68 + step, 0.7f, sixteenth, step == 11));
        if (step % 4 != 0)
            bar.push_back (note (at, bass, 36 + (step == 7 ? 12 : 0) + (step == 10 ? 3 : 0), 0.8f, sixteenth * 3 / 4, step == 7));
        if (step == 0 || step == 10)
            bar.push_back (note (at, stab, 60, 0.7f, sixteenth * 2));
    }
    return bar;
}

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

struct Scenario
{
    bool samples = false;
    bool lanes = false;
    bool notes = true;      // without notes only the mixer and the bus effects work
    bool effects = true;    // echo sends, crush and skew
};

void renderBusyBars (benchmark::State& state, Scenario scenario)
{
    const double samplesPerStep = rate * 60.0 / tempo / 4.0;
    const int barSamples = (int) std::round (16 * samplesPerStep);
    const auto bar = busyBar (samplesPerStep);

    static const vemla::SampleData sampleSet[] = {
        makeSample (0.6, 50.0f, false), makeSample (0.15, 7000.0f, false), makeSample (0.3, 1800.0f, true),
        makeSample (0.4, 400.0f, false), makeSample (0.8, 65.4f, false), makeSample (1.5, 261.6f, true) };

    auto bank = std::make_unique<VoiceBank>();
    bank->prepare (rate);
    bank->setTempo (tempo);
    if (scenario.effects)
    {
        bank->crush = 0.3f;
        bank->skew = 0.4f;
        for (int t = 0; t < VoiceBank::tracks; ++t)
            bank->echoSend[t] = t == kick ? 0.0f : 0.35f;
    }

    if (scenario.samples)
        for (int t = 0; t < VoiceBank::tracks; ++t)
        {
            bank->sampleVoice (t).mainSample.store (&sampleSet[t]);
            bank->sampleVoice (t).altSample.store (&sampleSet[(t + 2) % VoiceBank::tracks]);
            bank->mode[t].store (VoiceBank::sampled);
        }

    vemla::LaneModulator lanes;
    lanes.prepare (rate);
    if (scenario.lanes)
    {
        lanes.settings[0] = { vemla::laneTargetFilter, bass, 16, 5, 0, 1, 0.8f, 0.4f };
        lanes.settings[1] = { vemla::laneTargetChop, hat, 8, 3, 1, 0, 0.7f, 0.1f };
        lanes.settings[2] = { vemla::laneTargetEchoThrow, stab, 5, 2, 0, 2, 1.0f, 0.5f };
        lanes.settings[3] = { vemla::laneTargetCrush, vemla::laneAllTracks, 7, 1, 0, 1, -0.6f, 0.3f };
        lanes.settings[4] = { vemla::laneTargetFilter, perc, 4, 1, 0, 3, -0.9f, 0.6f };
        bank->lanes = &lanes;
    }

    std::vector<float> left (piece), right (piece);
    std::vector<NoteEvent> events;
    long played = 0;

    for (auto _ : state)
    {
        size_t next = 0;
        for (int start = 0; start < barSamples; start += piece)
        {
            const int n = std::min (piece, barSamples - start);
            events.clear();
            for (; scenario.notes && next < bar.size() && bar[next].sampleOffset < start + n; ++next)
            {
                auto e = bar[next];
                e.sampleOffset -= start;
                events.push_back (e);
            }
            if (scenario.lanes)
                lanes.renderBlock (true, (double) (played + start) * tempo / 60.0 / rate, tempo, n);
            bank->renderBlock (events.data(), (int) events.size(), left.data(), right.data(), n);
        }
        played += barSamples;
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    state.counters["realtime"] = benchmark::Counter ((double) played / rate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (renderBusyBars, BuiltInVoices, Scenario { false, false, true, true })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderBusyBars, SampleVoices, Scenario { true, false, true, true })->Unit (benchmark::kMillisecond);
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
BENCHMARK (busSkew)->Unit (benchmark::kMillisecond);
BENCHMARK (busCrush)->Unit (benchmark::kMillisecond);
BENCHMARK (eightLanes)->Unit (benchmark::kMillisecond);
