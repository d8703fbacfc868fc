/*
 * Tests LaneModulator, a set of laneCount lanes that each step through a rhythm of hits spread
 * over a number of steps on a tempo grid and give, per rendered piece, the hit offsets and a
 * per-sample envelope that jumps to 1 at a hit and then decays. Player renders the lanes piece by
 * piece from a transport position in beats, as the block processing does, and joins each piece's
 * hits and envelopes into absolute sample positions. The tests compare those hits as
 * sixteenth-step indices and check that piece size changes nothing, that stopping or an unusable
 * transport clears everything, and that rotate-next, decay times, lane sums and names behave as
 * stated.
 */
#include "conductor/LaneModulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using vemla::LaneModulator;
using vemla::LaneSettings;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double tempo = 120.0;              // one sixteenth = 6000 samples at 48 kHz
constexpr int sixteenthSamples = 6000;

// Rate 1 gives one lane step per sixteenth: a 16-step, 4-hit lane hits every 24000 samples, which
// is four sixteenths at 6000 each.
LaneSettings rhythmLane (int steps, int hits, int rotation = 0, int rate = 1)
{
    LaneSettings s;
    s.target = vemla::laneTargetFilter;
    s.steps = steps;
    s.hits = hits;
    s.rotation = rotation;
    s.rate = rate;
    return s;
}

LaneSettings offLane()
{
    LaneSettings s;
    s.target = vemla::laneTargetOff;
    return s;
}

/** Plays the lanes continuously in pieces, the way the block processing does, and
    records every lane's hits (as absolute samples) and its whole envelope. */
struct Player
{
    LaneModulator lanes;
    // Position in beats of the first sample played.
    double start = 0.0;
    double bpm = tempo;
    // Samples rendered so far, which is also the absolute position of the next piece's first
    // sample.
    long played = 0;
    std::vector<long> hits[vemla::laneCount];
    std::vector<float> envelopes[vemla::laneCount];

    Player() { lanes.prepare (sampleRate); }

    void play (long samples, int pieceSize)
    {
        // At 120 bpm and 48 kHz: 2 / 48000 = 1/24000 beats per sample.
        const double beatsPerSample = bpm / 60.0 / sampleRate;

        for (long end = played + samples; played < end;)
        {
            // The last piece is shorter when samples is not a multiple of pieceSize.
            const int n = (int) std::min<long> (pieceSize, end - played);
            ASSERT_LE (n, LaneModulator::maxPieceSamples) << "the lanes render at most this much at once";
            // Each piece's position is computed afresh from start and played rather than added up,
            // so rounding errors do not build up over many pieces.
            lanes.renderBlock (true, start + (double) played * beatsPerSample, bpm, n);
            // Recorded before played advances, because record uses played as the start of the
            // piece.
            record (n);
            played += n;
        }
    }

    void record (int n)
    {
        for (int l = 0; l < vemla::laneCount; ++l)
        {
            const auto& lane = lanes.lane (l);
            // Hit offsets count from the start of the piece, so adding played makes them absolute.
            for (int h = 0; h < lane.hitCount; ++h)
                hits[l].push_back (played + lane.hitOffsets[h]);
            // Only the n samples of this piece are taken from the envelope.
            envelopes[l].insert (envelopes[l].end(), lane.envelope, lane.envelope + n);
        }
    }

    std::vector<long> hitSteps (int lane) const
    {
        std::vector<long> steps;
        // Integer division maps a sample to its sixteenth step; it is exact only at the default
        // 120 bpm, where a step is 6000 samples.
        for (auto h : hits[lane])
            steps.push_back (h / sixteenthSamples);
        return steps;
    }
};

void allOff (LaneModulator& lanes)
{
    // Turns every lane off so that only the lanes a test sets up produce anything.
    for (auto& s : lanes.settings)
        s = offLane();
}
} // namespace

//==============================================================================
struct EuclidCase
{
    int steps, hits, rotation;
    // The expected sixteenth-step index of each hit over two full cycles of steps.
    std::vector<long> hitStepsInTwoCycles;
};

class LaneEuclid : public ::testing::TestWithParam<EuclidCase> {};

TEST_P (LaneEuclid, SpreadsHitsEvenlyAndRotates)
{
    const auto& c = GetParam();
    Player p;
    allOff (p.lanes);
    p.lanes.settings[0] = rhythmLane (c.steps, c.hits, c.rotation);

    // Two cycles of steps sixteenths each, in pieces of 512 samples.
    p.play ((long) sixteenthSamples * c.steps * 2, 512);

    EXPECT_EQ (p.hitSteps (0), c.hitStepsInTwoCycles);
}

// Rotation moves the pattern later by that many steps modulo the length: 8/3 hits 0,3,6, with
// rotation 2 gives 2,5,0. More hits than steps hit every step, zero hits none, and rotation 31
// over 3 steps acts as 1.
INSTANTIATE_TEST_SUITE_P (Cases, LaneEuclid, ::testing::Values (
    EuclidCase { 16, 4, 0, { 0, 4, 8, 12, 16, 20, 24, 28 } },
    EuclidCase { 8, 3, 0, { 0, 3, 6, 8, 11, 14 } },
    EuclidCase { 8, 3, 2, { 0, 2, 5, 8, 10, 13 } },
    EuclidCase { 5, 2, 0, { 0, 3, 5, 8 } },
    EuclidCase { 8, 0, 0, {} },
    EuclidCase { 4, 9, 0, { 0, 1, 2, 3, 4, 5, 6, 7 } },
    EuclidCase { 1, 1, 0, { 0, 1 } },
    EuclidCase { 3, 1, 31, { 1, 4 } }),
    [] (const auto& info)
    {
        const auto& c = info.param;
        return "Steps" + std::to_string (c.steps) + "Hits" + std::to_string (c.hits)
               + "Rotation" + std::to_string (c.rotation);
    });

TEST (LaneModulator, SixteenFourGivesQuarterNoteHitsAtFullLevel)
{
    Player p;
    allOff (p.lanes);
    p.lanes.settings[0] = rhythmLane (16, 4);

    p.play (4 * 24000, 512);

    ASSERT_EQ (p.hits[0], (std::vector<long> { 0, 24000, 48000, 72000 }));
    // A hit sets the envelope to exactly 1 at its own sample, and by the sample before the next
    // hit it has decayed below 1.
    for (auto h : p.hits[0])
        EXPECT_EQ (p.envelopes[0][(size_t) h], 1.0f);
    EXPECT_LT (p.envelopes[0][23999], 1.0f);
}

TEST (LaneModulator, PieceSizeDoesNotChangeHitsOrEnvelopes)
{
    auto run = [] (int pieceSize)
    {
        Player p;
        p.start = -0.3;       // crosses zero, so negative lane steps are played too
        p.bpm = 126.0;        // lane steps fall between samples
        const LaneSettings lanes[] = {
            rhythmLane (16, 5, 3, 1), rhythmLane (7, 3, 0, 4), rhythmLane (9, 4, 1, 8),
            rhythmLane (12, 12, 0, 0), rhythmLane (5, 2, 4, 6), rhythmLane (3, 1, 0, 5),
            rhythmLane (8, 3, 0, 7), rhythmLane (4, 1, 0, 2) };
        for (int l = 0; l < vemla::laneCount; ++l)
        {
            p.lanes.settings[l] = lanes[l];
            // Decays 0.0 to 0.7 across the eight lanes, so the envelope check covers many
            // coefficients.
            p.lanes.settings[l].decay = 0.1f * (float) l;
        }
        // Two rotate-next lanes make the check cover rotation bumps as well as plain hits.
        p.lanes.settings[2].target = vemla::laneTargetRotateNext;
        p.lanes.settings[7].target = vemla::laneTargetRotateNext;
        p.lanes.settings[5].target = vemla::laneTargetOff;
        p.play (96000, pieceSize);
        return p;
    };

    const auto reference = run (512);
    // Pieces of 100 and of 1 sample must reproduce the 512-sample run exactly.
    for (int pieceSize : { 100, 1 })
    {
        const auto other = run (pieceSize);
        for (int l = 0; l < vemla::laneCount; ++l)
        {
            SCOPED_TRACE ("piece size " + std::to_string (pieceSize) + ", lane " + std::to_string (l));
            EXPECT_EQ (other.hits[l], reference.hits[l]);
            // Vector equality compares the floats bit for bit, not within a tolerance.
            EXPECT_TRUE (other.envelopes[l] == reference.envelopes[l]);
        }
    }
    EXPECT_FALSE (reference.hits[0].empty());
}

TEST (LaneModulator, EachEnvelopeFallsSampleBySampleFromItsHits)
{
    // Every lane's envelope is its level multiplied by its coefficient each sample and set
    // to 1 at its hits, for one to eight rhythm lanes among off lanes, in pieces of any size.
    for (int rhythmLanes : { 1, 3, 4, 5, 8 })
    {
        Player p;
        p.bpm = 133.0;
        for (int l = 0; l < vemla::laneCount; ++l)
        {
            // Lanes below rhythmLanes get rhythms of different length, hits, rotation and rate;
            // the rest are off.
            p.lanes.settings[l] = l < rhythmLanes ? rhythmLane (3 + l, 1 + l % 3, l % 2, l) : offLane();
            p.lanes.settings[l].decay = 0.05f * (float) (l + 1);
        }

        float level[vemla::laneCount] {};
        for (int n : { 512, 7, 1, 300, 4, 511, 64, 3, 512, 512, 200 })
        {
            // One piece per call, so the lane state read below belongs to exactly that piece.
            p.play (n, n);
            for (int l = 0; l < rhythmLanes; ++l)
            {
                const auto& lane = p.lanes.lane (l);
                ASSERT_LT (lane.hitCount, LaneModulator::maxHitsPerPiece);
                // Starts from the level the lane had at the end of the previous piece.
                float x = level[l];
                for (int i = 0, h = 0; i < n; ++i)
                {
                    if (h < lane.hitCount && lane.hitOffsets[h] == i)
                    {
                        x = 1.0f;
                        ++h;
                    }
                    ASSERT_EQ (lane.envelope[i], x) << rhythmLanes << " lanes, lane " << l << ", sample " << i;
                    // The decay is applied after the sample is written, so envelope[i] is the
                    // level before that sample's decay.
                    x *= lane.coefficient;
                }
                // The level kept for the next piece is one decay past the piece's last sample.
                ASSERT_EQ (lane.level, x);
                level[l] = x;
            }
        }
        EXPECT_FALSE (p.hits[0].empty());
    }
}

TEST (LaneModulator, StepAtNegativePositionFires)
{
    Player p;
    allOff (p.lanes);
    // Rate 3 gives a step per quarter note, so a start at -1 beat lies exactly on step -1.
    p.lanes.settings[0] = rhythmLane (1, 1, 0, 3); // every quarter note
    p.start = -1.0;

    p.play (512, 512);

    ASSERT_EQ (p.hits[0], (std::vector<long> { 0 }));
    // The step at -1 is played as a hit at offset 0 and not skipped.
    EXPECT_EQ (p.lanes.lane (0).gridIndex, -1);
}

TEST (LaneModulator, StopClearsLevelsAndHits)
{
    Player p;
    allOff (p.lanes);
    p.lanes.settings[0] = rhythmLane (1, 1);
    p.lanes.settings[1] = rhythmLane (1, 1);
    // Decay 1 keeps lane 1 above 0.5 after 1000 samples, so the stop has a clearly non-zero level
    // to clear.
    p.lanes.settings[1].decay = 1.0f;
    p.play (1000, 500);
    ASSERT_GT (p.lanes.lane (1).level, 0.5f);

    // Stopped transport zeroes levels, displayed levels, hits and all 256 envelope samples at once
    // instead of letting them fade.
    p.lanes.renderBlock (false, 0.0, tempo, 256);

    for (int l = 0; l < vemla::laneCount; ++l)
    {
        const auto& lane = p.lanes.lane (l);
        EXPECT_EQ (lane.level, 0.0f);
        EXPECT_EQ (lane.displayLevel, 0.0f);
        EXPECT_EQ (lane.hitCount, 0);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (lane.envelope[i], 0.0f);
    }
}

TEST (LaneModulator, UnusableTransportCountsAsStopped)
{
    // NaN or infinite positions, NaN, zero, negative or infinite tempos and a position of 1e12
    // beats must each be treated like a stopped transport.
    const double cases[][2] = {           // position, bpm
        { std::nan (""), 120.0 }, { INFINITY, 120.0 }, { 0.0, std::nan ("") },
        { 0.0, 0.0 }, { 0.0, -120.0 }, { 0.0, INFINITY }, { 1.0e12, 120.0 } };

    for (const auto& c : cases)
    {
        Player p;
        allOff (p.lanes);
        p.lanes.settings[0] = rhythmLane (1, 1);
        p.play (100, 100);

        p.lanes.renderBlock (true, c[0], c[1], 512);

        EXPECT_EQ (p.lanes.lane (0).hitCount, 0);
        EXPECT_EQ (p.lanes.lane (0).level, 0.0f);
        EXPECT_EQ (p.lanes.lane (0).envelope[511], 0.0f);
    }
}

//==============================================================================
struct RotationCase
{
    int rotator, rotated;
    std::vector<long> rotatedHitSteps;
};

class LaneRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P (LaneRotation, RotateNextShiftsTheFollowingLane)
{
    const auto& c = GetParam();
    Player p;
    allOff (p.lanes);
    // The rotator hits every step; each hit bumps the rotation of the lane it targets.
    p.lanes.settings[c.rotator] = rhythmLane (1, 1);
    p.lanes.settings[c.rotator].target = vemla::laneTargetRotateNext;
    p.lanes.settings[c.rotated] = rhythmLane (4, 1);

    p.play (8L * sixteenthSamples, 500); // every lane step starts a piece

    EXPECT_EQ (p.hitSteps (c.rotated), c.rotatedHitSteps);
    // Eight rotator hits over eight steps give a bump of 8.
    EXPECT_EQ (p.lanes.lane (c.rotated).rotationBump, 8);
}

INSTANTIATE_TEST_SUITE_P (Cases, LaneRotation, ::testing::Values (
    // Lane 0 runs before lane 1, so lane 1 sees each bump within the same piece and
    // its one hit is pushed away from every step.
    RotationCase { 0, 1, {} },
    // Lane 7 runs after lane 0: lane 0 sees the bump from the next piece on, so its
    // one hit per four steps lands on every step.
    RotationCase { 7, 0, { 0, 1, 2, 3, 4, 5, 6, 7 } }),
    [] (const auto& info)
    {
        return "Lane" + std::to_string (info.param.rotator) + "RotatesLane" + std::to_string (info.param.rotated);
    });

TEST (LaneModulator, JumpBeyondToleranceForgetsRotation)
{
    for (double gap : { 0.04, 0.06 })
    {
        Player p;
        allOff (p.lanes);
        p.lanes.settings[0] = rhythmLane (1, 1);
        p.lanes.settings[0].target = vemla::laneTargetRotateNext;
        // Rate 0 is a 1/32 step, 0.125 beats or 3000 samples at 120 bpm, so the 3000 samples
        // played cover one step.
        p.lanes.settings[0].rate = 0;
        p.play (3000, 500);
        const int bump = p.lanes.lane (1).rotationBump;
        ASSERT_GT (bump, 0);

        // Where the next piece would start without a jump (0.125 beats), plus the gap.
        const double next = 3000.0 * tempo / 60.0 / sampleRate + gap;
        p.lanes.renderBlock (true, next, tempo, 1);

        // A jump of 0.04 beats keeps the bump and one of 0.06 clears it, so the tolerance lies
        // between them.
        EXPECT_EQ (p.lanes.lane (1).rotationBump, gap > 0.05 ? 0 : bump) << "gap " << gap;
    }
}

TEST (LaneModulator, StepOnPieceBoundaryFiresOnceAtSampleZeroOfLaterPiece)
{
    Player p;
    allOff (p.lanes);
    p.lanes.settings[0] = rhythmLane (1, 1);

    // 6000 samples is exactly one sixteenth; step 1 falls on the first sample of the next call.
    p.play (6000, 500);                // steps 0..5999 end exactly at the next step
    p.play (1000, 500);

    // The boundary step fires once, in the later piece, and not also at the end of the earlier
    // one.
    EXPECT_EQ (p.hits[0], (std::vector<long> { 0, 6000 }));
}

TEST (LaneModulator, PositionJustPastAStepStillCountsIt)
{
    LaneModulator lanes;
    lanes.prepare (sampleRate);
    allOff (lanes);
    lanes.settings[0] = rhythmLane (1, 1);

    // 0.25 beats is lane step 1; a position a hair beyond it still fires that step at offset 0.
    lanes.renderBlock (true, 0.25 + 1.0e-10, tempo, 512);

    ASSERT_EQ (lanes.lane (0).hitCount, 1);
    EXPECT_EQ (lanes.lane (0).hitOffsets[0], 0);
    EXPECT_EQ (lanes.lane (0).gridIndex, 1);
}

TEST (LaneModulator, DecayGivesSixtyDecibelsInItsTime)
{
    // Decay 0 maps to 15 ms and decay 1 to 1.215 s; 15 ms at 48 kHz is 720 samples.
    const struct { float decay; double seconds; } cases[] = { { 0.0f, 0.015 }, { 1.0f, 1.215 } };

    for (const auto& c : cases)
    {
        LaneModulator lanes;
        lanes.prepare (sampleRate);
        allOff (lanes);
        lanes.settings[0] = rhythmLane (1, 1);
        lanes.settings[0].decay = c.decay;

        lanes.renderBlock (true, 0.0, tempo, 1);

        // 6.9 is about ln 1000, so the level falls by 60 dB over seconds * sampleRate samples.
        EXPECT_FLOAT_EQ (lanes.lane (0).coefficient, (float) std::exp (-6.9 / (c.seconds * sampleRate)));
    }
}

TEST (LaneModulator, OffLaneFadesAndSnapsToZero)
{
    Player p;
    allOff (p.lanes);
    p.lanes.settings[0] = rhythmLane (1, 1);
    p.lanes.settings[0].decay = 1.0f;
    p.play (1, 1);
    const float level = p.lanes.lane (0).level;
    ASSERT_GT (level, 0.99f);

    p.lanes.settings[0] = offLane();
    p.play (10, 10);
    // An off lane produces no hits but keeps fading, from its last level by 0.999 per sample.
    EXPECT_EQ (p.lanes.lane (0).envelope[0], level);
    EXPECT_EQ (p.lanes.lane (0).envelope[1], level * 0.999f);
    EXPECT_EQ (p.lanes.lane (0).hitCount, 0);

    // 0.999 to the 20000th power is about e^-20, and the level ends at exactly zero rather than at
    // that tiny value.
    p.play (20000, 512);
    EXPECT_EQ (p.lanes.lane (0).level, 0.0f);
}

TEST (LaneModulator, PieceLengthIsCutToTheBufferSize)
{
    LaneModulator lanes;
    lanes.prepare (sampleRate);
    // Requests beyond maxPieceSamples are cut to it, and a negative request gives an empty piece.
    lanes.renderBlock (true, 0.0, tempo, 100000);
    EXPECT_EQ (lanes.pieceSamples(), LaneModulator::maxPieceSamples);
    lanes.renderBlock (true, 0.0, tempo, -5);
    EXPECT_EQ (lanes.pieceSamples(), 0);
}

TEST (LaneModulator, LaneSumAddsDepthWeightedEnvelopesOfAddressingLanes)
{
    LaneModulator lanes;
    lanes.prepare (sampleRate);
    allOff (lanes);
    lanes.settings[1] = rhythmLane (1, 1);
    lanes.settings[1].track = 2;
    lanes.settings[1].depth = 0.5f;
    lanes.settings[4] = rhythmLane (1, 1);
    lanes.settings[4].track = vemla::laneAllTracks;
    lanes.settings[4].depth = -0.25f;
    // Lane 1 addresses track 2 at depth 0.5 and lane 4 all tracks at depth -0.25; both hit at
    // sample 0.
    lanes.renderBlock (true, 0.0, tempo, 4);

    float sum[4] = {};
    ASSERT_TRUE (lanes.laneSum (vemla::laneTargetFilter, 2, sum, 4));
    // Track 2 gets both lanes: 0.5 * 1 - 0.25 * 1 = 0.25.
    EXPECT_FLOAT_EQ (sum[0], 0.25f);
    ASSERT_TRUE (lanes.laneSum (vemla::laneTargetFilter, 3, sum, 4));
    EXPECT_FLOAT_EQ (sum[0], -0.25f);
    // No lane targets crush, so laneSum reports that it wrote nothing.
    EXPECT_FALSE (lanes.laneSum (vemla::laneTargetCrush, 2, sum, 4));
}

//==============================================================================
TEST (LaneNames, TargetsAndRatesHaveTheirNames)
{
    const struct { int index; const char* name; } targets[] = {
        { 0, "Av" }, { 1, "Filter" }, { 3, "Eko-kast" }, { 6, "Stutter" }, { 10, "M4" },
        { 11, "Rotera n\xc3\xa4sta" }, { 12, "?" }, { -1, "?" } };
    for (const auto& t : targets)
        EXPECT_STREQ (vemla::laneTargetName (t.index), t.name) << t.index;

    const struct { int index; const char* name; double quarterNotes; } rates[] = {
        { -3, "1/32", 0.125 }, { 0, "1/32", 0.125 }, { 4, "1/16T", 1.0 / 6.0 },
        { 5, "1/8T", 1.0 / 3.0 }, { 7, "5/16", 1.25 }, { 8, "5-del", 0.2 }, { 99, "5-del", 0.2 } };
    for (const auto& r : rates)
    {
        EXPECT_STREQ (vemla::laneRateName (r.index), r.name) << r.index;
        EXPECT_DOUBLE_EQ (vemla::laneRateQuarterNotes (r.index), r.quarterNotes) << r.index;
    }
}
