#pragma once

// The voice bank's benchmark scenario: one busy techno bar on all six tracks at 126 BPM
// and 48 kHz, rendered in pieces of 512 samples. The counter "realtime" is seconds of
// audio per second of CPU time (200 means 0.5 % of a core).

#include "processor/VoiceBank.h"
#include "support/NoteEvents.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace voice_bank_bench
{
using namespace vemla;
using testing_support::note;

constexpr double rate = 48000.0;
constexpr double tempo = 126.0;
constexpr int piece = 512;

enum Track { kick, hat, click, perc, bass, stab };

/** One bar: four-to-the-floor kick, sixteenth hats with open offbeats, claps on two and
    four, syncopated percussion, a rolling sixteenth bass line and two stabs. */
inline std::vector<NoteEvent> busyBar (double samplesPerStep)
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

struct Scenario
{
    bool samples = false;
    bool lanes = false;
    bool notes = true;      // without notes only the mixer and the bus effects work
    bool effects = true;    // echo sends, crush and skew
};

/** Renders busy bars for as long as the benchmark runs. With scenario.samples every
    track plays its sample voice with samples[t] (and altSamples[t] as the alternate). */
inline void renderBusyBars (benchmark::State& state, Scenario scenario,
                            const vemla::SampleData* const* samples = nullptr,
                            const vemla::SampleData* const* altSamples = nullptr)
{
    const double samplesPerStep = rate * 60.0 / tempo / 4.0;
    const int barSamples = (int) std::round (16 * samplesPerStep);
    const auto bar = busyBar (samplesPerStep);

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

    if (scenario.samples && samples != nullptr)
        for (int t = 0; t < VoiceBank::tracks; ++t)
        {
            bank->sampleVoice (t).mainSample.store (samples[t]);
            bank->sampleVoice (t).altSample.store (altSamples != nullptr ? altSamples[t] : nullptr);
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
} // namespace voice_bank_bench
