/*
 * Tests MidiNoteWriter, which writes track events and raw notes into block-sized MidiBuffers. It
 * holds each note until its length in samples has passed, possibly several blocks later, and ends
 * held notes with finishBlock or releaseAll. messagesOf flattens a buffer into plain records.
 * NoteBalance follows every channel and note across blocks, so the tests can require that each
 * note-on is closed by exactly one note-off.
 */
#include "processor/MidiNoteWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace vemla;

namespace
{
struct SentMessage
{
    int position;
    bool noteOn;
    int channel;
    int note;
    int velocity;
};

std::vector<SentMessage> messagesOf (const juce::MidiBuffer& midi)
{
    std::vector<SentMessage> out;
    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        // Velocity is recorded only for note-ons. Note-offs get 0, so records can be compared
        // without caring how a note-off encodes velocity.
        out.push_back ({ metadata.samplePosition, m.isNoteOn(), m.getChannel(), m.getNoteNumber(),
                         m.isNoteOn() ? (int) m.getVelocity() : 0 });
    }
    return out;
}

// Plays a stream of blocks through the writer and checks that every note-on is matched by
// exactly one later note-off, counting positions over the whole stream.
struct NoteBalance
{
    // Counts, per channel and note pair, how many notes are sounding. Each count must stay at 0 or
    // 1.
    std::map<std::pair<int, int>, int> sounding;

    void take (const juce::MidiBuffer& midi)
    {
        for (const auto& m : messagesOf (midi))
        {
            auto& count = sounding[{ m.channel, m.note }];
            if (m.noteOn)
            {
                EXPECT_EQ (count, 0) << "note " << m.note << " started twice without an end";
                ++count;
            }
            else
            {
                EXPECT_EQ (count, 1) << "note-off without a sounding note " << m.note;
                --count;
            }
        }
    }

    bool nothingSounding() const
    {
        for (const auto& [key, count] : sounding)
            if (count != 0)
                return false;
        return true;
    }
};
} // namespace

TEST (MidiNoteWriter, ChannelMapsFollowTheChoice)
{
    const int gm[] = { 10, 10, 10, 10, 1, 2 };
    for (int track = 0; track < 6; ++track)
    {
        // One channel per track maps track t to channel t+1. The GM map puts drums on 10, BAS on 1
        // and STAB on 2.
        EXPECT_EQ (midiChannelForTrack (track, true), track + 1);
        EXPECT_EQ (midiChannelForTrack (track, false), gm[track]);
    }
}

TEST (MidiNoteWriter, StabBecomesAMinorSeventhChordOnItsChannel)
{
    for (bool onePerTrack : { true, false })
    {
        MidiNoteWriter writer;
        juce::MidiBuffer midi;
        // Arguments after the buffer: track, note, velocity from 0 to 1, length in samples, sample
        // position, and the channel-map choice.
        writer.sendEvent (midi, 5, 55, 1.0f, 100, 10, onePerTrack);

        const auto sent = messagesOf (midi);
        ASSERT_EQ (sent.size(), 4u);
        // Root, minor third, fifth and minor seventh: 55 plus 0, 3, 7 and 10.
        const int notes[] = { 55, 58, 62, 65 };
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_TRUE (sent[i].noteOn);
            EXPECT_EQ (sent[i].note, notes[i]);
            EXPECT_EQ (sent[i].channel, onePerTrack ? 6 : 2);
            EXPECT_EQ (sent[i].position, 10);
        }
        EXPECT_EQ (writer.getHeldCount(), 4);
    }
}

TEST (MidiNoteWriter, HighStabChordIsClampedAndStillReleasedCleanly)
{
    MidiNoteWriter writer;
    juce::MidiBuffer midi;
    writer.sendEvent (midi, 5, 120, 1.0f, 50, 0, true);

    std::vector<int> onNotes;
    for (const auto& m : messagesOf (midi))
        if (m.noteOn)
            onNotes.push_back (m.note);
    // The fifth and seventh over 120 pass 127, so both are clamped to 127.
    EXPECT_EQ (onNotes, (std::vector<int> { 120, 123, 127, 127 }));

    NoteBalance balance;
    writer.finishBlock (midi, 512);
    balance.take (midi);
    // Even with 127 twice, every note-on must end up matched by one note-off, with nothing left
    // held.
    EXPECT_TRUE (balance.nothingSounding());
    EXPECT_EQ (writer.getHeldCount(), 0);
}

TEST (MidiNoteWriter, VelocitiesAreRoundedAndClamped)
{
    // The velocity is scaled by 127, rounded and held to 1..127. For example, 0.05 gives 6.35,
    // which becomes 6. Tiny, zero, negative and NaN velocities all give 1, so a note-on never
    // carries 0.
    const struct { float velocity; int expected; } cases[] = {
        { 0.05f, 6 }, { 1.0f, 127 }, { 0.001f, 1 }, { 0.0f, 1 }, { 2.0f, 127 }, { -1.0f, 1 },
        { std::numeric_limits<float>::quiet_NaN(), 1 },
    };
    for (const auto& c : cases)
    {
        MidiNoteWriter writer;
        juce::MidiBuffer midi;
        writer.sendEvent (midi, 0, 36, c.velocity, 10, 0, true);
        const auto sent = messagesOf (midi);
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].velocity, c.expected) << "velocity " << c.velocity;
    }
}

TEST (MidiNoteWriter, NoteOffsFallAtTheEventLengthAcrossBlocks)
{
    MidiNoteWriter writer;
    juce::MidiBuffer midi;

    // Block 1: a note at 400 lasting 300 samples ends at 700, i.e. at 188 of block 2.
    writer.sendEvent (midi, 4, 40, 0.8f, 300, 400, true);
    writer.finishBlock (midi, 512);
    auto sent = messagesOf (midi);
    // The note ends at 700, past the 512-sample block, so this block holds only the note-on.
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (sent[0].noteOn);

    midi.clear();
    writer.finishBlock (midi, 512);
    sent = messagesOf (midi);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_FALSE (sent[0].noteOn);
    EXPECT_EQ (sent[0].position, 188);
    // Track 4 with one channel per track plays on channel 5.
    EXPECT_EQ (sent[0].channel, 5);
    EXPECT_EQ (writer.getHeldCount(), 0);
}

TEST (MidiNoteWriter, AZeroLengthNoteStillLastsOneSample)
{
    MidiNoteWriter writer;
    juce::MidiBuffer midi;
    writer.sendEvent (midi, 0, 36, 1.0f, 0, 20, true);
    writer.finishBlock (midi, 64);
    const auto sent = messagesOf (midi);
    ASSERT_EQ (sent.size(), 2u);
    // A length of 0 is stretched to one sample, so the note-off at 21 falls after the note-on at
    // 20 and never on the same position.
    EXPECT_EQ (sent[1].position, 21);
}

TEST (MidiNoteWriter, ARepeatedNoteEndsTheSoundingOneFirst)
{
    MidiNoteWriter writer;
    juce::MidiBuffer midi;
    writer.sendEvent (midi, 1, 46, 1.0f, 1000, 0, true);
    writer.sendEvent (midi, 1, 46, 1.0f, 1000, 100, true);

    const auto sent = messagesOf (midi);
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_TRUE (sent[0].noteOn);
    EXPECT_FALSE (sent[1].noteOn);
    // The earlier 46 still has 900 samples to run, so it is ended at the new note's position,
    // before the new note-on.
    EXPECT_EQ (sent[1].position, 100);
    EXPECT_TRUE (sent[2].noteOn);
    EXPECT_EQ (writer.getHeldCount(), 1);
}

TEST (MidiNoteWriter, ReleaseAllEndsEveryHeldNoteAtOnce)
{
    MidiNoteWriter writer;
    juce::MidiBuffer midi;
    for (int track = 0; track < 6; ++track)
        writer.sendEvent (midi, track, 40 + track, 1.0f, 100000, track * 10, false);
    writer.finishBlock (midi, 512);

    NoteBalance balance;
    balance.take (midi);
    EXPECT_FALSE (balance.nothingSounding());

    midi.clear();
    writer.releaseAll (midi);
    balance.take (midi);
    EXPECT_TRUE (balance.nothingSounding());
    EXPECT_EQ (writer.getHeldCount(), 0);
    for (const auto& m : messagesOf (midi))
        EXPECT_EQ (m.position, 0);

    midi.clear();
    writer.releaseAll (midi);
    EXPECT_TRUE (midi.isEmpty()) << "releasing an empty list writes nothing";
}

TEST (MidiNoteWriter, AFullListDropsFurtherNotesRatherThanLeavingThemHanging)
{
    MidiNoteWriter writer;
    juce::MidiBuffer midi;
    for (int i = 0; i < MidiNoteWriter::maxHeldNotes; ++i)
        writer.sendNote (midi, 1 + i / 128, 100, 0, 100000, i % 128);
    ASSERT_EQ (writer.getHeldCount(), MidiNoteWriter::maxHeldNotes);

    const int before = midi.getNumEvents();
    writer.sendNote (midi, 3, 100, 5, 100000, 60);
    // A note that does not fit is dropped whole: not even its note-on is written, so there is
    // nothing left to end.
    EXPECT_EQ (midi.getNumEvents(), before);

    NoteBalance balance;
    writer.releaseAll (midi);
    balance.take (midi);
    EXPECT_TRUE (balance.nothingSounding());
}

TEST (MidiNoteWriter, RandomStreamsNeverLeaveANoteHanging)
{
    // A fixed seed makes the random stream, and any failure, repeatable.
    juce::Random random (1234);
    MidiNoteWriter writer;
    NoteBalance balance;
    for (int block = 0; block < 400; ++block)
    {
        juce::MidiBuffer midi;
        if (random.nextInt (50) == 0)
            writer.releaseAll (midi);   // a stop or a jump, at the start of the block
        const int length = 1 + random.nextInt (1100);
        const int events = random.nextInt (8);
        int position = 0;
        for (int e = 0; e < events && position < length; ++e)
        {
            // jmax keeps nextInt's bound at 1 or more for blocks under four samples. The step may
            // be 0, which puts several events at one position.
            position += random.nextInt (juce::jmax (1, length / 4));
            if (position >= length)
                break;
            writer.sendEvent (midi, random.nextInt (6), 36 + random.nextInt (24), random.nextFloat(),
                              random.nextInt (3000), position, random.nextBool());
        }
        writer.finishBlock (midi, length);

        for (const auto metadata : midi)
            EXPECT_LT (metadata.samplePosition, length);
        balance.take (midi);
    }
    juce::MidiBuffer last;
    writer.releaseAll (last);
    balance.take (last);
    EXPECT_TRUE (balance.nothingSounding());
}

TEST (MidiNoteWriter, WritesTheSameBufferAsMidiBufferAddEvent)
{
    // Notes in order, a note-off that falls before the last note-on, and a message from
    // elsewhere already in the buffer: the bytes are those addEvent gives, in addEvent's order.
    for (bool foreignFirst : { false, true })
    {
        MidiNoteWriter writer;
        juce::MidiBuffer midi, expected;
        const juce::uint8 foreign[] = { 0xB0, 7, 100 };
        if (foreignFirst)
        {
            midi.addEvent (foreign, 3, 300);
            expected.addEvent (foreign, 3, 300);
        }

        writer.sendNote (midi, 1, 100, 5, 50, 60);     // ends at 55
        writer.sendNote (midi, 2, 90, 40, 400, 62);
        writer.sendNote (midi, 1, 80, 70, 10, 64);     // releases 60 at 55 first
        writer.sendNote (midi, 1, 80, 70, 5, 65);
        writer.finishBlock (midi, 512);                // 64 at 80, 65 at 75, 62 at 440

        const struct { juce::uint8 status, note, velocity; int position; } sent[] = {
            { 0x90, 60, 100, 5 }, { 0x91, 62, 90, 40 }, { 0x80, 60, 0, 55 }, { 0x90, 64, 80, 70 },
            { 0x90, 65, 80, 70 }, { 0x80, 64, 0, 80 }, { 0x80, 65, 0, 75 }, { 0x81, 62, 0, 440 } };
        for (const auto& m : sent)
        {
            const juce::uint8 bytes[] = { m.status, m.note, m.velocity };
            expected.addEvent (bytes, 3, m.position);
        }

        // Compares the raw buffer bytes, so both content and order must match exactly.
        EXPECT_TRUE (midi.data == expected.data) << foreignFirst;
    }
}
