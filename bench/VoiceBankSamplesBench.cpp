// Real-time factor of the voice bank at 48 kHz with every track on its sample voice,
// playing the first embedded samples offered for each track (decoded before timing).

#include "VoiceBankScenario.h"
#include "voices/SampleBank.h"

#include <benchmark/benchmark.h>

using namespace vemla;

using namespace voice_bank_bench;

namespace
{
void renderEmbeddedSampleVoices (benchmark::State& state)
{
    const vemla::SampleData* main[VoiceBank::tracks] = {};
    const vemla::SampleData* alt[VoiceBank::tracks] = {};

    for (int t = 0; t < VoiceBank::tracks; ++t)
    {
        const auto names = vemla::listTrackSamples (t);
        if (names.size() > 0)
            main[t] = vemla::SampleBank::instance().loadSample (names[0]);
        if (names.size() > 1)
            alt[t] = vemla::SampleBank::instance().loadSample (names[1]);
    }

    for (auto* sample : main)
        if (sample == nullptr)
        {
            state.SkipWithError ("an embedded sample did not load");
            return;
        }

    renderBusyBars (state, Scenario { true, false, true, true }, main, alt);
}
} // namespace

BENCHMARK (renderEmbeddedSampleVoices)->Unit (benchmark::kMillisecond);
