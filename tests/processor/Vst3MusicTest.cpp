/*
 * Loads the built VST3 bundle through JUCE's host-side VST3 format and checks it the way a host
 * would see it. renderBars drives an instance block by block under a play head that it advances
 * itself. Because of that, two instances given the same transport must produce identical output.
 * The second test reads the list of parameter names that the bundle exposes to the host.
 */
#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

namespace
{
/** A host-side play head that plays from the song start at a fixed tempo. */
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeInSamples ((juce::int64) samples);
        // Seconds are derived from the sample count at the same fixed 48 kHz that renderBars
        // prepares with, so the two positions always agree.
        info.setTimeInSeconds (samples / 48000.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    double bpm = 126.0;
    double ppq = 0.0;
    double samples = 0.0;
};

std::unique_ptr<juce::AudioPluginInstance> loadBundle (juce::VST3PluginFormat& format)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VEMLA_VST3_BUNDLE);
    // Anything other than exactly one plug-in type in the bundle yields an empty pointer, which
    // the tests assert against.
    if (found.size() != 1)
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
}

/** Renders bars of the default song through the real bundle and returns the left channel. */
std::vector<float> renderBars (juce::AudioPluginInstance& plugin, double bars)
{
    PlayingHead head;
    plugin.setPlayHead (&head);
    plugin.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    std::vector<float> out;
    // Blocks are bars × 4 beats × seconds per beat × samples per second ÷ block size. For 3 bars
    // at 126 BPM that is 12 × 60/126 × 48000 / 512 ≈ 535.7, truncated to 535 whole blocks, or
    // 273920 samples.
    const int blocks = (int) (bars * 4.0 * 60.0 / head.bpm * 48000.0 / 512.0);
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        midi.clear();
        plugin.processBlock (buffer, midi);
        for (int i = 0; i < 512; ++i)
            out.push_back (buffer.getSample (0, i));
        head.samples += 512;
        // Each block moves the quarter-note position by 512/48000 s × 126/60 beats per second,
        // about 0.0224, keeping it in step with the sample count.
        head.ppq += 512 / 48000.0 * head.bpm / 60.0;
    }
    plugin.releaseResources();
    // The play head is a local of this function, so it is detached before returning.
    plugin.setPlayHead (nullptr);
    return out;
}
} // namespace

TEST (Vst3Bundle, PlaysAFewBarsOfMusicThatAreFiniteAudibleAndRepeatable)
{
    juce::VST3PluginFormat format;
    auto first = loadBundle (format);
    auto second = loadBundle (format);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const auto a = renderBars (*first, 3.0);
    const auto b = renderBars (*second, 3.0);
    ASSERT_EQ (a.size(), b.size());

    double energy = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (a[i]));
        ASSERT_LE (std::abs (a[i]), 1.0f);
        energy += a[i] * a[i];
    }
    // The root mean square over the whole render must exceed 0.01, so near-silence fails as well
    // as silence.
    EXPECT_GT (std::sqrt (energy / (double) a.size()), 0.01) << "the default song is heard";
    EXPECT_EQ (a, b) << "two instances with the same settings and transport play the same";
}

TEST (Vst3Bundle, ShowsTheInstrumentsParametersToTheHost)
{
    juce::VST3PluginFormat format;
    auto plugin = loadBundle (format);
    ASSERT_NE (plugin, nullptr);

    juce::StringArray names;
    for (auto* p : plugin->getParameters())
        if (p->getName (100) != "Bypass")
            names.add (p->getName (100));

    // Names are read at up to 100 characters, and any parameter named Bypass is left out before
    // counting and indexing.
    ASSERT_EQ (names.size(), 107);
    EXPECT_EQ (names[0], "SEED");
    EXPECT_EQ (names[11], "TEMPO");
    EXPECT_EQ (names[24], juce::String::fromUTF8 ("EKO NIVÅ"));
    EXPECT_EQ (names[25], juce::String::fromUTF8 ("BANA 1 MÅL"));
    EXPECT_EQ (names[88], "BANA 8 DECAY");
    EXPECT_EQ (names[89], "KICK EKO");
    EXPECT_EQ (names[106], juce::String::fromUTF8 ("STAB LÅS"));
}
