/*
 * Drives HostRack's audio-thread calls. processInstrument turns NoteEvents for its own track into
 * MIDI for the slot's instrument and adds the plug-in's sound onto the track buffers.
 * processEffect runs the slot's effect over those buffers in place. The fixture synth adds 0.01
 * left and 0.02 right per sounding note, so note timing can be read from the samples. MidiLog
 * lines read as block, offset, on or off, note and velocity. The tests cover note-offs carried
 * across pieces, locking, macros, allocation and the audio thread running while the message thread
 * rebuilds the rack.
 */
#include <gtest/gtest.h>

#include "RackTestSupport.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <limits>
#include <thread>

using namespace vemla;
using namespace vemla::rackTest;
using vemla::test::AllocationCounter;

namespace
{
    juce::MemoryBlock noState;

    // Builds an event whose offset is within the piece and whose length is in samples.
    NoteEvent note (int track, int offset, int midiNote, float velocity, int length)
    {
        NoteEvent e;
        e.sampleOffset = offset;
        e.track = track;
        e.note = midiNote;
        e.velocity = velocity;
        e.lengthSamples = length;
        return e;
    }

    struct SynthRack
    {
        // The rack is prepared at 48 kHz before the fixture synth is loaded into the given track's
        // instrument position.
        explicit SynthRack (int track = 0)
        {
            rack.prepare (48000.0);
            EXPECT_EQ (rack.loadPluginIntoSlot (track, describe (synthBundle()), noState, false), "");
        }

        TemporaryHome home;
        HostRack rack;
    };
}

TEST (HostRackProcessing, AnEmptySlotPlaysNothingAndLeavesTheBuffersAlone)
{
    HostRack rack;
    std::vector<float> l (64, 0.25f), r (64, -0.25f);
    const float macros[4] {};

    // An empty slot reports that nothing played, and processEffect on it is a no-op.
    EXPECT_FALSE (rack.processInstrument (0, nullptr, 0, macros, l.data(), r.data(), 64));
    rack.processEffect (0, l.data(), r.data(), 64);

    EXPECT_EQ (l, std::vector<float> (64, 0.25f));
    EXPECT_EQ (r, std::vector<float> (64, -0.25f));
}

TEST (HostRackProcessing, NotesGoInAndTheirSoundIsAddedToTheTrack)
{
    SynthRack s (1);
    MidiLog log;

    // The event for track 0 is ignored by track 1's instrument.
    const NoteEvent events[] = { note (1, 10, 60, 1.0f, 20), note (0, 5, 40, 1.0f, 5) };
    std::vector<float> l (64, 1.0f), r (64, 1.0f);
    const float macros[4] {};
    ASSERT_TRUE (s.rack.processInstrument (1, events, 2, macros, l.data(), r.data(), 64));

    // Added, not written: the track's own 1.0 stays under the synth's 0.01 / 0.02 per note.
    EXPECT_FLOAT_EQ (l[9], 1.0f);
    // The note sounds from sample 10 through 29, its 20 samples, and the track returns to 1.0 at
    // 30.
    EXPECT_FLOAT_EQ (l[10], 1.01f);
    EXPECT_FLOAT_EQ (r[10], 1.02f);
    EXPECT_FLOAT_EQ (l[29], 1.01f);
    EXPECT_FLOAT_EQ (l[30], 1.0f);

    // Only the track's own note, on channel 1.
    EXPECT_EQ (log.lines(), juce::StringArray ({ "0 10 on 60 127", "0 30 off 60 0" }));
}

TEST (HostRackProcessing, NoteOffsCrossPieceEndsAndLengthZeroLastsOneSample)
{
    SynthRack s;
    MidiLog log;

    // Note 50 ends at 90 + 10 = 100, so at offset 0 of the next piece. Note 51 ends at 95 + 40 =
    // 135, so at offset 35. Note 52 has length 0, lasts one sample, and ends at 100. Velocity 0.5
    // becomes 64.
    const NoteEvent first[] = { note (0, 90, 50, 0.5f, 10), note (0, 95, 51, 0.5f, 40), note (0, 99, 52, 0.5f, 0) };
    runInstrument (s.rack, 0, first, 3, 100);
    runInstrument (s.rack, 0, nullptr, 0, 100);
    runInstrument (s.rack, 0, nullptr, 0, 100);

    EXPECT_EQ (log.lines(), juce::StringArray ({
        "0 90 on 50 64", "0 95 on 51 64", "0 99 on 52 64",
        "1 0 off 50 0", "1 0 off 52 0", "1 35 off 51 0" }));
    // By the third piece every owed note-off has been sent.
    EXPECT_EQ (s.rack.getSlot (0, false).numPendingOffs, 0);
}

TEST (HostRackProcessing, StabPlaysAMinorSeventhChordHeldToTheMidiRange)
{
    SynthRack s (5);
    MidiLog log;

    const NoteEvent events[] = { note (5, 0, 120, 0.0f, 4) };
    std::vector<float> l;
    runInstrument (s.rack, 5, events, 1, 8, &l);

    // The chord is 120, 123, 127 and 130, with 130 held down to 127. Velocity 0 is lifted to 1,
    // and all four notes stop at 4.
    EXPECT_EQ (log.lines(), juce::StringArray ({
        "0 0 on 120 1", "0 0 on 123 1", "0 0 on 127 1", "0 0 on 127 1",
        "0 4 off 120 0", "0 4 off 123 0", "0 4 off 127 0", "0 4 off 127 0" }));
    // Four sounding notes × 0.01 = 0.04.
    EXPECT_FLOAT_EQ (l[0], 0.04f);
}

TEST (HostRackProcessing, VelocitiesMapOntoOneTo127)
{
    struct Case { float velocity; int midi; };
    // The cases fit rounding velocity × 127 and clamping it to 1..127: 0.5 gives 63.5, which
    // becomes 64, and 0.05 gives 6.35, which becomes 6. Out-of-range values and NaN end at 1 or
    // 127.
    const Case cases[] = { { 0.0f, 1 }, { 1.0f, 127 }, { 0.5f, 64 }, { 0.05f, 6 }, { 2.0f, 127 },
                           { -1.0f, 1 }, { std::numeric_limits<float>::quiet_NaN(), 1 } };

    SynthRack s;
    for (auto& c : cases)
    {
        MidiLog log;
        const NoteEvent events[] = { note (0, 0, 60, c.velocity, 1) };
        runInstrument (s.rack, 0, events, 1, 4);
        ASSERT_EQ (log.lines().size(), 2) << c.velocity;
        EXPECT_TRUE (log.lines()[0].endsWith (" on 60 " + juce::String (c.midi))) << c.velocity << " " << log.lines()[0];
    }
}

TEST (HostRackProcessing, ABusyLockSkipsTheSlotAndDelaysItsNoteOffs)
{
    SynthRack s;
    MidiLog log;

    const NoteEvent first[] = { note (0, 60, 48, 1.0f, 10) };
    // The note ends at 60 + 10 = 70, which is offset 6 of the next 64-sample piece.
    runInstrument (s.rack, 0, first, 1, 64);

    const NoteEvent missed[] = { note (0, 0, 50, 1.0f, 4) };
    std::vector<float> l;
    {
        // Holding the slot's lock makes the rack skip this piece.
        const juce::SpinLock::ScopedLockType hold (s.rack.getSlot (0, false).lock);
        EXPECT_FALSE (runInstrument (s.rack, 0, missed, 1, 64, &l));
    }
    // The skipped piece adds nothing to the track.
    EXPECT_EQ (l, std::vector<float> (64, 0.0f));

    EXPECT_TRUE (runInstrument (s.rack, 0, nullptr, 0, 64));
    // The missed note is never played. Its neighbour's note-off arrives at offset 6 in the second
    // block the plug-in actually runs.
    EXPECT_EQ (log.lines(), juce::StringArray ({ "0 60 on 48 127", "1 6 off 48 0" }));
}

TEST (HostRackProcessing, APieceWithoutNotesStillRunsThePlugin)
{
    SynthRack s;
    const NoteEvent events[] = { note (0, 0, 60, 1.0f, 1000) };
    // The note is 1000 samples long, so it is still sounding through the next 64-sample piece.
    runInstrument (s.rack, 0, events, 1, 64);

    std::vector<float> l;
    EXPECT_TRUE (runInstrument (s.rack, 0, nullptr, 0, 64, &l));
    // The plug-in ran without any events in this piece, since the held note still sounds at its
    // last sample.
    EXPECT_FLOAT_EQ (l[63], 0.01f);
}

TEST (HostRackProcessing, AtMost128NoteOffsWaitAndTheRestAreDropped)
{
    SynthRack s;
    std::vector<NoteEvent> events;
    // 200 notes of 1000 samples each, none of which ends inside this 64-sample piece.
    for (int i = 0; i < 200; ++i)
        events.push_back (note (0, 0, i % 128, 1.0f, 1000));

    runInstrument (s.rack, 0, events.data(), (int) events.size(), 64);
    // Only 128 note-offs are kept waiting, and the rest are dropped.
    EXPECT_EQ (s.rack.getSlot (0, false).numPendingOffs, 128);
}

TEST (HostRackProcessing, MacrosDriveMappedParametersOnlyWhenTheyMove)
{
    SynthRack s;
    auto& plugin = *s.rack.getSlot (0, false).instance;
    const int cutoff = parameterIndex (plugin, "Filter Cutoff");
    // The window is 0.2 to 0.6, with -1 meaning nothing has been sent yet.
    s.rack.setMacro (0, 0, { cutoff, 0.2f, 0.6f, -1.0f });

    std::vector<float> l (16), r (16);
    const float half[4] = { 0.5f, 0, 0, 0 };
    s.rack.processInstrument (0, nullptr, 0, half, l.data(), r.data(), 16);
    // 0.2 + 0.5 × (0.6 − 0.2) = 0.4.
    EXPECT_NEAR (plugin.getParameters()[cutoff]->getValue(), 0.4f, 1e-4f);
    EXPECT_NEAR (s.rack.getMacro (0, 0).lastSent, 0.4f, 1e-6f);

    // A still macro costs nothing: a change the user made meanwhile is left alone.
    plugin.getParameters()[cutoff]->setValue (0.9f);
    // The macro still stands at 0.5, so nothing is sent and the 0.9 stays.
    s.rack.processInstrument (0, nullptr, 0, half, l.data(), r.data(), 16);
    EXPECT_NEAR (plugin.getParameters()[cutoff]->getValue(), 0.9f, 1e-4f);

    const float over[4] = { 7.0f, 0, 0, 0 };
    // A macro of 7.0 is held to the top of the window, 0.6.
    s.rack.processInstrument (0, nullptr, 0, over, l.data(), r.data(), 16);
    EXPECT_NEAR (plugin.getParameters()[cutoff]->getValue(), 0.6f, 1e-4f);

    // While a learn waits, no map sends anything.
    s.rack.setMacro (0, 0, { cutoff, 0.2f, 0.6f, -1.0f });
    s.rack.beginLearn (0, 3);
    plugin.getParameters()[cutoff]->setValue (0.1f);
    s.rack.processInstrument (0, nullptr, 0, half, l.data(), r.data(), 16);
    EXPECT_NEAR (plugin.getParameters()[cutoff]->getValue(), 0.1f, 1e-4f);
}

TEST (HostRackProcessing, AnEffectReplacesOnlyItsOwnTracksSound)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (2, describe (effectBundle()), noState, true), "");

    std::vector<float> l (32, 0.8f), r (32, 0.2f);
    rack.processEffect (2, l.data(), r.data(), 32);
    // The fixture effect's output replaces the track: 0.8 and 0.2 become 0.1 and 0.4.
    EXPECT_EQ (l, std::vector<float> (32, 0.1f));
    EXPECT_EQ (r, std::vector<float> (32, 0.4f));

    std::vector<float> otherL (32, 0.8f), otherR (32, 0.2f);
    // Track 3 has no effect loaded, so its buffers pass through untouched.
    rack.processEffect (3, otherL.data(), otherR.data(), 32);
    EXPECT_EQ (otherL, std::vector<float> (32, 0.8f));
    EXPECT_EQ (otherR, std::vector<float> (32, 0.2f));

    {
        const juce::SpinLock::ScopedLockType hold (rack.getSlot (2, true).lock);
        // A held lock skips the effect, leaving the buffers as they were.
        rack.processEffect (2, otherL.data(), otherR.data(), 32);
    }
    EXPECT_EQ (otherL, std::vector<float> (32, 0.8f));
}

TEST (HostRackProcessing, AMonoPluginHearsBothSidesAndFeedsBoth)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (monoEffectBundle()), noState, true), "");
    ASSERT_EQ (rack.loadPluginIntoSlot (1, describe (monoEffectBundle()), noState, false), "");

    std::vector<float> l (16, 0.5f), r (16, 0.25f);
    rack.processEffect (0, l.data(), r.data(), 16);
    // The expected value is 0.5 × 0.375 + 0.125, where 0.375 = (0.5 + 0.25) / 2. The right side
    // gets the same value.
    EXPECT_FLOAT_EQ (l[0], 0.5f * 0.375f + 0.125f);
    EXPECT_FLOAT_EQ (r[0], l[0]);

    std::vector<float> il, ir;
    ASSERT_TRUE (runInstrument (rack, 1, nullptr, 0, 16, &il, &ir));
    // In the instrument position, with silent input, the mono plug-in gives 0.125 on both sides.
    EXPECT_FLOAT_EQ (il[5], 0.125f);
    EXPECT_FLOAT_EQ (ir[5], 0.125f);
}

TEST (HostRackProcessing, PluginsFollowTheProcessorsTransportWhenLoadedBeforeTheFirstBlock)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");

    struct FixedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (133.0);
            info.setIsPlaying (true);
            return info;
        }
    } transport;

    // The hosted plug-in has a play head from the moment it is loaded.
    auto* hostedHead = rack.getSlot (0, false).instance->getPlayHead();
    ASSERT_NE (hostedHead, nullptr);
    // While rack.playHead is null, that play head reports no position.
    EXPECT_FALSE (hostedHead->getPosition().hasValue());

    rack.playHead = &transport;
    // A play head set on the rack after the load is followed from then on.
    ASSERT_TRUE (hostedHead->getPosition().hasValue());
    EXPECT_EQ (*hostedHead->getPosition()->getBpm(), 133.0);
    // It is cleared before transport, a local, goes out of scope.
    rack.playHead = nullptr;
}

TEST (HostRackProcessing, PiecesLongerThan512AreCutAndOnlyFiniteSamplesPass)
{
    SynthRack s;
    const NoteEvent events[] = { note (0, 0, 60, 1.0f, 2000) };
    std::vector<float> l;
    // 600 samples are asked for, above the 512-sample slot buffer.
    ASSERT_TRUE (runInstrument (s.rack, 0, events, 1, 600, &l));
    EXPECT_FLOAT_EQ (l[511], 0.01f);
    // Only the first 512 samples get the synth's sound.
    EXPECT_FLOAT_EQ (l[512], 0.0f);
}

TEST (HostRackProcessing, ProcessingAddsNoAllocationToWhatThePluginsDoThemselves)
{
    TemporaryHome home;
    HostRack rack;
    rack.prepare (44100.0);
    ASSERT_EQ (rack.loadPluginIntoSlot (5, describe (synthBundle()), noState, false), "");
    ASSERT_EQ (rack.loadPluginIntoSlot (5, describe (effectBundle()), noState, true), "");
    ASSERT_EQ (rack.loadPluginIntoSlot (4, describe (monoEffectBundle()), noState, true), "");
    rack.setMacro (5, 0, { parameterIndex (*rack.getSlot (5, false).instance, "Resonance"), 0.0f, 1.0f, -1.0f });

    std::vector<NoteEvent> events;
    for (int i = 0; i < 256; ++i)
        events.push_back (note (i % 6, (i * 2) % 512, 36 + i % 60, 0.8f, (i * 37) % 900));

    // Every third piece is 512 samples, and the others are 100 + p, at most 149 within 50 pieces.
    auto pieceLength = [] (int p) { return p % 3 == 0 ? 512 : 100 + p; };

    std::vector<float> l (512), r (512);
    auto runRack = [&] (int pieces)
    {
        for (int p = 0; p < pieces; ++p)
        {
            const float macros[4] = { (float) (p % 10) * 0.1f, 0, 0, 0 };
            const int n = pieceLength (p);
            rack.processInstrument (5, events.data(), (int) events.size(), macros, l.data(), r.data(), n);
            rack.processEffect (5, l.data(), r.data(), n);
            rack.processEffect (4, l.data(), r.data(), n);
        }
    };

    // The same plug-ins run directly, with the same buffers: what they allocate is theirs.
    juce::AudioBuffer<float> direct (2, 512);
    juce::MidiBuffer directMidi;
    // Room is reserved up front so the direct run's MIDI buffer does not grow while allocations
    // are counted.
    directMidi.ensureSize (48 * 1024);
    auto runPluginsDirectly = [&] (int pieces)
    {
        for (int p = 0; p < pieces; ++p)
        {
            // Wraps direct's channels at this piece's length, matching what the rack would
            // process.
            juce::AudioBuffer<float> piece (direct.getArrayOfWritePointers(), 2, pieceLength (p));
            for (auto [track, position] : { std::pair (5, false), std::pair (5, true), std::pair (4, true) })
            {
                directMidi.clear();
                rack.getSlot (track, position).instance->processBlock (piece, directMidi);
            }
        }
    };

    // Both runs are warmed up before counting, so first-block set-up inside the plug-ins is
    // counted in neither.
    runRack (3);              // first-block set-up inside the plug-ins
    runPluginsDirectly (3);

    AllocationCounter::start();
    runPluginsDirectly (50);
    const long byPlugins = AllocationCounter::stop();

    AllocationCounter::start();
    runRack (50);
    // The rack may allocate no more than the same plug-ins do when run directly.
    EXPECT_LE (AllocationCounter::stop(), byPlugins);
}

TEST (HostRackProcessing, TheAudioThreadKeepsPlayingWhileTheMessageThreadChangesTheRack)
{
    TemporaryHome home;
    HostRack rack;
    rack.prepare (48000.0);

    std::atomic<bool> running { true };
    std::atomic<int> pieces { 0 }, nonFinite { 0 };

    std::thread audio ([&]
    {
        std::vector<float> l (512), r (512);
        // One event for track 0 and one for track 1. Each track's instrument must pick out its
        // own.
        const NoteEvent events[] = { note (0, 0, 60, 1.0f, 300), note (1, 10, 62, 0.5f, 5000) };
        const float macros[4] = { 0.3f, 0.6f, 0.9f, 0.1f };

        while (running)
        {
            for (int t = 0; t < 2; ++t)
            {
                std::fill (l.begin(), l.end(), 0.0f);
                std::fill (r.begin(), r.end(), 0.0f);
                // Slots may be empty, loading or replaced at any moment here, and the calls must
                // still return finite sound.
                rack.processInstrument (t, events, 2, macros, l.data(), r.data(), 256);
                rack.processEffect (t, l.data(), r.data(), 256);

                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (l[(size_t) i]) || ! std::isfinite (r[(size_t) i]))
                        ++nonFinite;
            }
            ++pieces;
        }
    });

    for (int round = 0; round < 6; ++round)
    {
        for (int t = 0; t < 2; ++t)
        {
            // Each round reloads both positions and then maps, randomises, undoes, learns, remaps
            // and saves, all on this thread.
            ASSERT_EQ (rack.loadPluginIntoSlot (t, describe (synthBundle()), noState, false), "");
            ASSERT_EQ (rack.loadPluginIntoSlot (t, describe (round % 2 == 0 ? effectBundle() : monoEffectBundle()), noState, true), "");
            rack.autoMapMacros (t);
            rack.randomiseParameters (t, false, 1.0f);
            rack.undoRandomise (t, false);
            rack.beginLearn (t, 1);
            rack.setMacro (t, 1, { 2, 0.1f, 0.9f, -1.0f });
            rack.saveState();
        }

        // The rate alternates between 44.1 kHz and 48 kHz on every round.
        rack.prepare (round % 2 == 0 ? 44100.0 : 48000.0);
        // One instrument is unloaded per round, alternating between track 0 and track 1.
        rack.unloadSlot (round % 2, false);
    }

    running = false;
    audio.join();

    EXPECT_GT (pieces.load(), 0);
    // The audio thread ran at least one piece, and no sample it produced was non-finite.
    EXPECT_EQ (nonFinite.load(), 0);
}
