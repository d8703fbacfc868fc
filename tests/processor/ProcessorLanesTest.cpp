/*
 * Tests how modulation lanes change note events inside VemlaProcessor, using ProcessorProbe to
 * reach the lane settings, the lane renderer, the event buffer and applyLanesToEvents. LaneFixture
 * prepares the processor at 44100 Hz with every lane off and aims lane 0 so that it fires on a
 * chosen sample. run renders one block of lane state, writes the given events into the buffer and
 * applies the lanes, returning the new event count. The tests cover pitch shifting by the tone
 * target, stutter repeats that carry across blocks, and the caps on event and pending-repeat
 * counts.
 */
#include "processor/VemlaProcessor.h"
#include "ProcessorProbe.h"

#include <gtest/gtest.h>

using namespace vemla;

namespace
{
/** A processor at 44100 Hz whose lane 0 is set up by the test; the other lanes are off. */
struct LaneFixture
{
    LaneFixture()
    {
        // The processor is prepared before the lanes are touched. Every lane is switched off so
        // only the lane a test aims can act.
        processor.prepareToPlay (44100.0, 512);
        for (auto& lane : ProcessorProbe::lanes (processor).settings)
            lane.target = vemla::laneTargetOff;
    }

    /** Lane 0 hits on every lane step (1/16), and a lane step falls on sample `hitAt` of the piece. */
    void aimLane (int target, int track, float depth, int hitAt, double bpm = 120.0)
    {
        auto& lane = ProcessorProbe::lanes (processor).settings[0];
        // Resetting to defaults first stops fields from an earlier setup leaking into this one.
        lane = {};
        lane.target = target;
        lane.track = track;
        lane.steps = 1;
        lane.hits = 1;
        lane.rate = 1;
        lane.depth = depth;
        // Worked example at 120 bpm: one sample is 2/44100 beats, so hitAt 100 gives position 1 −
        // 100·2/44100 ≈ 0.99546. Beat 1.0, a lane step, is then reached 100 samples into the
        // block.
        const double beatsPerSample = bpm / 60.0 / 44100.0;
        position = 1.0 - hitAt * beatsPerSample;
        this->bpm = bpm;
    }

    int run (std::initializer_list<NoteEvent> list, int numSamples = 512)
    {
        // The lane is rendered for this block before the events are added. The position then moves
        // on by the block in beats, so 512 samples at 120 bpm is about 0.0232 beats.
        ProcessorProbe::lanes (processor).renderBlock (true, position, bpm, numSamples);
        position += numSamples * bpm / 60.0 / 44100.0;
        int count = 0;
        for (const auto& e : list)
            ProcessorProbe::events (processor)[count++] = e;
        return ProcessorProbe::applyLanesToEvents (processor, count, numSamples, bpm);
    }

    static NoteEvent note (int track, int note, int offset, float velocity = 1.0f, int length = 1000)
    {
        NoteEvent e;
        e.track = track;
        e.note = note;
        e.sampleOffset = offset;
        e.velocity = velocity;
        e.lengthSamples = length;
        e.flag = 1;
        return e;
    }

    VemlaProcessor processor;
    double position = 0.0;
    double bpm = 120.0;
};
} // namespace

TEST (ProcessorLanes, TonMovesPitchedNotesByAnOctaveAtFullEnvelope)
{
    // At full envelope a depth of ±1 moves the note a full octave (40→52, 40→28) and 0.5 moves it
    // half an octave (50→56). Results are clamped to 0..127 (5−12→0, 120+12→127). The track 6 row
    // puts its note on track 4 and still expects it to shift. The track 0 note 36 stays unchanged
    // in every row.
    const struct { int track; float depth; int note; int expected; } table[] = {
        { 4, 1.0f, 40, 52 }, { 4, -1.0f, 40, 28 }, { 4, -1.0f, 5, 0 }, { 3, 1.0f, 120, 127 },
        { 5, 0.5f, 50, 56 }, { 6, 1.0f, 40, 52 },
    };
    for (const auto& row : table)
    {
        LaneFixture f;
        f.aimLane (vemla::laneTargetTone, row.track, row.depth, 0);
        const int track = row.track == 6 ? 4 : row.track;
        const int count = f.run ({ LaneFixture::note (track, row.note, 0), LaneFixture::note (0, 36, 0) });
        ASSERT_EQ (count, 2);
        // The hit falls on sample 0, so the envelope is already at its peak when the events at
        // offset 0 are read.
        ASSERT_EQ (ProcessorProbe::lanes (f.processor).lane (0).envelope[0], 1.0f);
        for (int i = 0; i < count; ++i)
        {
            const auto& e = ProcessorProbe::events (f.processor)[i];
            EXPECT_EQ (e.note, e.track == track ? row.expected : 36) << "track " << row.track << " depth " << row.depth;
        }
    }
}

TEST (ProcessorLanes, StutterRepeatsTheLastKickAThirtySecondApart)
{
    LaneFixture f;
    f.aimLane (vemla::laneTargetStutter, 0, 0.8f, 100);

    int count = f.run ({ LaneFixture::note (0, 36, 0, 1.0f, 5000) });
    ASSERT_EQ (ProcessorProbe::lanes (f.processor).lane (0).hitCount, 1);
    ASSERT_EQ (ProcessorProbe::lanes (f.processor).lane (0).hitOffsets[0], 100);
    ASSERT_EQ (count, 2);
    EXPECT_EQ (ProcessorProbe::events (f.processor)[1].sampleOffset, 100);
    EXPECT_EQ (ProcessorProbe::events (f.processor)[1].velocity, 1.0f);
    // A thirty-second at 120 bpm is 44100·0.5/8 = 2756.25 samples, cut to 2756. The repeat gets
    // that length instead of the kick's 5000.
    EXPECT_EQ (ProcessorProbe::events (f.processor)[1].lengthSamples, 2756);
    EXPECT_EQ (ProcessorProbe::events (f.processor)[1].flag, 0);
    EXPECT_EQ (ProcessorProbe::pendingStutterCount (f.processor), 3);

    // The three later repeats come out in later pieces, at 2856, 5612 and 8368 overall.
    ProcessorProbe::lanes (f.processor).settings[0].target = vemla::laneTargetOff;
    std::vector<std::pair<int, float>> later;
    for (int piece = 1; piece < 20; ++piece)
    {
        count = f.run ({});
        for (int i = 0; i < count; ++i)
            later.push_back ({ piece * 512 + ProcessorProbe::events (f.processor)[i].sampleOffset, ProcessorProbe::events (f.processor)[i].velocity });
    }
    ASSERT_EQ (later.size(), 3u);
    // Each repeat is 2756 samples after the one before (100, 2856, 5612, 8368). The velocities
    // step down by 0.15 from the first repeat's 1.0.
    const int positions[] = { 2856, 5612, 8368 };
    const float velocities[] = { 0.85f, 0.7f, 0.55f };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (later[i].first, positions[i]);
        EXPECT_NEAR (later[i].second, velocities[i], 1.0e-6f);
    }
}

TEST (ProcessorLanes, StutterRepeatsTheNoteSoundingWhenTheLaneFires)
{
    LaneFixture f;
    f.aimLane (vemla::laneTargetStutter, 4, 0.0f, 200);
    // When the lane fires at 200, the note started at 50 is the one sounding, so it is repeated.
    // The note at 300 still becomes the track's last event afterwards.
    const int count = f.run ({ LaneFixture::note (4, 40, 50), LaneFixture::note (4, 47, 300) });
    ASSERT_EQ (count, 3);
    EXPECT_EQ (ProcessorProbe::events (f.processor)[1].sampleOffset, 200);
    EXPECT_EQ (ProcessorProbe::events (f.processor)[1].note, 40) << "the note started at 50 sounds at 200; the one at 300 comes later";
    EXPECT_EQ (ProcessorProbe::lastTrackEvent (f.processor)[4].note, 47);
}

TEST (ProcessorLanes, StutterOnATrackThatNeverPlayedAddsNothing)
{
    LaneFixture f;
    f.aimLane (vemla::laneTargetStutter, 2, 1.0f, 10);
    // Track 2 never played, so nothing is repeated or queued; only the kick comes back.
    EXPECT_EQ (f.run ({ LaneFixture::note (0, 36, 0) }), 1);
    EXPECT_EQ (ProcessorProbe::pendingStutterCount (f.processor), 0);
}

TEST (ProcessorLanes, StutterOnAllTracksStopsAtTheCaps)
{
    LaneFixture f;
    // Every lane stutters all tracks at 400 bpm for 50 blocks. The output must stay within
    // maxEventsPerPiece and maxPendingStutter, stay sorted by offset and stay inside the
    // 512-sample block.
    for (auto& lane : ProcessorProbe::lanes (f.processor).settings)
    {
        lane = {};
        lane.target = vemla::laneTargetStutter;
        lane.track = vemla::laneAllTracks;
        lane.steps = 1;
        lane.hits = 1;
        lane.rate = 0;
        lane.depth = 1.0f;
    }
    f.bpm = 400.0;
    for (int piece = 0; piece < 50; ++piece)
    {
        const int count = f.run ({ LaneFixture::note (0, 36, 0), LaneFixture::note (1, 42, 0), LaneFixture::note (2, 37, 1),
                                   LaneFixture::note (3, 70, 2), LaneFixture::note (4, 40, 3), LaneFixture::note (5, 50, 4) });
        ASSERT_LE (count, maxEventsPerPiece);
        ASSERT_LE (ProcessorProbe::pendingStutterCount (f.processor), ProcessorProbe::maxPendingStutter);
        for (int i = 1; i < count; ++i)
            ASSERT_LE (ProcessorProbe::events (f.processor)[i - 1].sampleOffset, ProcessorProbe::events (f.processor)[i].sampleOffset);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (juce::isPositiveAndBelow (ProcessorProbe::events (f.processor)[i].sampleOffset, 512));
    }
}
