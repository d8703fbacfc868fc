/*
 * Tests the MIDI export, which turns an export request into a six-track MIDI file. Each export is
 * checked against what a separately built Conductor plays for the same settings. The helpers build
 * requests, read files back, count expected notes and measure set overlap. The request must own
 * its pins and learned style, so callers may free theirs after building it. Other tests check
 * writeMidiFileNote's clamping and rounding, repeatable bytes, bar-count limits, error texts, the
 * round trip through the style learner, and the channel maps.
 */
#include "conductor/Conductor.h"
#include "conductor/SeedHash.h"
#include "conductor/StepString.h"
#include "conductor/StyleTable.h"
#include "LearnTestSupport.h"
#include "language/LanguageFlagsGuard.h"
#include "processor/MidiExport.h"
#include "processor/StyleLearner.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace vemla;

namespace
{
// There are four quarter notes to a bar, so bar n starts at n times this many ticks.
constexpr int ticksPerBar = 4 * midiExportTicksPerQuarter;

// Builds a request at 132 bpm. Each test checks tempo, seed and byte equality against these
// defaults.
MidiExportRequest requestFor (int style, int bars = 64, int seed = 126)
{
    MidiExportRequest request;
    request.settings.style = style;
    request.settings.seed = seed;
    request.bars = bars;
    request.bpm = 132.0;
    return request;
}

juce::MidiFile readBack (const juce::File& file)
{
    juce::MidiFile midi;
    juce::FileInputStream in (file);
    EXPECT_TRUE (in.openedOk());
    // Uses EXPECT rather than ASSERT, so a failed read is reported but still returns the empty
    // MidiFile to the caller.
    EXPECT_TRUE (midi.readFrom (in));
    return midi;
}

juce::MemoryBlock bytesOf (const MidiExportRequest& request)
{
    juce::MemoryOutputStream out;
    // Writes as a type-1 file into memory, so that two requests can be compared byte for byte
    // without touching disk.
    composeMidiExport (request).writeTo (out, 1);
    return out.getMemoryBlock();
}

std::vector<double> noteOnTicks (const juce::MidiMessageSequence& sequence)
{
    std::vector<double> ticks;

    for (const auto* holder : sequence)
        if (holder->message.isNoteOn())
            ticks.push_back (holder->message.getTimeStamp());

    return ticks;
}

// The notes the song holds, counted from the conductor's bars the way the instrument plays
// them: hits of enabled tracks whose probability lets them sound; a STAB hit is a four-note chord.
std::array<int, vemla::trackCount> expectedNoteCounts (const MidiExportRequest& request)
{
    // Repeats the export's own setup: pins point into the request's vector (null when it is
    // empty), and the learned style is used only when hasLearnedStyle is set.
    auto settings = request.settings;
    settings.pins = request.pins.empty() ? nullptr : request.pins.data();
    settings.pinCount = (int) request.pins.size();
    settings.learnedStyle = request.hasLearnedStyle ? &request.learned.style : nullptr;
    auto conductor = std::make_unique<vemla::Conductor>();
    conductor->setSettings (settings);
    std::array<int, vemla::trackCount> counts {};

    for (int bar = 0; bar < request.bars; ++bar)
    {
        const auto& bp = conductor->barPattern (bar);

        for (int k = 0; k < 16; ++k)
        {
            const int s = bar * 16 + k;

            for (int t = 0; t < vemla::trackCount; ++t)
            {
                // A track loop can be shorter than a bar, so the song-wide step s wraps by that
                // loop's own stepCount.
                const auto& step = bp.tracks[t].steps[s % bp.tracks[t].stepCount];

                if (bp.enabled[t] == 0 || step.hit == 0)
                    continue;

                // Hits at probability 0.999 or above always sound. The others draw from a stream
                // keyed by the seed, the song step and 991 plus the track, and sound only when
                // their probability exceeds the draw. The export's notes match these counts only
                // if it draws the same way.
                if (step.probability < 0.999f)
                {
                    auto stream = vemla::seedStream (vemla::seedWord (request.settings.seed), (std::uint64_t) s,
                                                     (std::uint64_t) (991 + t));
                    if (! (step.probability > vemla::drawUnit (stream)))
                        continue;
                }

                // A STAB hit counts as four notes, one for each note of its chord.
                counts[(size_t) t] += t == vemla::Track::stab ? 4 : 1;
            }
        }
    }

    return counts;
}

// Returns the size of the intersection over the size of the union. For example, {0,4} and {0,8}
// share one step out of three, which gives 0.333.
double overlapOf (const std::set<int>& a, const std::set<int>& b)
{
    // Two empty sets count as full agreement. This also keeps the division below from being zero
    // over zero.
    if (a.empty() && b.empty())
        return 1.0;

    int common = 0;

    for (int s : a)
        common += b.count (s) != 0 ? 1 : 0;

    return (double) common / (double) (a.size() + b.size() - (size_t) common);
}

// Gives every export test a fresh empty folder for the files it writes.
class MidiExport : public learntest::FolderTest
{
};
} // namespace

//==============================================================================
struct NoteRuleCase
{
    // The input channel, note and velocity for writeMidiFileNote.
    int channel, note, velocity;
    // The status byte, note and velocity the note-on must carry after clamping.
    int expectedStatus, expectedNote, expectedVelocity;
};

class MidiFileNoteRule : public ::testing::TestWithParam<NoteRuleCase> {};

TEST_P (MidiFileNoteRule, HoldsChannelNoteAndVelocityToTheirRanges)
{
    const auto& c = GetParam();
    juce::MidiMessageSequence sequences[vemla::trackCount];

    // The fifth and sixth arguments are start and end, each scaled by the seventh into ticks, and
    // the last is the note.
    writeMidiFileNote (sequences, 2, c.channel, c.velocity, 0.0, 1.0, 960, c.note);

    ASSERT_EQ (sequences[2].getNumEvents(), 2);
    const auto& on = sequences[2].getEventPointer (0)->message;
    const auto& off = sequences[2].getEventPointer (1)->message;
    EXPECT_EQ (on.getRawData()[0], c.expectedStatus);
    EXPECT_EQ (on.getRawData()[1], c.expectedNote);
    EXPECT_EQ (on.getRawData()[2], c.expectedVelocity);
    // The note-off keeps the note-on's channel nibble and has velocity 0.
    EXPECT_EQ (off.getRawData()[0], 0x80 | (c.expectedStatus & 0x0f));
    EXPECT_EQ (off.getRawData()[1], c.expectedNote);
    EXPECT_EQ (off.getRawData()[2], 0);
}

// Channels below 1 go to channel 1 (0x90) and channels above 16 go to 16 (0x9f). Notes are held to
// 0..127 and velocities to at most 127.
INSTANTIATE_TEST_SUITE_P (Table, MidiFileNoteRule, ::testing::Values (
    NoteRuleCase { 1, 60, 100, 0x90, 60, 100 },
    NoteRuleCase { 0, 60, 100, 0x90, 60, 100 },
    NoteRuleCase { -4, 60, 100, 0x90, 60, 100 },
    NoteRuleCase { 10, 36, 90, 0x99, 36, 90 },
    NoteRuleCase { 17, 60, 100, 0x9f, 60, 100 },
    NoteRuleCase { 1, -3, 100, 0x90, 0, 100 },
    NoteRuleCase { 1, 130, 100, 0x90, 127, 100 },
    NoteRuleCase { 1, 60, 200, 0x90, 60, 127 }
));

TEST (MidiFileNoteRuleTiming, PlacesNotesAtTicksRoundedHalvesAwayFromZero)
{
    juce::MidiMessageSequence sequences[vemla::trackCount];

    writeMidiFileNote (sequences, 0, 1, 100, 1.0, 1.25, 960, 36);
    // With one tick per unit, 2.5 and 3.5 must round to 3 and 4, halves going away from zero
    // rather than to even.
    writeMidiFileNote (sequences, 1, 1, 100, 2.5, 3.5, 1, 42);

    EXPECT_EQ (sequences[0].getEventPointer (0)->message.getTimeStamp(), 960.0);
    EXPECT_EQ (sequences[0].getEventPointer (1)->message.getTimeStamp(), 1200.0);
    EXPECT_EQ (sequences[1].getEventPointer (0)->message.getTimeStamp(), 3.0);
    EXPECT_EQ (sequences[1].getEventPointer (1)->message.getTimeStamp(), 4.0);
}

TEST (MidiFileNoteRuleTiming, ATrackOutsideTheSixWritesNothing)
{
    juce::MidiMessageSequence sequences[vemla::trackCount];

    // Only tracks 0 to 5 exist, so both 6 and -1 must leave every sequence empty.
    writeMidiFileNote (sequences, 6, 1, 100, 0.0, 1.0, 960, 36);
    writeMidiFileNote (sequences, -1, 1, 100, 0.0, 1.0, 960, 36);

    for (const auto& s : sequences)
        EXPECT_EQ (s.getNumEvents(), 0);
}

//==============================================================================
TEST_F (MidiExport, WritesSixNamedTracksWithTempoTimeSignatureAndTheConductorsNotes)
{
    const auto request = requestFor (8, 128);
    const auto target = folder.getChildFile ("song.mid");

    // An empty string means the export succeeded. Any other text is the error message.
    ASSERT_EQ (exportMidiFile (request, target), juce::String());
    const auto midi = readBack (target);

    EXPECT_EQ (midi.getTimeFormat(), midiExportTicksPerQuarter);
    ASSERT_EQ (midi.getNumTracks(), 6);

    juce::MidiMessageSequence tempos, signatures;
    midi.findAllTempoEvents (tempos);
    midi.findAllTimeSigEvents (signatures);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    EXPECT_NEAR (60.0 / tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 132.0, 0.01);
    ASSERT_EQ (signatures.getNumEvents(), 1);
    int numerator = 0, denominator = 0;
    signatures.getEventPointer (0)->message.getTimeSignatureInfo (numerator, denominator);
    EXPECT_EQ (numerator, 4);
    EXPECT_EQ (denominator, 4);

    // The names the six tracks must carry, in track order.
    const char* names[] { "KICK", "HAT", "CLICK", "PERC", "BAS", "STAB" };
    const auto expected = expectedNoteCounts (request);
    int total = 0;

    for (int t = 0; t < 6; ++t)
    {
        juce::String name;

        for (const auto* holder : *midi.getTrack (t))
            if (holder->message.isTrackNameEvent())
                name = holder->message.getTextFromTextMetaEvent();

        EXPECT_EQ (name, names[t]);
        // Each track's note-on count must equal what the conductor plays, including dropped
        // probability hits and four-note STAB chords.
        EXPECT_EQ ((int) noteOnTicks (*midi.getTrack (t)).size(), expected[(size_t) t]) << names[t];
        total += expected[(size_t) t];
    }

    // This guards against the per-track checks passing trivially on a nearly empty song.
    EXPECT_GT (total, 1000);
}

TEST_F (MidiExport, EveryBarStartsAtItsIndexTimesFourQuarterNotes)
{
    auto request = requestFor (0, 64);
    // Auto energy is turned off and energy held at its top, so that most bars play a kick.
    request.settings.energyAuto = 0;
    request.settings.energy = 1.0f;

    const auto midi = composeMidiExport (request);
    const auto kicks = noteOnTicks (*midi.getTrack (vemla::Track::kick));
    const std::set<double> kickTicks (kicks.begin(), kicks.end());

    auto conductor = std::make_unique<vemla::Conductor>();
    conductor->setSettings (request.settings);
    int barsChecked = 0;

    for (int bar = 0; bar < request.bars; ++bar)
    {
        const auto& bp = conductor->barPattern (bar);

        // Only bars whose kick sounds on the bar's first step are checked for a note at the bar
        // line.
        if (bp.enabled[vemla::Track::kick] != 0 && bp.tracks[vemla::Track::kick].steps[(bar * 16) % bp.tracks[0].stepCount].hit != 0)
        {
            EXPECT_EQ (kickTicks.count ((double) bar * ticksPerBar), 1u) << "bar " << bar;
            ++barsChecked;
        }
    }

    // More than half of the 64 bars must have been checked, so the loop cannot pass vacuously.
    EXPECT_GT (barsChecked, 32);

    // The kick never swings: every kick lies on a step.
    for (double tick : kicks)
        EXPECT_EQ (std::fmod (tick, midiExportTicksPerQuarter / 4.0), 0.0) << tick;
}

TEST_F (MidiExport, TheSameSettingsGiveTheSameBytesAndAnotherSeedDoesNot)
{
    // Seed 4711 twice must give identical bytes, and 4712 must change them. Style -1 is used as
    // given.
    const auto a = bytesOf (requestFor (-1, 256, 4711));
    const auto b = bytesOf (requestFor (-1, 256, 4711));
    const auto c = bytesOf (requestFor (-1, 256, 4712));

    EXPECT_GT (a.getSize(), 1000u);
    EXPECT_TRUE (a == b);
    EXPECT_FALSE (a == c);
}

TEST_F (MidiExport, BarCountsAreHeldToTheirRange)
{
    // A bar count of 10 must give the same file as 64, and 100000 the same as 2048. This means bar
    // counts are held to 64..2048.
    EXPECT_EQ (bytesOf (requestFor (3, 10)), bytesOf (requestFor (3, 64)));
    EXPECT_EQ (bytesOf (requestFor (3, 100000)), bytesOf (requestFor (3, 2048)));
}

TEST_F (MidiExport, ReplacesAnExistingFile)
{
    const auto target = folder.getChildFile ("old.mid");
    // Fills the target with a large text file, so that leftover bytes past the new MIDI data would
    // show up.
    target.replaceWithText (juce::String::repeatedString ("old content ", 100000));

    ASSERT_EQ (exportMidiFile (requestFor (2), target), juce::String());

    juce::MemoryBlock written;
    target.loadFileAsData (written);
    EXPECT_TRUE (written == bytesOf (requestFor (2)));
    // Only one file may remain, so the export leaves no side file in the folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (MidiExport, AFileThatCannotBeWrittenGivesAnErrorTextAndLeavesNothing)
{
    const auto inMissingFolder = folder.getChildFile ("no such folder").getChildFile ("song.mid");

    // Three ways to fail: a parent folder that does not exist, a default File, and a target that
    // is itself a folder. Each must return the same text.
    EXPECT_EQ (exportMidiFile (requestFor (2), inMissingFolder), juce::String ("Kunde inte skriva filen."));
    EXPECT_EQ (exportMidiFile (requestFor (2), juce::File()), juce::String ("Kunde inte skriva filen."));
    EXPECT_EQ (exportMidiFile (requestFor (2), folder), juce::String ("Kunde inte skriva filen."));
    EXPECT_FALSE (inMissingFolder.exists());
    // A failed export must not create the missing folder or any file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (MidiExport, PinnedBarsAndTheLearnedStyleAreComposedFromTheRequestsOwnCopies)
{
    auto learned = std::make_unique<LearnedStyle>();

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        learned->setPatternText (t, t == 0 ? "x.x.x.x.x.x.x.x." : "................");
        // The kick gets weight 0 and every other track weight 1.
        learned->style.trackWeights[t] = t == 0 ? 0.0f : 1.0f;
    }

    learned->style.swing = 0.0f;
    learned->style.looseness = 0.1f;
    // This is called after the fields are set by hand, as LearnedStyle expects.
    learned->completeUnsavedFields();

    vemla::PinnedBar pin;
    pin.bar = 8;

    for (int t = 0; t < vemla::trackCount; ++t)
        pin.tracks[t] = vemla::parseStepString (t == 0 ? "xxxxxxxxxxxxxxxx" : "");

    auto request = requestFor (vemla::learnedStyleIndex, 64);
    request.settings.energyAuto = 0;
    request.settings.energy = 1.0f;
    request.settings.kaos = 0.0f;
    request.copyLearnedStyle (&learned->style);
    request.copyPins (&pin, 1);
    // Destroying the caller's style here means any later read of it by the export would fail. Only
    // the copies made just above may be used.
    learned.reset(); // the export must not read the caller's record

    const auto midi = composeMidiExport (request);
    const auto kicks = noteOnTicks (*midi.getTrack (vemla::Track::kick));
    auto kicksInBar = [&kicks] (int bar)
    {
        return std::count_if (kicks.begin(), kicks.end(), [bar] (double tick)
                              { return tick >= bar * ticksPerBar && tick < (bar + 1) * ticksPerBar; });
    };

    // Bar 1 follows the learned eighth-note kick, while bar 8 is pinned to a kick on every
    // sixteenth.
    EXPECT_EQ (kicksInBar (1), 8);  // the learned style's eighth-note kick
    EXPECT_EQ (kicksInBar (8), 16); // the pinned bar's sixteenth-note kick
    EXPECT_EQ ((int) kicks.size(), expectedNoteCounts (request)[0]);
}

TEST_F (MidiExport, LearningFromAnExportedStyleGivesBackItsHitPositions)
{
    for (int style = 0; style < vemla::styleRowCount; ++style)
    {
        auto request = requestFor (style, 64);
        request.settings.energyAuto = 0;
        request.settings.energy = 1.0f;
        request.settings.kaos = 0.0f;
        // Energy, kaos and phrase length are fixed so the song changes little, letting the learned
        // loops match it closely.
        request.settings.phraseBars = 32;
        const auto target = folder.getChildFile ("export.mid");
        ASSERT_EQ (exportMidiFile (request, target), juce::String());

        LearnedStyle learned;
        const auto result = learnStyleFromMidiFiles ({ target }, learned);
        ASSERT_TRUE (result.learned) << result.status;

        // Bar by bar, the hit positions the song played against those of the learned loops.
        auto conductor = std::make_unique<vemla::Conductor>();
        conductor->setSettings (request.settings);
        double overlapSum[vemla::trackCount] {};

        for (int bar = 0; bar < request.bars; ++bar)
        {
            const auto& bp = conductor->barPattern (bar);

            for (int t = 0; t < vemla::trackCount; ++t)
            {
                // Parsing the learned text gives the loop that is compared against the conductor,
                // wrapped by its own step count.
                const auto loop = vemla::parseStepString (learned.patternTexts[t]);
                std::set<int> played, learnedHits;

                for (int s = bar * 16; s < bar * 16 + 16; ++s)
                {
                    // Hits are compared as played by the pattern, regardless of whether the track
                    // is enabled or its probability draw succeeds.
                    if (bp.tracks[t].steps[s % bp.tracks[t].stepCount].hit != 0)
                        played.insert (s);

                    if (loop.steps[s % loop.stepCount].hit != 0)
                        learnedHits.insert (s);
                }

                overlapSum[t] += overlapOf (played, learnedHits);
            }
        }

        // Loops the conductor lengthened or shortened along the way can only partly agree.
        double meanOverlap = 0.0;

        for (int t = 0; t < vemla::trackCount; ++t)
        {
            const double overlap = overlapSum[t] / request.bars;
            // Each track must agree on at least 60 percent of bars, and on average the tracks must
            // reach 90 percent.
            EXPECT_GE (overlap, 0.6) << "style " << style << " track " << t << " learned as " << learned.patternTexts[t];
            meanOverlap += overlap / vemla::trackCount;
        }

        EXPECT_GE (meanOverlap, 0.9) << "style " << style;
        EXPECT_EQ (learned.style.tempo, 132);
        EXPECT_NEAR (learned.style.swing, vemla::styleTable[style].swing, 0.1) << "style " << style;
        // Every style row must learn the same accented four-on-the-floor kick.
        EXPECT_STREQ (learned.patternTexts[vemla::Track::kick], "X...x...x...x...");
    }
}

TEST_F (MidiExport, TheErrorTextIsTranslatedWhenEnglishIsShown)
{
    // Shows English while the guard is in scope, so the Swedish error text must come back
    // translated.
    vemla::test::EnglishChosen english;

    EXPECT_EQ (exportMidiFile (requestFor (2), juce::File()), "Could not write the file.");
}

TEST_F (MidiExport, StyleSixteenComposesInTheLearnedStyle)
{
    const auto loop = folder.getChildFile ("loop.mid");
    // A two-bar loop with a syncopated kick on steps 0, 6, 8 and 11 and hats on the off-beats. The
    // learned style must play that kick.
    learntest::writeLoop (loop, { { "KICK", learntest::repeatBar ({ { 0, 36 }, { 6, 36 }, { 8, 36 }, { 11, 36 } }, 2) },
                                  { "HAT", learntest::repeatBar ({ { 2, 42 }, { 6, 42 }, { 10, 42 }, { 14, 42 } }, 2) } }, 2);

    LearnedStyle learned;
    ASSERT_TRUE (learnStyleFromMidiFiles ({ loop }, learned).learned);

    vemla::ConductorSettings settings;
    settings.style = vemla::learnedStyleIndex;
    settings.learnedStyle = &learned.style;
    auto conductor = std::make_unique<vemla::Conductor>();
    conductor->setSettings (settings);

    // Bars far apart are checked to see that the learned style holds past phrase boundaries.
    for (int bar : { 0, 17, 40 })
    {
        const auto& bp = conductor->barPattern (bar);
        EXPECT_EQ (bp.style, vemla::learnedStyleIndex);

        std::string kick;

        for (int i = 0; i < bp.tracks[0].stepCount; ++i)
            kick += bp.tracks[0].steps[i].hit != 0 ? 'x' : '.';

        EXPECT_EQ (kick, "x.....x.x..x....") << "bar " << bar;
    }
}

TEST_F (MidiExport, ALearnedStyleRebuiltFromWhatAProjectKeepsComposesTheSameSong)
{
    const auto loop = folder.getChildFile ("loop.mid");
    std::vector<learntest::Note> notes;

    for (int s = 0; s < 64; ++s)
    {
        if (s % 4 == 0) notes.push_back ({ (double) s, 36, 110 });
        if (s % 3 == 0) notes.push_back ({ s + 0.1, 63, 70 });
        if (s % 4 == 2) notes.push_back ({ s + ((s & 1) ? 0.1 : 0.0), 42, 90 });
        // Notes 45 and 48 on channel 1, on steps 3 and 10, changing every 16 steps.
        if (s % 16 == 3 || s % 16 == 10) notes.push_back ({ (double) s, 45 + (s % 32 < 16 ? 0 : 3), 100, 1 });
    }

    // A single part with no name is written, so no track-name event is written for it.
    learntest::writeLoop (loop, { { {}, notes } }, 4);

    LearnedStyle learned;
    ASSERT_TRUE (learnStyleFromMidiFiles ({ loop }, learned).learned);

    // Only what the plug-in state keeps, through the texts it keeps them in.
    LearnedStyle restored;
    restored.setName (learned.getName());
    restored.setOrigin (learned.getOrigin());

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        restored.setPatternText (t, learned.patternTexts[t]);
        restored.setMaskText (t, learned.maskTexts[t]);
        // Weights, intervals, swing and looseness go through the same text or double round trip a
        // saved project uses. The song must not change because of it.
        restored.style.trackWeights[t] = juce::String (learned.style.trackWeights[t]).getFloatValue();
    }

    for (int i = 0; i < 8; ++i)
        restored.style.intervals[i] = (std::int8_t) juce::String ((int) learned.style.intervals[i]).getIntValue();

    restored.style.tempo = learned.style.tempo;
    restored.style.swing = (float) (double) learned.style.swing;
    restored.style.looseness = (float) (double) learned.style.looseness;
    // Fills whatever the texts and fields above do not carry, before the style is copied into a
    // request.
    restored.completeUnsavedFields();

    auto original = requestFor (vemla::learnedStyleIndex, 256);
    auto reloaded = original;
    original.copyLearnedStyle (&learned.style);
    reloaded.copyLearnedStyle (&restored.style);

    EXPECT_TRUE (bytesOf (original) == bytesOf (reloaded));
}

TEST_F (MidiExport, ARequestFromTheSettingsKeepsItsOwnCopiesOfPinsAndLearnedStyle)
{
    auto learned = std::make_unique<LearnedStyle>();
    learned->copyFrom (vemla::styleTable[9]);
    learned->setPatternText (0, "x..x..x.x..x..x.");
    auto pins = std::make_unique<vemla::PinnedBar[]> (2);
    pins[0].bar = 4;
    pins[1].bar = 20;

    for (int t = 0; t < vemla::trackCount; ++t)
        pins[1].tracks[t] = vemla::parseStepString (vemla::styleTable[3].patterns[t]);

    vemla::ConductorSettings settings;
    settings.style = vemla::learnedStyleIndex;
    settings.learnedStyle = &learned->style;
    settings.pins = pins.get();
    settings.pinCount = 2;

    // The request is built straight from live settings, with root 45 and onePerTrack false among
    // the arguments.
    const auto request = MidiExportRequest::fromSettings (settings, 45, 0.2f, 125.0, false, 128);
    const auto expected = bytesOf (request);
    learned.reset();
    // Both the learned style and the pins are freed here. The bytes written afterwards must still
    // equal those written before.
    pins.reset();

    EXPECT_EQ (request.pins.size(), 2u);
    EXPECT_EQ (request.root, 45);
    EXPECT_FALSE (request.onePerTrack);
    EXPECT_STREQ (request.learned.style.patterns[0], "x..x..x.x..x..x.");
    EXPECT_TRUE (bytesOf (request) == expected);
}

TEST_F (MidiExport, TheGmChannelMapPutsDrumsOnTenBassOnOneAndStabOnTwo)
{
    auto request = requestFor (5, 64);
    request.onePerTrack = false;
    request.settings.energyAuto = 0;
    request.settings.energy = 1.0f;

    const auto midi = composeMidiExport (request);
    // With onePerTrack off, the four drum tracks share channel 10, BAS plays on 1 and STAB on 2.
    const int expectedChannel[vemla::trackCount] { 10, 10, 10, 10, 1, 2 };

    for (int t = 0; t < vemla::trackCount; ++t)
        for (const auto* holder : *midi.getTrack (t))
        {
            if (holder->message.isNoteOnOrOff())
            {
                ASSERT_EQ (holder->message.getChannel(), expectedChannel[t]) << "track " << t;
            }
        }
}
