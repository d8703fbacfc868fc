#include "voices/SampleBank.h"

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

#include <cmath>

using vemla::SampleBank;

namespace
{

constexpr int kFftOrder = 16;
constexpr int kFftSize = 1 << kFftOrder;
constexpr int kWindowFrames = 16384;
constexpr double kSkipSeconds = 0.06;      // past the attack, where pitch bends and strikes settle
constexpr double kLowestHz = 40.0, kHighestHz = 5000.0;
constexpr double kPeakFloor = 0.1;         // -20 dB below the strongest partial
constexpr double kSmoothingRatio = 0.0234;  // 0.4 semitone either side
constexpr double kHalfSemitoneRatio = 1.029302;

/** The frequency of the lowest clear spectral peak: the fundamental of a note, the root of
    a chord voiced from its root, or the lowest partial of a struck object; 0 when none. */
double lowestPeakHz (const vemla::SampleData& sample)
{
    const double rate = sample.sourceSampleRate;
    const int start = std::min ((int) (kSkipSeconds * rate), sample.numFrames() / 4);
    const int length = std::min (kWindowFrames, sample.numFrames() - start);

    std::vector<float> spectrum ((size_t) kFftSize * 2, 0.0f);
    for (int i = 0; i < length; ++i)
    {
        double v = sample.channel0[(size_t) (start + i)];
        if (sample.isStereo())
            v = 0.5 * (v + sample.channel1[(size_t) (start + i)]);
        const double hann = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (length - 1));
        spectrum[(size_t) i] = (float) (v * hann);
    }
    juce::dsp::FFT (kFftOrder).performFrequencyOnlyForwardTransform (spectrum.data());

    const double binHz = rate / kFftSize;
    const int first = (int) (kLowestHz / binHz), last = (int) (kHighestHz / binHz);

    // Vibrato, detuned unison voices, slow modulation and echoes split a note into a cluster
    // of close peaks. Smoothing over 0.8 semitone merges each cluster into one hill.
    std::vector<double> smooth ((size_t) last + 2, 0.0);
    double strongest = 0.0;
    for (int b = first; b <= last; ++b)
    {
        const int w = std::max (2, (int) std::lround (b * kSmoothingRatio));
        double sum = 0.0;
        for (int k = b - w; k <= b + w; ++k)
            sum += spectrum[(size_t) k];
        smooth[(size_t) b] = sum / (2 * w + 1);
        strongest = std::max (strongest, smooth[(size_t) b]);
    }

    for (int b = first + 1; b < last; ++b)
    {
        const double m = smooth[(size_t) b];
        if (m < kPeakFloor * strongest || m <= smooth[(size_t) b - 1] || m < smooth[(size_t) b + 1])
            continue;

        // Climb to the top of the hill, then take the power centroid within half a semitone of it.
        int top = b;
        for (int k = b; k <= std::min (last, (int) (b * kHalfSemitoneRatio * kHalfSemitoneRatio)); ++k)
            if (smooth[(size_t) k] > smooth[(size_t) top])
                top = k;

        double power = 0.0, weighted = 0.0;
        for (int k = (int) (top / kHalfSemitoneRatio); k <= (int) (top * kHalfSemitoneRatio) + 1; ++k)
        {
            const double p = (double) spectrum[(size_t) k] * spectrum[(size_t) k];
            power += p;
            weighted += p * k;
        }
        return weighted / power * binHz;
    }
    return 0.0;
}

bool isTonal (const juce::String& name)
{
    const bool keyed = vemla::rootNoteFromName (name) >= 0;
    return keyed && (name.startsWith ("B") || name.startsWith ("S") || name.startsWith ("L")
                     || name.startsWith ("F") || name.startsWith ("V"));
}

} // namespace

TEST (SamplePitch, EveryTonalSampleSoundsInTheKeyOfItsName)
{
    int measured = 0;
    for (const auto& name : SampleBank::instance().getSampleNames())
    {
        if (! isTonal (name))
            continue;
        const auto* sample = SampleBank::instance().loadSample (name);
        ASSERT_NE (sample, nullptr) << name;

        const double hz = lowestPeakHz (*sample);
        ASSERT_GT (hz, 0.0) << name;
        const double note = 69.0 + 12.0 * std::log2 (hz / 440.0);
        const int nearest = (int) std::lround (note);
        EXPECT_EQ (((nearest % 12) + 12) % 12, sample->rootNote) << name << " measured " << hz << " Hz";
        EXPECT_LT (std::abs (note - nearest), 0.3) << name << " measured " << hz << " Hz";
        ++measured;
    }
    // Every bass, stab and lead has a key, but for the one chord whose name gives none.
    EXPECT_EQ (measured, 22 + 16 + 11 + 5 + 5);
}

TEST (SamplePitch, BassNotesSitInTheOctaveFromC2)
{
    for (const auto& name : SampleBank::instance().listByKey ('B'))
    {
        const auto* sample = SampleBank::instance().loadSample (name);
        ASSERT_NE (sample, nullptr) << name;
        const double note = 69.0 + 12.0 * std::log2 (lowestPeakHz (*sample) / 440.0);
        EXPECT_NEAR (note, 36.0 + sample->rootNote, 0.3) << name;
    }
}
