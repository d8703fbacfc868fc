/*
 * Tests learnStyleFromMidiFiles and learnStyleIntoInactiveSlot by writing MIDI loops into the test
 * folder and checking the LearnedStyle that comes out: which track each note lands on, the pattern
 * texts, swing, tempo, name and origin. expectEveryFieldValid holds the ranges every learned field
 * must keep, whatever the input. Missing, bad and randomly damaged files must either learn a valid
 * style or return exactly cannotRead and leave the style as it was. The last test checks that
 * learning into two slots fills the inactive one and only then makes it active.
 */
#include "LearnTestSupport.h"

#include "conductor/StepString.h"
#include "language/LanguageFlagsGuard.h"
#include "processor/StyleLearner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vemla;

using learntest::Note;
using learntest::Part;
using learntest::repeatBar;
using learntest::writeLoop;

namespace
{
// The status text returned when no file could be read; tests compare it for exact equality.
const juce::String cannotRead = juce::String::fromUTF8 ("Kunde inte l\xc3\xa4sa n\xc3\xa5gon MIDI-fil.");

class StyleLearner : public learntest::FolderTest
{
protected:

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    static juce::String patternOf (const LearnedStyle& s, int track) { return s.patternTexts[track]; }
    static juce::String maskOf (const LearnedStyle& s, int track) { return s.maskTexts[track]; }

    // Every field of the style record holds a value the conductor can use.
    static void expectEveryFieldValid (const LearnedStyle& s)
    {
        EXPECT_EQ (s.style.name, s.nameText);
        EXPECT_EQ (s.style.description, s.originText);
        EXPECT_GT (std::strlen (s.nameText), 0u);
        EXPECT_GE (s.style.tempo, 20);
        EXPECT_LE (s.style.tempo, 400);
        EXPECT_GE (s.style.swing, 0.0f);
        EXPECT_LE (s.style.swing, 1.0f);
        EXPECT_GE (s.style.looseness, 0.0f);
        EXPECT_LE (s.style.looseness, 0.45f);
        // Track 0 always has weight 0 and an empty mask, whatever the files hold.
        EXPECT_EQ (s.style.trackWeights[0], 0.0f);
        EXPECT_STREQ (s.style.masks[0], "");

        for (int t = 0; t < vemla::trackCount; ++t)
        {
            EXPECT_EQ (s.style.patterns[t], s.patternTexts[t]);
            EXPECT_EQ (s.style.masks[t], s.maskTexts[t]);
            // Each pattern text is 3 to 32 characters long and each mask at most 32.
            EXPECT_GE (std::strlen (s.patternTexts[t]), 3u) << t;
            EXPECT_LE (std::strlen (s.patternTexts[t]), 32u) << t;
            EXPECT_LE (std::strlen (s.maskTexts[t]), 32u) << t;
            EXPECT_GE (s.style.trackWeights[t], 0.0f);
            EXPECT_LE (s.style.trackWeights[t], 3.5f);
        }

        // Each loop length is either 0 or between 3 and 32.
        for (const auto& group : s.style.loopLengths)
            for (int length : group)
                EXPECT_TRUE (length == 0 || (length >= 3 && length <= 32)) << length;

        for (float w : s.style.kindWeights)
            EXPECT_GE (w, 0.0f);

        for (int interval : s.style.intervals)
            EXPECT_TRUE (interval >= -12 && interval <= 12) << interval;

        for (int n : s.style.neighbours)
            EXPECT_TRUE (n >= 0 && n < vemla::styleRowCount) << n;

        for (float v : { s.style.muteChance, s.style.drive, s.style.stabEcho, s.style.hatTone, s.style.bassResonance })
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << v;
    }
};

// Two bars of a plain techno loop: four-on-the-floor kick with an accent, off-beat hats with an
// open one, and a bass line in A minor on channel 1 (A, A, C, A, E).
std::vector<Part> plainTechnoLoop (int bars)
{
    const std::vector<Note> drums {
        { 0, 36, 124 }, { 4, 36 }, { 8, 36 }, { 12, 36 },
        { 2, 42 }, { 6, 42 }, { 10, 42 }, { 14, 46 },
    };
    const std::vector<Note> bass {
        { 2, 45, 100, 1 }, { 6, 45, 100, 1 }, { 7, 48, 100, 1 }, { 10, 45, 100, 1 }, { 14, 52, 100, 1 },
    };

    // Both parts are unnamed, so the learner has only notes and channels to place them by.
    return { { {}, repeatBar (drums, bars) }, { {}, repeatBar (bass, bars) } };
}
} // namespace

TEST_F (StyleLearner, FourOnTheFloorOffBeatHatsAndABassLineInAKeyBecomeTheBasePatterns)
{
    writeLoop (file ("Mitt spar.mid"), plainTechnoLoop (2), 2, 131.0);

    LearnedStyle learned;
    const auto result = learnStyleFromMidiFiles ({ file ("Mitt spar.mid") }, learned);

    ASSERT_TRUE (result.learned) << result.status;
    // Pattern texts: the accented first kick gives X, the last hat O, and the bass line its own
    // step letters and digits. The tempo is the 131 written by writeLoop, and the name is the file
    // name in capitals without its extension.
    EXPECT_EQ (patternOf (learned, vemla::Track::kick), "X...x...x...x...");
    EXPECT_EQ (patternOf (learned, vemla::Track::hat), "..x...x...x...O.");
    EXPECT_EQ (patternOf (learned, vemla::Track::bas), "..x...x3..x...5.");
    EXPECT_EQ (patternOf (learned, vemla::Track::click), "................");
    EXPECT_EQ (learned.style.tempo, 131);
    EXPECT_EQ (learned.style.swing, 0.0f);
    EXPECT_EQ (learned.getName(), "MITT SPAR");
    EXPECT_TRUE (learned.getOrigin().contains ("Mitt spar.mid"));

    // The bass's intervals (a minor third and a fifth) are in the pool of melodic changes.
    const auto& pool = learned.style.intervals;
    EXPECT_NE (std::find (std::begin (pool), std::end (pool), 3), std::end (pool));
    EXPECT_NE (std::find (std::begin (pool), std::end (pool), 7), std::end (pool));

    // A silent track is never chosen for changes; a playing one may be.
    EXPECT_EQ (learned.style.trackWeights[vemla::Track::click], 0.0f);
    EXPECT_GT (learned.style.trackWeights[vemla::Track::hat], 0.0f);
    EXPECT_GT (learned.style.trackWeights[vemla::Track::bas], 0.0f);

    // Hits may be added somewhere on the tracks that play.
    EXPECT_TRUE (maskOf (learned, vemla::Track::hat).containsChar ('x'));
    EXPECT_TRUE (maskOf (learned, vemla::Track::bas).containsChar ('x'));
    expectEveryFieldValid (learned);
}

TEST_F (StyleLearner, APercussionLoopOfThreeStepsKeepsItsOwnLength)
{
    std::vector<Note> perc;

    // One hit every third step over 64 steps; the learner keeps the 3-step loop as "x.." instead
    // of stretching it to 16.
    for (int s = 0; s < 64; s += 3)
        perc.push_back ({ (double) s, 63 });

    writeLoop (file ("perc.mid"), { { "Perc", perc } }, 4);

    LearnedStyle learned;
    ASSERT_TRUE (learnStyleFromMidiFiles ({ file ("perc.mid") }, learned).learned);

    EXPECT_EQ (patternOf (learned, vemla::Track::perc), "x..");
    EXPECT_EQ (learned.style.loopLengths[2][0], 3);
    EXPECT_EQ (learned.style.loopLengths[2][1], 16);
    expectEveryFieldValid (learned);
}

TEST_F (StyleLearner, LateOddStepsBecomeTheStyleSwing)
{
    std::vector<Note> hats;

    for (int s = 0; s < 16; ++s)
        hats.push_back ({ s + ((s & 1) != 0 ? 0.125 : 0.0), 42, 100, 10, 0.25 });

    writeLoop (file ("swing.mid"), { { "Hats", repeatBar (hats, 4) } }, 4);

    LearnedStyle learned;
    ASSERT_TRUE (learnStyleFromMidiFiles ({ file ("swing.mid") }, learned).learned);

    EXPECT_EQ (patternOf (learned, vemla::Track::hat), "xxxxxxxxxxxxxxxx");
    EXPECT_FLOAT_EQ (learned.style.swing, 0.5f);
}

TEST_F (StyleLearner, ChordsOnAMelodicChannelGoToStabAndNamedTracksGoWhereTheirNameSays)
{
    const std::vector<Note> chords {
        { 3, 57, 100, 2 }, { 3, 60, 100, 2 }, { 3, 64, 100, 2 },
        { 11, 57, 100, 2 }, { 11, 60, 100, 2 }, { 11, 64, 100, 2 },
    };
    const std::vector<Note> clap { { 4, 60, 100, 3 }, { 12, 60, 100, 3 } };

    // The three-note chords on channel 2 land on stab, the notes of the track named "Clap" land on
    // click, and bass stays empty.
    writeLoop (file ("chords.mid"), { { {}, repeatBar (chords, 2) }, { "Clap", repeatBar (clap, 2) } }, 2);

    LearnedStyle learned;
    ASSERT_TRUE (learnStyleFromMidiFiles ({ file ("chords.mid") }, learned).learned);

    EXPECT_EQ (patternOf (learned, vemla::Track::stab), "...x.......x....");
    EXPECT_EQ (patternOf (learned, vemla::Track::click), "....x.......x...");
    EXPECT_EQ (patternOf (learned, vemla::Track::bas), "................");
}

TEST_F (StyleLearner, SeveralFilesAreLearnedAsOneSongAndUnreadableOnesAreSkipped)
{
    writeLoop (file ("a.mid"), { { "KICK", repeatBar ({ { 0, 36 }, { 4, 36 }, { 8, 36 }, { 12, 36 } }, 2) } }, 2);
    writeLoop (file ("b.mid"), { { "HAT", repeatBar ({ { 2, 42 }, { 6, 42 }, { 10, 42 }, { 14, 42 } }, 2) } }, 2);
    file ("junk.mid").replaceWithText ("not a midi file");

    LearnedStyle learned;
    // junk.mid is skipped; the name is the first file's name followed by "+1" for the one other
    // file learned.
    const auto result = learnStyleFromMidiFiles ({ file ("a.mid"), file ("junk.mid"), file ("b.mid") }, learned);

    ASSERT_TRUE (result.learned);
    EXPECT_EQ (patternOf (learned, vemla::Track::kick), "x...x...x...x...");
    EXPECT_EQ (patternOf (learned, vemla::Track::hat), "..x...x...x...x.");
    EXPECT_EQ (learned.getName(), "A +1");
    EXPECT_TRUE (learned.getOrigin().contains ("a.mid"));
    EXPECT_TRUE (learned.getOrigin().contains ("b.mid"));
    EXPECT_FALSE (learned.getOrigin().contains ("junk.mid"));
    EXPECT_TRUE (result.status.contains ("1")) << result.status;
}

//==============================================================================
struct BadFile
{
    const char* name;
    void (*write) (const juce::File&);
};

class StyleLearnerBadFiles : public StyleLearner, public ::testing::WithParamInterface<BadFile> {};

TEST_P (StyleLearnerBadFiles, GiveTheStatusTextAndChangeNothing)
{
    const auto target = file ("bad.mid");
    GetParam().write (target);

    LearnedStyle learned;
    learned.setName ("BEFORE");
    learned.setPatternText (0, "x..x");
    learned.style.tempo = 99;
    // A copy taken before the call, so that the byte-for-byte checks below can show nothing
    // changed.
    const LearnedStyle before (learned);

    const auto result = learnStyleFromMidiFiles ({ target }, learned);

    EXPECT_FALSE (result.learned);
    EXPECT_EQ (result.status, cannotRead);
    EXPECT_EQ (std::memcmp (learned.nameText, before.nameText, sizeof (before.nameText)), 0);
    EXPECT_EQ (std::memcmp (learned.patternTexts, before.patternTexts, sizeof (before.patternTexts)), 0);
    EXPECT_EQ (learned.style.tempo, 99);
    EXPECT_EQ (learned.style.patterns[0], learned.patternTexts[0]);
}

INSTANTIATE_TEST_SUITE_P (Table, StyleLearnerBadFiles, ::testing::Values (
    BadFile { "Missing", [] (const juce::File& f) { f.deleteFile(); } },
    BadFile { "Empty", [] (const juce::File& f) { f.create(); } },
    BadFile { "NotMidi", [] (const juce::File& f) { f.replaceWithText ("RIFF and some text that is no MIDI at all"); } },
    BadFile { "Truncated", [] (const juce::File& f) {
        writeLoop (f, { { "KICK", { { 0, 36 }, { 4, 36 } } } }, 1);
        juce::MemoryBlock bytes;
        f.loadFileAsData (bytes);
        f.replaceWithData (bytes.getData(), bytes.getSize() - 5);
    } },
    BadFile { "NoNotes", [] (const juce::File& f) { writeLoop (f, { { "KICK", {} } }, 4); } },
    BadFile { "OnlyNoteOffs", [] (const juce::File& f) {
        juce::MidiMessageSequence seq;
        seq.addEvent (juce::MidiMessage::noteOff (10, 36).withTimeStamp (0));
        seq.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 0).withTimeStamp (120));
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (seq);
        juce::FileOutputStream out (f);
        midi.writeTo (out);
    } },
    BadFile { "SmpteTime", [] (const juce::File& f) {
        // Written byte by byte: the framework's own SMPTE setter shifts a negative number.
        const juce::uint8 bytes[] { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0xe7, 40,   // 25 fps, 40 ticks
                                    'M', 'T', 'r', 'k', 0, 0, 0, 8, 0, 0x99, 36, 100, 0, 0xff, 0x2f, 0 };
        f.replaceWithData (bytes, sizeof (bytes));
    } },
    BadFile { "Huge", [] (const juce::File& f) {
        // A well-formed header followed by more bytes than any loop needs.
        juce::MemoryOutputStream bytes;
        const juce::uint8 header[] { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xe0 };
        bytes.write (header, sizeof (header));
        bytes.writeRepeatedByte (0, (size_t) vemla::maxLearnableMidiFileBytes);
        f.replaceWithData (bytes.getData(), bytes.getDataSize());
    } }
), [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST_F (StyleLearner, TheFailureTextIsTranslatedWhenEnglishIsShown)
{
    // The status comes back in English while this object is in scope.
    vemla::test::EnglishChosen english;
    LearnedStyle learned;

    EXPECT_EQ (learnStyleFromMidiFiles ({ file ("missing.mid") }, learned).status, "Could not read any MIDI file.");
}

TEST_F (StyleLearner, ANoteFarBeyondTheLoopIsDroppedInsteadOfStretchingTheSong)
{
    auto kicks = repeatBar ({ { 0, 36 }, { 4, 36 }, { 8, 36 }, { 12, 36 } }, 2);
    // 16 × 100000 steps lies far past the two-bar loop, and the pattern must come out as if that
    // note were absent.
    kicks.push_back ({ 16.0 * 100000, 36 }); // some 100 000 bars later

    writeLoop (file ("far.mid"), { { "KICK", kicks } }, 2);

    LearnedStyle learned;
    ASSERT_TRUE (learnStyleFromMidiFiles ({ file ("far.mid") }, learned).learned);
    EXPECT_EQ (patternOf (learned, vemla::Track::kick), "x...x...x...x...");
}

TEST_F (StyleLearner, DamagedFilesNeverBreakTheLearner)
{
    const auto good = file ("good.mid");
    writeLoop (good, plainTechnoLoop (2), 2);
    juce::MemoryBlock original;
    good.loadFileAsData (original);

    // A fixed seed, so every run damages the file the same way.
    juce::Random random (20261214);
    const auto damaged = file ("damaged.mid");

    for (int round = 0; round < 200; ++round)
    {
        juce::MemoryBlock bytes (original);
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        // Overwrites 1 to 8 random bytes; every fifth round also cuts the file to a random length
        // below its full size.
        const int changes = 1 + random.nextInt (8);

        for (int c = 0; c < changes; ++c)
            data[random.nextInt ((int) bytes.getSize())] = (juce::uint8) random.nextInt (256);

        const auto size = round % 5 == 0 ? (size_t) random.nextInt ((int) bytes.getSize()) : bytes.getSize();
        damaged.replaceWithData (bytes.getData(), size);

        LearnedStyle learned;
        const auto result = learnStyleFromMidiFiles ({ damaged }, learned);

        // Either the learner produces a style that passes every field check, or it returns exactly
        // cannotRead.
        if (result.learned)
            expectEveryFieldValid (learned);
        else
            EXPECT_EQ (result.status, cannotRead);
    }
}

TEST_F (StyleLearner, TrackNamesOfBrokenUtf8AreReadByTheirPlainWords)
{
    // Old sequencers pad names with zeros or write them in other encodings; a damaged file
    // may cut a character in half at either end.
    const std::vector<std::vector<juce::uint8>> names {
        { 0xff, 0xfe, 0xc3, 'K', 'I', 'C', 'K', 0xe2, 0x82 },
        { 'K', 'I', 'C', 'K', 0, 0, 0, 0 },
        { 'K', 'I', 'C', 'K', ' ', 0xe9, 0xe9 },
        { 0xc0, 0x80, 'K', 'I', 'C', 'K', 0xf4, 0x90, 0x80, 0x80 },
    };

    for (const auto& name : names)
    {
        juce::MidiMessageSequence seq;
        std::vector<juce::uint8> meta { 0xff, 0x03, (juce::uint8) name.size() };
        meta.insert (meta.end(), name.begin(), name.end());
        seq.addEvent (juce::MidiMessage (meta.data(), (int) meta.size(), 0.0));

        // On a melodic channel: only the name can put these notes on KICK.
        for (int bar = 0; bar < 2; ++bar)
            for (int step : { 0, 4, 8, 12 })
                seq.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100).withTimeStamp ((bar * 16 + step) * 120.0));

        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (seq);
        // Deleted first because FileOutputStream writes at the end of an existing file.
        file ("named.mid").deleteFile();
        {
            juce::FileOutputStream out (file ("named.mid"));
            midi.writeTo (out, 1);
        }

        LearnedStyle learned;
        ASSERT_TRUE (learnStyleFromMidiFiles ({ file ("named.mid") }, learned).learned);
        EXPECT_EQ (patternOf (learned, vemla::Track::kick), "x...x...x...x...");
        EXPECT_EQ (patternOf (learned, vemla::Track::bas), "................");
    }
}

TEST_F (StyleLearner, LearningFillsTheSlotNotInUseAndThenMakesItTheActiveOne)
{
    writeLoop (file ("one.mid"), { { "KICK", repeatBar ({ { 0, 36 }, { 8, 36 } }, 2) } }, 2);
    writeLoop (file ("two.mid"), { { "KICK", repeatBar ({ { 0, 36 }, { 4, 36 }, { 8, 36 }, { 12, 36 } }, 2) } }, 2);
    file ("bad.mid").replaceWithText ("no MIDI");

    LearnedStyle slots[2];
    // active starts at -1, meaning no slot is active, and serial counts successful learns.
    std::atomic<int> active { -1 }, serial { 0 };

    // The first learn fills slot 0, makes it active and raises serial to 1; the second fills slot
    // 1 and leaves slot 0 untouched.
    learnStyleIntoInactiveSlot ({ file ("one.mid") }, slots, active, serial);
    EXPECT_EQ (active.load(), 0);
    EXPECT_EQ (serial.load(), 1);
    EXPECT_STREQ (slots[0].patternTexts[0], "x.......x.......");

    learnStyleIntoInactiveSlot ({ file ("two.mid") }, slots, active, serial);
    EXPECT_EQ (active.load(), 1);
    EXPECT_EQ (serial.load(), 2);
    EXPECT_STREQ (slots[0].patternTexts[0], "x.......x.......");
    EXPECT_STREQ (slots[1].patternTexts[0], "x...x...x...x...");

    // A failed learn returns the status text and leaves active, serial and both slots unchanged.
    EXPECT_EQ (learnStyleIntoInactiveSlot ({ file ("bad.mid") }, slots, active, serial), cannotRead);
    EXPECT_EQ (active.load(), 1);
    EXPECT_EQ (serial.load(), 2);
    EXPECT_STREQ (slots[0].patternTexts[0], "x.......x.......");
}
