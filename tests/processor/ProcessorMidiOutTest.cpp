/*
 * Tests the MIDI that the processor writes, using ProcessorHarness to render blocks from a fake
 * play head. MidiLedger checks that each note-on on a channel and note is matched by exactly one
 * later note-off, and records the absolute sample of each note-on. The tests compare those samples
 * with the events the harness captured. They also check that no note is left sounding after a
 * stop, a jump, a re-prepare or a settings change, that nothing is written while midiUt is off,
 * and which channels each channel choice uses.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace vemla;

using testing_support::ProcessorHarness;

namespace
{
/** Follows the MIDI the processor writes over many blocks: every note-on must be released
    once, later, and nothing may be left sounding. */
struct MidiLedger
{
    // Maps a (channel, note) pair to how many times it is sounding; the asserts keep each count at
    // 0 or 1.
    std::map<std::pair<int, int>, int> sounding;
    std::vector<long long> noteOnSamples;
    int noteOns = 0, noteOffs = 0;

    void take (const juce::MidiBuffer& midi, long long blockStart, int blockLength)
    {
        for (const auto metadata : midi)
        {
            // Each event must fall inside its block. jmax lets a zero-length block still accept
            // position 0.
            ASSERT_TRUE (juce::isPositiveAndBelow (metadata.samplePosition, juce::jmax (1, blockLength)));
            const auto m = metadata.getMessage();
            auto& count = sounding[{ m.getChannel(), m.getNoteNumber() }];
            if (m.isNoteOn())
            {
                ASSERT_EQ (count, 0) << "note " << m.getNoteNumber() << " started while sounding";
                ++count;
                ++noteOns;
                // Stored as an absolute sample so it can be compared with the harness's captured
                // event samples.
                noteOnSamples.push_back (blockStart + metadata.samplePosition);
            }
            else if (m.isNoteOff())
            {
                ASSERT_EQ (count, 1) << "note-off for a silent note " << m.getNoteNumber();
                --count;
                ++noteOffs;
            }
        }
    }

    int soundingCount() const
    {
        int total = 0;
        for (const auto& [key, count] : sounding)
            total += count;
        return total;
    }
};

void renderAndLog (ProcessorHarness& h, MidiLedger& ledger, int numSamples)
{
    h.render (numSamples);
    ledger.take (h.midi, h.blockStart, numSamples);
}
} // namespace

TEST (ProcessorMidiOut, EveryNoteEventGoesOutOnItsSample)
{
    ProcessorHarness h;
    // Automatic energy is off and energy is fixed at 1.0; the test then expects more than 50
    // note-ons over 200 blocks of 700 samples.
    h.set ("energiAuto", 0.0f);
    h.set ("energi", 1.0f);
    MidiLedger ledger;
    for (int block = 0; block < 200; ++block)
        renderAndLog (h, ledger, 700);

    std::vector<long long> expected;
    // A track 5 event goes out as four notes on the same sample, and the other tracks send one, so
    // expected repeats track 5 samples four times.
    for (const auto& e : h.captured)
        for (int chordNote = 0; chordNote < (e.track == 5 ? 4 : 1); ++chordNote)
            expected.push_back (e.sample);

    ASSERT_GT (ledger.noteOns, 50);
    EXPECT_EQ (ledger.noteOnSamples, expected);
    // Fewer than 12 notes still sounding at the end shows that notes are released at their length,
    // even when that falls in a later block.
    EXPECT_LT (ledger.soundingCount(), 12) << "notes end at their length, across blocks";
}

TEST (ProcessorMidiOut, NoNoteIsLeftHangingAfterStopJumpOrSwitchingOff)
{
    // Rows marked silentAtOnce must have no sounding notes right after the block in which the
    // action happens. The other rows only have to be silent once playback has stopped.
    const struct { const char* what; std::function<void (ProcessorHarness&)> action; bool silentAtOnce; } table[] = {
        { "stop", [] (ProcessorHarness& h) { h.playHead.playing = false; }, true },
        { "MIDI UT off", [] (ProcessorHarness& h) { h.set ("midiUt", 0.0f); }, true },
        { "jump back", [] (ProcessorHarness& h) { h.playHead.ppq = 0.0; }, false },
        { "jump ahead", [] (ProcessorHarness& h) { h.playHead.ppq = *h.playHead.ppq + 37.0; }, false },
        { "prepare again", [] (ProcessorHarness& h) { h.processor->prepareToPlay (48000.0, 512); }, false },
        { "channel map change", [] (ProcessorHarness& h) { h.set ("kanaler", 0.0f); }, false },
    };
    for (const auto& row : table)
    {
        ProcessorHarness h;
        MidiLedger ledger;
        // Long notes: at a slow tempo a STAB chord lasts well over a block.
        h.playHead.bpm = 30.0;
        for (int block = 0; block < 60; ++block)
            renderAndLog (h, ledger, 1024);
        ASSERT_GT (ledger.noteOns, 0) << row.what;

        row.action (h);
        renderAndLog (h, ledger, 1024);
        if (row.silentAtOnce)
            EXPECT_EQ (ledger.soundingCount(), 0) << row.what;

        // After every action, stopping must release all remaining notes, so the note-on and
        // note-off totals match.
        h.playHead.playing = false;
        renderAndLog (h, ledger, 1024);
        EXPECT_EQ (ledger.soundingCount(), 0) << row.what << ", then stopped";
        EXPECT_EQ (ledger.noteOns, ledger.noteOffs) << row.what;
    }
}

TEST (ProcessorMidiOut, NothingIsWrittenWhileMidiUtIsOff)
{
    ProcessorHarness h;
    h.set ("midiUt", 0.0f);
    for (int block = 0; block < 100; ++block)
    {
        h.render (1000);
        ASSERT_TRUE (h.midi.isEmpty());
    }
    // The harness still captures note events while no MIDI is written.
    EXPECT_FALSE (h.captured.empty());
}

TEST (ProcessorMidiOut, ChannelsFollowTheChannelChoice)
{
    for (int choice : { 0, 1 })
    {
        ProcessorHarness h (false);
        h.set ("kanaler", (float) choice);
        std::set<int> channels;
        for (int block = 0; block < 200; ++block)
        {
            h.render (1000);
            for (const auto metadata : h.midi)
                channels.insert (metadata.getMessage().getChannel());
        }
        for (int channel : channels)
        {
            // Choice 1 keeps channels within 1–6, and choice 0 uses only channels 1, 2 and 10.
            if (choice == 1)
                EXPECT_TRUE (channel >= 1 && channel <= 6) << channel;
            else
                EXPECT_TRUE (channel == 1 || channel == 2 || channel == 10) << channel;
        }
        EXPECT_FALSE (channels.empty());
    }
}
