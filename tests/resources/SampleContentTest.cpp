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
    for (const auto* channel : { &sample.channel0, &sample.channel1 })
    {
        if (channel->empty())
            continue;
        double sum = 0.0;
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

TEST (SampleContent, EverySamplePeaksNearMinusOneDecibelWithoutClippingOrOffset)
{
    for (const auto& name : SampleBank::instance().getSampleNames())
    {
        const auto* sample = SampleBank::instance().loadSample (name);
        ASSERT_NE (sample, nullptr) << name;
        const auto levels = measure (*sample);
        const double peakDb = 20.0 * std::log10 (levels.peak);

        EXPECT_TRUE (levels.finite) << name;
        EXPECT_NEAR (peakDb, -1.0, 0.2) << name;
        EXPECT_LT (levels.mean, 0.003) << name << ": offset";
        EXPECT_LT (levels.lastFrame, 0.001) << name << ": tail not faded";
        EXPECT_LE (sample->numFrames(), (int) (12.0 * sample->sourceSampleRate)) << name;
    }
}

TEST (SampleContent, LoopsLastOneBarAtTheTempoInTheirName)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const char* loops[] = {
        "Lp01_Perc_Swedish_130", "Lp02_Kick_Hat_128", "Lp03_Hat_Groove_126", "Lp04_Shaker_124",
        "Lp05_Perc_Tribal_122", "Lp06_Top_Loop_130", "Lp07_Industrial_135", "Lp08_Rumble_128",
        "Lp09_Dub_Chords_120", "Lp10_Break_Techno_132", "Lp11_Clap_Ride_126", "Lp12_Bongo_125",
        "Lp13_Metal_Loop_140", "Lp14_Minimal_Click_124", "Lp15_Full_Groove_128"
    };
    for (const char* loop : loops)
    {
        int size = 0;
        const char* data = vemla::findEmbeddedResource ((juce::String (loop) + "_flac").toRawUTF8(), size);
        ASSERT_NE (data, nullptr) << loop;
        const auto sample = vemla::decodeSampleData (formats, data, (size_t) size, -1);
        ASSERT_NE (sample, nullptr) << loop;

        const double bpm = juce::String (loop).fromLastOccurrenceOf ("_", false, false).getDoubleValue();
        const double barFrames = 4.0 * 60.0 / bpm * sample->sourceSampleRate;
        EXPECT_NEAR (sample->numFrames(), barFrames, 1.0) << loop;
        EXPECT_NEAR (20.0 * std::log10 (measure (*sample).peak), -1.0, 0.2) << loop;
    }
}
