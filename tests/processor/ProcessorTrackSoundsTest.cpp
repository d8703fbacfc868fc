/*
 * Tests how the processor picks each track's sound. The kit follows style and seed unless the kit
 * parameter chooses one. Each track can also have its own source: "synt", a "vemla:row:seed" patch
 * or a sample name. The tests cover the labels shown for these sources and the voice mode each one
 * sets in the voice bank. They also cover open-hat alternates, the fallback for a broken sample,
 * and the randomise dice. Parameters are set as plain values and converted to the host's 0 to 1
 * range before the processor sees them.
 */
#include "support/ProcessorHarness.h"
#include "ProcessorProbe.h"

#include "voices/SampleBank.h"

#include <gtest/gtest.h>

using namespace vemla;

using testing_support::ProcessorHarness;

namespace
{
// Kit names contain non-ASCII letters, so the expected text is built from UTF-8 explicitly.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

void setPlain (VemlaProcessor& p, const char* id, float plain)
{
    auto* parameter = p.parameterState().getParameter (id);
    // Converts the plain value to the 0 to 1 range and notifies the host, as a change coming from
    // the host side would.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// The audio thread puts the chosen sounds and the kit in force at its next piece.
void playABlock (VemlaProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}
} // namespace

TEST (TrackSounds, TheKitFollowsTheStyleAndSeedOrTheKitChoice)
{
    // With kit 0, style and seed pick the kit. A non-zero kit overrides them, as the rows with kit
    // 44 and kit 1 show.
    const struct { float stil, kit, seed; const char* expected; } table[] = {
        { 1, 0, 126, "Kall Härdning" },  // LESS IS MORE: 126 mod 4 = 2
        { 1, 0, 124, "Minimal Ren" },
        { 16, 0, 2, "Rave 93" },         // ACID MINIMAL: 2 mod 3 = 2
        { 10, 0, 3, "Stålverk" },        // INDUSTRI: 3 mod 5 = 3
        { 0, 44, 126, "Stålpressen" },
        { 5, 1, 126, "Smedjan" },
        { 17, 0, 126, "Kall Härdning" }, // learned, but none active: style row 0
    };
    for (const auto& row : table)
    {
        VemlaProcessor p;
        setPlain (p, "stil", row.stil);
        setPlain (p, "kit", row.kit);
        setPlain (p, "seed", row.seed);
        p.reloadTrackSounds();
        EXPECT_EQ (p.getCurrentKitName(), utf8 (row.expected)) << row.stil << " " << row.kit << " " << row.seed;
    }
}

TEST (TrackSounds, AnActiveLearnedStylePlaysTheFallbackKit)
{
    VemlaProcessor p;
    setPlain (p, "stil", 17);
    ProcessorProbe::activeLearnedStyle (p) = 0;
    // Index 6 is Start Ren, the same kit that kit value 7 gives in the other tests.
    EXPECT_EQ (p.resolveKitIndex(), 6);
    p.reloadTrackSounds();
    EXPECT_EQ (p.getCurrentKitName(), "Start Ren");
}

TEST (TrackSounds, FollowingTheKitReloadsWhenTheResolvedKitChanges)
{
    VemlaProcessor p;
    const auto before = p.getCurrentKitName();
    setPlain (p, "kit", 2);
    p.followKit(); // what the 100 ms timer does
    EXPECT_NE (p.getCurrentKitName(), before);
    EXPECT_EQ (p.getCurrentKitName(), utf8 ("Järnverket"));
    // Kit value 2 gives index 1. A non-zero kit value k names index k - 1, just as kit 7 and index
    // 6 both give Start Ren.
    EXPECT_EQ (p.loadedKitIndex(), 1);
}

TEST (TrackSounds, LabelsShowWhatIsInForce)
{
    VemlaProcessor p;
    setPlain (p, "kit", 7); // Start Ren

    // Sources that do not resolve fall back to the kit's sample for track 0, so their label is
    // that sample's display name.
    const auto kitKick = vemla::sampleDisplayName ("K22_Grund_Techno_F");
    const struct { int track; const char* source; juce::String label; } table[] = {
        { 0, "synt", "SYNT" },
        { 4, "vemla:7:250", "VEMLA DUB & EKO 50" },
        { 4, "vemla:", "VEMLA HYPNOS 0" },
        { 4, "vemla:4:1234", "VEMLA ACID 34" },
        { 4, "vemla:12:-3", "VEMLA KNAS -3" },
        { 0, "SYNT", kitKick },             // not "synt": a sample that does not exist
        { 0, "No_Such_Sample", kitKick },
        { 0, "", kitKick },
    };
    for (const auto& row : table)
    {
        p.setTrackSound (row.track, utf8 (row.source));
        // The source is kept exactly as written, even when the sound falls back to the kit.
        EXPECT_EQ (p.getTrackSoundSource (row.track), utf8 (row.source));
        EXPECT_EQ (p.getTrackSoundLabel (row.track), row.label) << row.source;
    }
    // Track 6 lies past the last track, so its label is empty and its name is "?", the same as for
    // track -1.
    EXPECT_EQ (p.getTrackSoundLabel (6), "");
    EXPECT_EQ (p.getTrackName (6), "?");
    EXPECT_EQ (p.getTrackName (-1), "?");
    EXPECT_EQ (p.getTrackName (4), "BAS");
}

TEST (TrackSounds, SourcesChooseTheVoiceThatTakesTheNotes)
{
    VemlaProcessor p;
    setPlain (p, "kit", 7);
    p.reloadTrackSounds();
    playABlock (p);
    // Going by the sources set below, mode 1 is a kit sample, 0 the synth and 2 a vemla patch.
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ (ProcessorProbe::bank (p).mode[t].load(), 1) << "every track plays its kit sample";

    p.setTrackSound (1, "synt");
    playABlock (p);
    EXPECT_EQ (ProcessorProbe::bank (p).mode[1].load(), 0);
    // Switching to the synth also clears the track's main sample.
    EXPECT_EQ (ProcessorProbe::bank (p).sampleVoice (1).mainSample.load(), nullptr);

    p.setTrackSound (2, "vemla:4:1");
    playABlock (p);
    EXPECT_EQ (ProcessorProbe::bank (p).mode[2].load(), 2);
    EXPECT_EQ (ProcessorProbe::bank (p).acidVoice (2).patchRow.load(), 4);
    EXPECT_EQ (ProcessorProbe::bank (p).acidVoice (2).patchSeed.load(), 1);
    // The new patch is flagged as pending rather than being in place already.
    EXPECT_TRUE (ProcessorProbe::bank (p).acidVoice (2).patchPending.load());

    // Track 7 does not exist, so the call is ignored and its source reads empty.
    p.setTrackSound (7, "synt");
    EXPECT_EQ (p.getTrackSoundSource (7), "");
}

TEST (TrackSounds, OpenHatComesFromTheKitAndAChosenPercHasNoAlternate)
{
    VemlaProcessor p;
    setPlain (p, "kit", 7); // Start Ren
    p.reloadTrackSounds();
    playABlock (p);
    auto& bank = vemla::SampleBank::instance();
    // With the kit's own sounds, hat track 1 and perc track 3 both take an alternate from the kit.
    EXPECT_EQ (ProcessorProbe::bank (p).sampleVoice (1).altSample.load(), bank.loadSample ("H19_Open_Clean"));
    EXPECT_EQ (ProcessorProbe::bank (p).sampleVoice (3).altSample.load(), bank.loadSample ("P47_Clave_Clean"));

    p.setTrackSound (1, "H01_Closed");
    playABlock (p);
    EXPECT_EQ (ProcessorProbe::bank (p).sampleVoice (1).mainSample.load(), bank.loadSample ("H01_Closed"));
    // A chosen hat sample keeps the kit's open hat as its alternate.
    EXPECT_EQ (ProcessorProbe::bank (p).sampleVoice (1).altSample.load(), bank.loadSample ("H19_Open_Clean"));

    p.setTrackSound (3, "P06_Wood");
    playABlock (p);
    EXPECT_EQ (ProcessorProbe::bank (p).sampleVoice (3).mainSample.load(), bank.loadSample ("P06_Wood"));
    // A chosen perc sample has no alternate at all.
    EXPECT_EQ (ProcessorProbe::bank (p).sampleVoice (3).altSample.load(), nullptr);
}

TEST (TrackSounds, AFailedSampleFallsBackToTheKitAndKeepsTheChoice)
{
    VemlaProcessor p;
    setPlain (p, "kit", 7);
    p.setTrackSound (5, "Broken_Name");
    playABlock (p);
    // The loaded name is the kit's sample for track 5, while the stored source stays the broken
    // name.
    EXPECT_EQ (ProcessorProbe::loadedSoundNames (p)[5], "S01_Dub_Fm7_Dry");
    EXPECT_EQ (p.getTrackSoundSource (5), "Broken_Name");
    EXPECT_EQ (ProcessorProbe::bank (p).mode[5].load(), 1);
}

TEST (TrackSounds, TheDiceMoveToAnotherSampleOrAnotherAcidPatch)
{
    VemlaProcessor p;
    // Twenty rolls in a row, and each one must change the loaded sample.
    for (int i = 0; i < 20; ++i)
    {
        const auto before = ProcessorProbe::loadedSoundNames (p)[0];
        p.randomiseTrackSound (0);
        EXPECT_NE (ProcessorProbe::loadedSoundNames (p)[0], before);
    }

    p.setTrackSound (4, "vemla:3:500");
    for (int i = 0; i < 20; ++i)
    {
        p.randomiseTrackSound (4);
        // After each roll, the source must still be a three-part vemla patch with a row from 0 to
        // 9 and a seed from 1 to 999.
        const auto pieces = juce::StringArray::fromTokens (p.getTrackSoundSource (4), ":", {});
        ASSERT_EQ (pieces.size(), 3);
        EXPECT_EQ (pieces[0], "vemla");
        EXPECT_TRUE (juce::isPositiveAndBelow (pieces[1].getIntValue(), 10));
        EXPECT_TRUE (pieces[2].getIntValue() >= 1 && pieces[2].getIntValue() <= 999);
    }
}
