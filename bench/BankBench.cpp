// Time to decode every indexed sample of the embedded bank from its FLAC data, without
// the bank, so each iteration does the work the bank's construction does once per process,
// and the memory the decoded samples take.

#include "voices/SampleBank.h"

#include <benchmark/benchmark.h>

namespace
{

void decodeAllIndexedSamples (benchmark::State& state)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    struct Resource { const char* data; int size; int root; };
    std::vector<Resource> resources;
    for (const auto& name : vemla::SampleBank::instance().getSampleNames())
    {
        int size = 0;
        const char* data = vemla::findEmbeddedResource ((name + "_flac").toRawUTF8(), size);
        resources.push_back ({ data, size, vemla::rootNoteFromName (name) });
    }

    double seconds = 0.0;
    double bytes = 0.0;
    for (auto _ : state)
    {
        seconds = 0.0;
        bytes = 0.0;
        for (const auto& resource : resources)
        {
            auto sample = vemla::decodeSampleData (formats, resource.data, (size_t) resource.size, resource.root);
            seconds += sample->numFrames() / sample->sourceSampleRate;
            bytes += (double) (sample->channel0.size() + sample->channel1.size()) * sizeof (float);
            benchmark::DoNotOptimize (sample);
        }
    }
    state.counters["samples"] = (double) resources.size();
    state.counters["audioSeconds"] = seconds;
    state.counters["decodedMegabytes"] = bytes / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK (decodeAllIndexedSamples)->Unit (benchmark::kMillisecond)->Iterations (5);
