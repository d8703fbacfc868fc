/*
 * Tests the sample bank and its free functions. It covers how many samples each name prefix
 * indexes and that embedded loops stay out of the index. It checks pointer identity on repeated
 * and concurrent loads, and the channel layout and extra zero frame of decoded data. It also
 * covers the twelve-second cut and rejection rules of decodeSampleData, exact-identifier resource
 * lookup, per-track sample lists, and key and display-name parsing. Two local helpers supply
 * reference data: one reads a frame count straight from an embedded FLAC, and one builds FLAC
 * files in memory.
 */
#include "LoopNames.h"
#include "voices/SampleBank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using vemla::SampleBank;

namespace
{

// Resources are found by sample name plus this suffix, as FindsResourcesOnlyByTheirExactIdentifier
// requires.
juce::String identifierOf (const juce::String& name)   { return name + "_flac"; }

/** The frame count a format reader reports for an embedded sample, read without the bank. */
juce::int64 framesInFile (const juce::String& name)
{
    int size = 0;
    const char* data = vemla::findEmbeddedResource (identifierOf (name).toRawUTF8(), size);
    juce::FlacAudioFormat flac;
    // The reader takes ownership of the memory stream (true), and the stream reads the resource
    // bytes in place (false).
    std::unique_ptr<juce::AudioFormatReader> reader (
        flac.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
    // -1 marks an unreadable resource, so the frame comparison that uses it fails rather than
    // crashes.
    return reader != nullptr ? reader->lengthInSamples : -1;
}

/** A FLAC file of the given length, made in memory; channel c holds a sine at (c + 1) times the rate. */
juce::MemoryBlock makeFlac (int frames, double rate, int channels = 1)
{
    juce::MemoryBlock block;
    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        flac.createWriterFor (new juce::MemoryOutputStream (block, false), rate, (unsigned int) channels, 16, {}, 0));
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, 0.25f * std::sin (0.01f * (float) ((c + 1) * i)));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    // Destroying the writer finishes the FLAC stream into block, and this must happen before block
    // is returned.
    writer.reset();
    return block;
}

} // namespace

TEST (SampleBank, IndexesEveryPrefixAtItsCountAndLeavesTheLoopsOut)
{
    const std::pair<juce::juce_wchar, int> counts[] = {
        { 'K', 29 }, { 'H', 24 }, { 'C', 19 }, { 'P', 48 }, { 'B', 22 }, { 'S', 17 },
        { 'F', 16 }, { 'T', 12 }, { 'V', 8 }, { 'X', 14 }, { 'L', 11 }
    };
    auto& bank = SampleBank::instance();
    for (const auto& [key, count] : counts)
    {
        const auto names = bank.listByKey (key);
        // ASSERT rather than EXPECT, because the loop below indexes names up to count.
        ASSERT_EQ (names.size(), count) << (char) key;
        // Numbered 01..count without gaps, so natural order is number order.
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE (names[i].startsWith (juce::String::charToString (key) + juce::String (i + 1).paddedLeft ('0', 2) + "_"))
                << names[i];
    }

    // 220 is the sum of the per-prefix counts above: 29+24+19+48+22+17+16+12+8+14+11.
    EXPECT_EQ (bank.getSampleNames().size(), 220);
    for (const auto& name : bank.getSampleNames())
        EXPECT_FALSE (name.startsWith ("Lp")) << name;
}

TEST (SampleBank, KeepsTheLoopsEmbeddedButNeverLoadsThem)
{
    for (const char* loop : embeddedLoopNames)
    {
        int size = 0;
        EXPECT_NE (vemla::findEmbeddedResource (identifierOf (loop).toRawUTF8(), size), nullptr) << loop;
        // The loop exists as a resource, yet loading it by name gives null.
        EXPECT_EQ (SampleBank::instance().loadSample (loop), nullptr) << loop;
    }
}

TEST (SampleBank, GivesTheSamePointerForTheSameNameAndNothingForUnknownNames)
{
    auto& bank = SampleBank::instance();
    const auto* first = bank.loadSample ("B01_Sub_Roll_F");
    ASSERT_NE (first, nullptr);
    // The same name gives the same pointer, so the bank serves the cached result instead of
    // decoding again.
    EXPECT_EQ (bank.loadSample ("B01_Sub_Roll_F"), first);

    // An empty name, an unknown name, a file name with extension, a lowercase name and a loop name
    // all give null, so lookup is exact and case-sensitive.
    for (const char* name : { "", "SYNT", "B01_Sub_Roll_F.flac", "b01_sub_roll_f", "Lp01_Perc_Swedish_130" })
        EXPECT_EQ (bank.loadSample (name), nullptr) << name;
}

TEST (SampleBank, TwoThreadsAskingAtOnceShareOneDecode)
{
    const vemla::SampleData* seen[2] = {};
    // Both threads ask for the same uncached name at once; equal pointers show that a single
    // decoded copy is kept.
    std::thread other ([&] { seen[0] = SampleBank::instance().loadSample ("T04_Drone_F"); });
    seen[1] = SampleBank::instance().loadSample ("T04_Drone_F");
    other.join();
    ASSERT_NE (seen[0], nullptr);
    EXPECT_EQ (seen[0], seen[1]);
}

TEST (SampleBank, MonoSamplesHaveNoSecondChannelAndStereoSamplesTwoOfEqualLength)
{
    struct Case { const char* name; bool stereo; };
    for (const auto& c : { Case { "B01_Sub_Roll_F", false }, Case { "K01_909_Punch", false },
                           Case { "S02_Dub_Fm7_Echo", true }, Case { "X03_Crash", true } })
    {
        const auto* sample = SampleBank::instance().loadSample (c.name);
        ASSERT_NE (sample, nullptr) << c.name;
        const auto frames = framesInFile (c.name);
        // The decoded data holds one frame more than the file, and that extra last frame is zero.
        EXPECT_EQ ((juce::int64) sample->channel0.size(), frames + 1) << c.name;
        EXPECT_EQ (sample->channel0.back(), 0.0f) << c.name;
        EXPECT_EQ (sample->sourceSampleRate, 44100.0) << c.name;
        if (c.stereo)
        {
            EXPECT_EQ (sample->channel1.size(), sample->channel0.size()) << c.name;
            EXPECT_EQ (sample->channel1.back(), 0.0f) << c.name;
        }
        else
        {
            EXPECT_TRUE (sample->channel1.empty()) << c.name;
        }
    }
}

TEST (SampleBank, CutsDecodedSamplesAfterTwelveSeconds)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    struct Case { double seconds; int expectedFrames; };
    // At 22050 Hz the cut is 12 × 22050 = 264600 frames. A 13-second file is cut to that, a
    // 12-second file already has that length, and a 2-second file keeps 44100 frames.
    for (const auto& c : { Case { 13.0, 12 * 22050 }, Case { 12.0, 12 * 22050 }, Case { 2.0, 2 * 22050 } })
    {
        const auto file = makeFlac ((int) (c.seconds * 22050), 22050.0);
        // The last argument is stored as rootNote on the result, which is checked as 5 below.
        const auto sample = vemla::decodeSampleData (formats, file.getData(), file.getSize(), 5);
        ASSERT_NE (sample, nullptr) << c.seconds;
        EXPECT_EQ (sample->numFrames(), c.expectedFrames) << c.seconds;
        EXPECT_EQ (sample->rootNote, 5);
        EXPECT_EQ (sample->sourceSampleRate, 22050.0);
    }
}

TEST (SampleBank, KeepsTheFirstTwoChannelsOfAWiderFile)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto file = makeFlac (1000, 44100.0, 3);
    const auto sample = vemla::decodeSampleData (formats, file.getData(), file.getSize(), -1);
    ASSERT_NE (sample, nullptr);
    // 1000 written frames plus the appended zero frame.
    ASSERT_EQ (sample->channel0.size(), 1001u);
    ASSERT_EQ (sample->channel1.size(), 1001u);
    // The second channel is the file's second one, not a copy of the first.
    EXPECT_NEAR (sample->channel1[100], 0.25f * std::sin (2.0f), 1.0e-3f);
    EXPECT_NEAR (sample->channel0[100], 0.25f * std::sin (1.0f), 1.0e-3f);
}

TEST (SampleBank, RefusesFilesTooShortOrUnreadable)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const auto oneFrame = makeFlac (1, 44100.0);
    // A single-frame file is refused as too short to use.
    EXPECT_EQ (vemla::decodeSampleData (formats, oneFrame.getData(), oneFrame.getSize(), -1), nullptr);

    const char garbage[] = "fLaC but nothing after it";
    EXPECT_EQ (vemla::decodeSampleData (formats, garbage, sizeof (garbage), -1), nullptr);
    // Null data with zero size also gives null rather than a crash.
    EXPECT_EQ (vemla::decodeSampleData (formats, nullptr, 0, -1), nullptr);
}

TEST (SampleBank, FindsResourcesOnlyByTheirExactIdentifier)
{
    // size starts at -1 so the test can see that a failed lookup sets it to 0.
    int size = -1;
    const char* data = vemla::findEmbeddedResource ("B01_Sub_Roll_F_flac", size);
    ASSERT_NE (data, nullptr);
    EXPECT_GT (size, 4);
    // The FLAC stream marker shows that the bytes are the encoded file itself.
    EXPECT_EQ (std::memcmp (data, "fLaC", 4), 0);
    EXPECT_STREQ (vemla::embeddedResourceFileName ("B01_Sub_Roll_F_flac"), "B01_Sub_Roll_F.flac");

    // Only the full identifier with its "_flac" suffix matches; null, empty, the bare name and the
    // file name all fail.
    for (const char* identifier : { (const char*) nullptr, "", "B01_Sub_Roll_F", "B01_Sub_Roll_F.flac", "nothing" })
    {
        size = -1;
        EXPECT_EQ (vemla::findEmbeddedResource (identifier, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (vemla::embeddedResourceFileName (identifier), nullptr);
    }
}

TEST (SampleBank, TrackListsHoldTheirSamplesInBankOrder)
{
    // Tracks 0 to 5 have lists, and track 6 and track -1 have none. Track 1 holds 13 of the 24 H
    // samples because open hats and rides are left out.
    const std::pair<int, int> sizes[] = { { 0, 29 }, { 1, 13 }, { 2, 25 }, { 3, 64 }, { 4, 22 }, { 5, 17 }, { 6, 0 }, { -1, 0 } };
    for (const auto& [track, size] : sizes)
        EXPECT_EQ (vemla::listTrackSamples (track).size(), size) << track;

    const auto hats = vemla::listTrackSamples (1);
    for (const auto& name : hats)
        EXPECT_FALSE (name.contains ("Open") || name.contains ("Ride")) << name;

    const auto clicks = vemla::listTrackSamples (2);
    EXPECT_EQ (clicks[0], "C01_Clap_909");
    // The 19 C samples fill indices 0 to 18, and percussion samples follow from index 19, up to 25
    // entries in all.
    EXPECT_EQ (clicks[19], "P06_Wood");
    EXPECT_EQ (clicks[24], "P47_Clave_Clean");

    const auto percs = vemla::listTrackSamples (3);
    // The 48 P samples fill indices 0 to 47, and the 16 F samples follow, giving 64.
    EXPECT_EQ (percs[47], "P48_Hammarknack");
    EXPECT_EQ (percs[48], "F01_Stad_F");
}

TEST (SampleBank, ReadsTheKeyFromTheLastTokenThatNamesANote)
{
    // The expected values put the key after an underscore, as a capital letter with an optional
    // "b" and "m", "7" or "m7"/"m9" suffixes, counted in semitones from C. For example, "Ab" gives
    // 8 and "Bbm7" gives 10. A lowercase letter, "Fm11", a leading token ("Fm", "F_Lead") and
    // "Fmaj" give -1. The last note-naming token wins, so "X01_C_Fmaj" gives 0 from "C".
    const std::pair<const char*, int> cases[] = {
        { "S01_Dub_Fm7_Dry", 5 }, { "F02_Stad_Ab", 8 }, { "S06_Crushed_Noise_Chord", -1 },
        { "B07_Rumble_Tone_F", 5 }, { "S03_Dub_Bbm7_Echo", 10 }, { "S16_Chord_Stab_Tech_Fm9", 5 },
        { "X01_Ebm", 3 }, { "X01_Dry", -1 }, { "X01_Db", 1 }, { "X01_E", 4 }, { "X01_Gb", 6 }, { "X01_G7", 7 },
        { "X01_A", 9 }, { "X01_B", 11 }, { "X01_C_Fmaj", 0 }, { "X01_f", -1 }, { "X01_Fm11", -1 },
        { "Fm", -1 }, { "C_", -1 }, { "", -1 }, { "F_Lead", -1 }, { "B11_Deep_Pulse_G", 7 }
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ (vemla::rootNoteFromName (name), expected) << name;
}

TEST (SampleBank, ShowsTheWordsAfterThePrefix)
{
    const std::pair<const char*, const char*> cases[] = {
        { "B01_Sub_Roll_F", "Sub Roll F" }, { "K11_Angvalt", "Angvalt" }, { "Plain", "" }, { "K01_", "" }
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ (vemla::sampleDisplayName (name), juce::String (expected)) << name;
}
