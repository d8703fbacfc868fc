#include "processor/MidiExport.h"
#include "processor/StyleLearner.h"

#include <benchmark/benchmark.h>

using namespace vemla;

namespace
{
MidiExportRequest longestSong()
{
    MidiExportRequest request;
    request.settings.seed = 4711;
    request.bars = MidiExportRequest::maxBars;
    return request;
}

// Composing 2048 bars with a conductor of its own and writing them as a MIDI file.
void exportOfTheLongestSong (benchmark::State& state)
{
    const auto request = longestSong();
    const auto target = juce::File::createTempFile (".mid");
    juce::int64 bytes = 0;

    for (auto _ : state)
    {
        const auto error = exportMidiFile (request, target);
        benchmark::DoNotOptimize (error);
        bytes = target.getSize();
    }

    state.counters["fileBytes"] = (double) bytes;
    target.deleteFile();
}
BENCHMARK (exportOfTheLongestSong)->Unit (benchmark::kMillisecond);

// Learning a style from an exported song as long as the learner reads.
void learningFromAnExportedSong (benchmark::State& state)
{
    auto request = longestSong();
    request.bars = (int) state.range (0);
    const auto source = juce::File::createTempFile (".mid");
    exportMidiFile (request, source);

    for (auto _ : state)
    {
        LearnedStyle learned;
        const auto result = learnStyleFromMidiFiles ({ source }, learned);
        benchmark::DoNotOptimize (result);
    }

    state.counters["fileBytes"] = (double) source.getSize();
    source.deleteFile();
}
BENCHMARK (learningFromAnExportedSong)->Arg (64)->Arg (512)->Arg (2048)->Unit (benchmark::kMillisecond);
} // namespace
