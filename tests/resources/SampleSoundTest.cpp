/*
 * Checks how families of bank samples sound, using the measures and loudness tools. Each test
 * selects samples by name prefix and words, turns them into a measures::Signal, and compares the
 * median of one measure with a range, so a single outlier does not fail a family. Kicks need
 * low-frequency weight and a moderate attack crest, and closed hats a short decay. Claps and
 * snares need centroids in set bands, and the four vowels clear, distinct formants. Within each
 * first-letter family, samples not already at -1 dBFS must match in loudness.
 */
#include "tools/Loudness.h"
#include "tools/SampleMeasures.h"
#include "voices/SampleBank.h"

#include <gtest/gtest.h>

#include <map>

using vemla::SampleBank;

namespace
{

measures::Signal signalOf (const juce::String& name)
{
    const auto* sample = SampleBank::instance().loadSample (name);
    measures::Signal s;
    // An unknown name gives an empty signal instead of dereferencing null.
    if (sample == nullptr)
        return s;
    const int frames = sample->numFrames();
    s.rate = sample->sourceSampleRate;
    // Copies exactly numFrames frames, which leaves out the bank's trailing zero frame.
    s.left.assign (sample->channel0.begin(), sample->channel0.begin() + frames);
    if (sample->isStereo())
        s.right.assign (sample->channel1.begin(), sample->channel1.begin() + frames);
    return s;
}

/** The median of a measure over the bank's samples whose names pass a test. */
template <typename Select, typename Measure>
double medianOver (Select select, Measure measure)
{
    std::vector<double> values;
    for (const auto& name : SampleBank::instance().getSampleNames())
        if (select (name))
            values.push_back (measure (signalOf (name)));
    // An empty selection is reported as a failure here, before median sees it.
    EXPECT_FALSE (values.empty());
    return measures::median (values);
}

double loudnessOf (const measures::Signal& s)   { return loudness::loudestMomentary (s.left, s.right, s.rate); }

} // namespace

TEST (SampleSound, KicksHaveASubFundamentalAndAnUnsquashedAttack)
{
    const auto isKick = [] (const juce::String& n) { return n.startsWith ("K"); };
    // The share of the whole-file spectrum between 0 and 100 Hz, taken per kick; its median must
    // be at least 0.85.
    const double low = medianOver (isKick, [] (const measures::Signal& s) { return measures::wholeFileSpectrum (s).share (0.0, 100.0); });
    const double crest = medianOver (isKick, measures::attackCrestDb);
    EXPECT_GE (low, 0.85);
    EXPECT_GE (crest, 6.0);
    EXPECT_LE (crest, 10.0);
}

TEST (SampleSound, ClosedHatsRingOnInATail)
{
    // Open hats and rides are left out by the same name words that keep them off track 1.
    const double tail = medianOver ([] (const juce::String& n) { return n.startsWith ("H") && ! n.contains ("Open") && ! n.contains ("Ride"); },
                                    measures::sixtyDbSeconds);
    EXPECT_GE (tail, 0.08);
    EXPECT_LE (tail, 0.3);
}

TEST (SampleSound, ClapsAndSnaresHaveABodyRatherThanHiss)
{
    const auto centroid = [] (const measures::Signal& s) { return measures::wholeFileSpectrum (s).centroidHz(); };
    const auto isClap = [] (const juce::String& n) { return n.startsWith ("C") && n.contains ("Clap"); };
    const auto isSnare = [] (const juce::String& n) { return n.startsWith ("C") && n.contains ("Snare"); };

    const double clapCentroid = medianOver (isClap, centroid);
    EXPECT_GE (clapCentroid, 1200.0);
    EXPECT_LE (clapCentroid, 3000.0);
    // The upper bound of 1e9 Hz just means everything above 8 kHz; at the median, claps may keep
    // at most 8% there.
    EXPECT_LE (medianOver (isClap, [] (const measures::Signal& s) { return measures::wholeFileSpectrum (s).share (8000.0, 1.0e9); }), 0.08);

    const double snareCentroid = medianOver (isSnare, centroid);
    EXPECT_GE (snareCentroid, 500.0);
    EXPECT_LE (snareCentroid, 1500.0);
}

TEST (SampleSound, VowelsHaveClearFormantsAndSoundApart)
{
    const struct { const char* name; const char* vowel; double noteHz; } vowels[] = {
        { "V01_Ah_F", "Ah", 174.614 }, { "V02_Oh_F", "Oh", 174.614 }, { "V03_Ee_Ab", "Ee", 207.652 }, { "V04_Oo_C", "Oo", 130.813 },
    };
    std::map<std::string, measures::Spectrum> spectra;
    for (const auto& v : vowels)
    {
        spectra[v.vowel] = measures::wholeFileSpectrum (signalOf (v.name));
        EXPECT_GE (measures::clearFormantCount (spectra[v.vowel], v.noteHz), 3) << v.name;
    }
    // Ah, Oh and Ee must each differ in spectral shape by at least 6 dB; Oo is only checked for
    // its formant count.
    EXPECT_GE (measures::shapeDistanceDb (spectra["Ah"], spectra["Ee"]), 6.0);
    EXPECT_GE (measures::shapeDistanceDb (spectra["Ah"], spectra["Oh"]), 6.0);
    EXPECT_GE (measures::shapeDistanceDb (spectra["Ee"], spectra["Oh"]), 6.0);
}

TEST (SampleSound, EachFamilyIsLevelledByLoudnessNotByPeak)
{
    // A sample only falls short of its family's loudness when its peak already stands at -1 dBFS.
    std::map<juce::String, std::vector<double>> levelled;
    for (const auto& name : SampleBank::instance().getSampleNames())
    {
        const auto s = signalOf (name);
        // Samples peaking above -1.1 dBFS are left out, and families are keyed by the first letter
        // of the name.
        if (measures::toDb (measures::peak (s)) < -1.1)
            levelled[name.substring (0, 1)].push_back (loudnessOf (s));
    }
    // At least eight families must keep some samples after that filter.
    EXPECT_GE (levelled.size(), 8u);
    for (const auto& [family, values] : levelled)
    {
        const auto [low, high] = std::minmax_element (values.begin(), values.end());
        // The loudest momentary loudness within a family must span less than 0.5.
        EXPECT_LT (*high - *low, 0.5) << family;
    }
}
