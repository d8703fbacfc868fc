/*
 * Checks the audio content of every indexed bank sample and every embedded loop. measure walks
 * each present channel for four figures: the peak absolute value, the largest absolute mean
 * (offset), the largest absolute final frame, and whether every value is finite. Bank samples must
 * peak between -30 and about -1 dBFS, carry almost no offset, end faded, and last at most twelve
 * seconds. Each loop is decoded directly and must last one four-beat bar at the tempo that ends
 * its name.
 */
#include "LoopNames.h"
#include "voices/SampleBank.h"

#include <gtest/gtest.h>

#include <cmath>

using vemla::SampleBank;

namespace
{

struct Levels
{
    double peak = 0.0, mean = 0.0, lastFrame = 0.0;
    bool finite = true;
};

Levels measure (const vemla::SampleData& sample)
{
    Levels levels;
    const int frames = sample.numFrames();
    // An empty channel1 (a mono sample) is skipped, and each figure keeps the worse of the two
    // channels.
    for (const auto* channel : { &sample.channel0, &sample.channel1 })
    {
        if (channel->empty())
            continue;
        double sum = 0.0;
        // numFrames is one less than the channel size, because the bank appends a zero frame.
        // lastFrame therefore reads the last decoded frame, not that zero.
        for (int i = 0; i < frames; ++i)
        {
            const double v = (*channel)[(size_t) i];
            levels.finite = levels.finite && std::isfinite (v);
            levels.peak = std::max (levels.peak, std::abs (v));
            sum += v;
        }
        levels.mean = std::max (levels.mean, std::abs (sum / frames));
        levels.lastFrame = std::max (levels.lastFrame, (double) std::abs ((*channel)[(size_t) frames - 1]));
    }
    return levels;
}

} // namespace

TEST (SampleContent, EverySamplePeaksAtMostMinusOneDecibelWithoutOffset)
{
    for (const auto& name : SampleBank::instance().getSampleNames())
    {
        const auto* sample = SampleBank::instance().loadSample (name);
        ASSERT_NE (sample, nullptr) << name;
        const auto levels = measure (*sample);
        const double peakDb = 20.0 * std::log10 (levels.peak);

        EXPECT_TRUE (levels.finite) << name;
        // -0.95 rather than -1.0 leaves room for rounding of a peak set at -1 dBFS.
        EXPECT_LE (peakDb, -0.95) << name;
        EXPECT_GE (peakDb, -30.0) << name << ": nearly silent";
        EXPECT_LT (levels.mean, 0.003) << name << ": offset";
        EXPECT_LT (levels.lastFrame, 0.001) << name << ": tail not faded";
        EXPECT_LE (sample->numFrames(), (int) (12.0 * sample->sourceSampleRate)) << name;
    }
}

TEST (SampleContent, LoopsLastOneBarAtTheTempoInTheirName)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const char* loop : embeddedLoopNames)
    {
        int size = 0;
        const char* data = vemla::findEmbeddedResource ((juce::String (loop) + "_flac").toRawUTF8(), size);
        ASSERT_NE (data, nullptr) << loop;
        const auto sample = vemla::decodeSampleData (formats, data, (size_t) size, -1);
        ASSERT_NE (sample, nullptr) << loop;

        // The tempo is the last underscore token, for example 130 from "Lp01_Perc_Swedish_130".
        const double bpm = juce::String (loop).fromLastOccurrenceOf ("_", false, false).getDoubleValue();
        // At 128 bpm and 44100 Hz: 4 × 60 / 128 × 44100 = 82687.5 frames, which the loop must
        // match within one frame.
        const double barFrames = 4.0 * 60.0 / bpm * sample->sourceSampleRate;
        EXPECT_NEAR (sample->numFrames(), barFrames, 1.0) << loop;
        EXPECT_LE (20.0 * std::log10 (measure (*sample).peak), -0.95) << loop;
    }
}
