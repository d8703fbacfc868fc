#pragma once

// Renders the instrument's default mix of a style (or of a kit) through the processor, as a
// host would play it, and measures what a mastering engineer checks first: how hard the mix
// drives the output saturator and how loud it is. Shared by the mix tool and its test.

#include "processor/VemlaProcessor.h"
#include "tools/Loudness.h"

#include <cmath>
#include <vector>

namespace mixcheck
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kBpm = 126.0;
constexpr double kCeiling = 0.9;              // the output saturator's ceiling
constexpr double kSquashDb = 2.4;             // a sample "squashed" loses this much or more
constexpr double kKitFollowSeconds = 0.1;     // the processor's label timer, as the editor runs it

/** A host transport that plays from bar one at a steady tempo. */
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (kBpm);
        info.setPpqPosition (ppq);
        return info;
    }

    double ppq = 0.0;
};

struct MixFigures
{
    double squashedShare = 0.0;   // share of output samples that lost >= 2.4 dB in the saturator
    double loudnessLufs = 0.0;    // integrated loudness of the output
    double hottestDriveDb = 0.0;  // the mix's highest level into the saturator, dB over its knee (1.0)
    juce::String kit;
};

/** The saturator's loss for one output sample: its input recovered from tanh, over the output. */
inline double lossDb (float out)
{
    const double y = std::min (std::abs ((double) out) / kCeiling, 1.0 - 1.0e-7);
    if (y < 1.0e-6)
        return 0.0;
    const double input = std::atanh (y);
    return 20.0 * std::log10 (input / y);
}

/** Plays `seconds` of music at default settings with the given `stil` and `kit` choice
    (0 = automatic, as the parameters count them), following the kit as the timer does.
    With a solo track (0..5) the other tracks' levels are turned down to nothing. */
inline MixFigures render (int stilChoice, int kitChoice, double seconds, int soloTrack = -1)
{
    vemla::VemlaProcessor processor;
    SteadyPlayHead playHead;
    auto set = [&] (const char* id, float plain)
    {
        auto* parameter = processor.parameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };
    set ("stil", (float) stilChoice);
    set ("kit", (float) kitChoice);
    if (soloTrack >= 0)
        for (int t = 0; t < vemla::VemlaProcessor::trackCount; ++t)
            if (t != soloTrack)
                set (("lvl" + juce::String (t)).toRawUTF8(), 0.0f);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (kRate, kBlock);
    processor.reloadTrackSounds();

    const int total = (int) (seconds * kRate);
    std::vector<float> left ((size_t) total), right ((size_t) total);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    double nextKitCheck = 0.0;
    MixFigures figures;
    figures.hottestDriveDb = -120.0;
    long long squashed = 0;

    for (int done = 0; done < total; done += kBlock)
    {
        const double now = done / kRate;
        if (now >= nextKitCheck)
        {
            processor.followKit();
            nextKitCheck += kKitFollowSeconds;
        }
        const int n = std::min (kBlock, total - done);
        buffer.setSize (2, n, false, false, true);
        midi.clear();
        processor.processBlock (buffer, midi);
        playHead.ppq += n / kRate * kBpm / 60.0;

        for (int c = 0; c < 2; ++c)
        {
            const float* out = buffer.getReadPointer (c);
            auto& keep = c == 0 ? left : right;
            for (int i = 0; i < n; ++i)
            {
                keep[(size_t) (done + i)] = out[i];
                const double loss = lossDb (out[i]);
                squashed += loss >= kSquashDb ? 1 : 0;
                const double y = std::min (std::abs ((double) out[i]) / kCeiling, 1.0 - 1.0e-7);
                figures.hottestDriveDb = std::max (figures.hottestDriveDb, 20.0 * std::log10 (std::max (std::atanh (y), 1.0e-6)));
            }
        }
    }

    figures.squashedShare = (double) squashed / (2.0 * total);
    figures.loudnessLufs = loudness::integrated (left, right, kRate);
    figures.kit = processor.getCurrentKitName();
    return figures;
}

} // namespace mixcheck
