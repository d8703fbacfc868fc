/*
 * Checks TrackLaneEffects several ways: a prepared filter against an unprepared one over a
 * modulation sweep, the crush's rounding against std::round, the batched filterTracks against each
 * track's own filter, chop against the gain formula it is expected to apply, and
 * TrackLanes::process against running each track's effects one at a time. Each comparison feeds
 * both sides identical input in the same piece order, so any state the effects carry between calls
 * advances the same way on both. Only the tabled filter is allowed a tolerance (1e-5); the other
 * comparisons demand bit-exact equality.
 */
#include "processor/TrackLaneEffects.h"
#include "processor/TrackLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vemla;

TEST (TrackLaneEffects, TheTabledSweepSoundsLikeTheFullOneWithinRounding)
{
    // A prepared filter takes its cutoffs from a table; the unprepared one computes each in
    // full. A sweep over the whole range in both directions must sound the same within 1e-5
    // of full scale (the worst seen is 4e-6: the rounding of float and double tangents).
    for (float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        // 8192 samples go through in sixteen pieces of 512, so both filters carry their state
        // across piece boundaries.
        const int n = 8192;
        std::vector<float> left (n), right (n), modulation (n);
        for (int i = 0; i < n; ++i)
        {
            // A slow sine plus a faster one at 0.3 of its level gives the filter both low and high
            // content to shape.
            left[(size_t) i] = std::sin (0.05f * (float) i) + 0.3f * std::sin (0.9f * (float) i);
            right[(size_t) i] = std::cos (0.021f * (float) i);
            // One full sine cycle over n, scaled by 1.1, so the modulation passes both ends of the
            // ±1 range and comes back, peaking at 1.1 near i = 2048 and -1.1 near i = 6144.
            modulation[(size_t) i] = std::sin (6.2831853f * (float) i / (float) n) * 1.1f;
        }

        // The copies go through the unprepared filter; the originals are overwritten in place by
        // the prepared one.
        auto fullLeft = left, fullRight = right;
        TrackLaneEffects tabled, full;
        tabled.prepare (rate);

        for (int start = 0; start < n; start += 512)
        {
            // Both filters read the same modulation slice, and each works in place on its own left
            // and right buffers.
            tabled.filter (left.data() + start, right.data() + start, modulation.data() + start, 512, rate);
            full.filter (fullLeft.data() + start, fullRight.data() + start, modulation.data() + start, 512, rate);
        }

        double worst = 0.0;
        for (int i = 0; i < n; ++i)
        {
            // The measure is the worst absolute difference over both channels, not an average, so
            // one bad sample fails the rate.
            worst = std::max (worst, (double) std::abs (left[(size_t) i] - fullLeft[(size_t) i]));
            worst = std::max (worst, (double) std::abs (right[(size_t) i] - fullRight[(size_t) i]));
        }
        // The rate is streamed into the failure message to show which sample rate broke.
        EXPECT_LT (worst, 1.0e-5) << rate;
    }
}

TEST (TrackLaneEffects, ANaNModulationNeverReadsOutsideTheTable)
{
    // Every modulation sample is NaN; the test states no expectation beyond finishing, and then
    // clears any state the NaN left non-finite.
    TrackLaneEffects effects;
    effects.prepare (48000.0f);
    std::vector<float> left (64, 0.5f), right (64, 0.5f), modulation (64, std::nanf (""));
    effects.filter (left.data(), right.data(), modulation.data(), 64, 48000.0f);
    effects.clearStatesThatWentNonFinite();
    SUCCEED();
}

TEST (TrackLaneEffects, TheCrushRoundsExactlyAsTheLibraryDoes)
{
    // Halves, their neighbours, large and tiny values of both signs.
    std::vector<float> values = { 0.5f, -0.5f, 1.5f, -2.5f, 0.49999997f, -0.49999997f, 2.5000002f,
                                  8388607.5f, -8388607.5f, 8388608.0f, 1.0e9f, -1.0e-30f, 0.0f };
    // A ramp of 200001 values from -1370 to 1370 in steps of 0.0137 covers many fractional parts,
    // with i = 0 giving exactly 0.
    for (int i = -100000; i <= 100000; ++i)
        values.push_back ((float) i * 0.0137f);

    for (float v : values)
    {
        // std::round takes halves away from zero, e.g. 2.5 to 3 and -2.5 to -3, and roundHalfAway
        // must give the same for every value.
        const float expected = std::round (v);
        const float got = vemla::CrushHold::roundHalfAway (v);
        EXPECT_TRUE (got == expected) << v;   // == counts -0 and 0 as equal, as every use does
    }

    // NaN must stay NaN; it is checked apart because == is false for NaN.
    EXPECT_TRUE (std::isnan (vemla::CrushHold::roundHalfAway (std::nanf (""))));
}

namespace
{
constexpr float rate = 48000.0f;

/** A track's stereo buffers and the modulation of its filter. */
struct TrackSignal
{
    std::vector<float> left, right, modulation;
};

// Builds one track's test signal; silent zeroes both channels but keeps the modulation, so a
// silent track's filter is still modulated.
TrackSignal trackSignal (int track, int n, bool silent)
{
    TrackSignal s { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };
    for (int i = 0; i < n; ++i)
    {
        const float x = (float) i;
        // Scaling by track + 1 gives each track its own frequency, so output landing on the wrong
        // track shows in the comparison.
        s.left[(size_t) i] = silent ? 0.0f : std::sin (0.03f * x * (float) (track + 1)) + 0.2f * std::sin (1.7f * x);
        s.right[(size_t) i] = silent ? 0.0f : std::cos (0.011f * x + (float) track);
        // Both signs, beyond the ends, decaying like a lane envelope.
        s.modulation[(size_t) i] = 1.3f * std::sin (0.004f * x + (float) track) * std::exp (-0.0005f * (float) (i % 700));
    }
    return s;
}
} // namespace

TEST (TrackLaneEffects, FilteringTracksSideBySideGivesEachTracksOwnFilterExactly)
{
    // Track counts that fill the vectors and ones that leave a half over, silent tracks among
    // them, and piece lengths off the four- and sixteen-sample grids.
    const struct { int tracks; int silentTrack; bool prepared; } cases[] = {
        { 1, -1, true }, { 2, -1, true }, { 3, 1, true }, { 5, -1, true },
        { 6, 4, true }, { 7, 0, true }, { 13, 6, true }, { 4, -1, false } };

    for (const auto& c : cases)
    {
        // together goes through filterTracks in one call per piece, while alone runs filter on
        // each track by itself.
        std::vector<TrackLaneEffects> together ((size_t) c.tracks), alone ((size_t) c.tracks);
        std::vector<TrackSignal> signal, expected;
        for (int t = 0; t < c.tracks; ++t)
        {
            // The last case leaves both sets unprepared, so the untabled path is batched as well.
            if (c.prepared)
            {
                together[(size_t) t].prepare (rate);
                alone[(size_t) t].prepare (rate);
            }
            signal.push_back (trackSignal (t, 4096, t == c.silentTrack));
        }
        // expected starts as a copy of the input and is filtered in place by the alone effects.
        expected = signal;

        int start = 0;
        // These nine lengths sum to 1694, so only the first 1694 of the 4096 samples are filtered;
        // the rest must stay equal to the untouched copies.
        for (int n : { 512, 37, 3, 512, 16, 1, 100, 511, 2 })
        {
            // filterTracks takes parallel arrays of pointers, one entry per track, all offset to
            // the same start.
            std::vector<TrackLaneEffects*> effects;
            std::vector<float*> left, right;
            std::vector<const float*> modulation;
            for (int t = 0; t < c.tracks; ++t)
            {
                effects.push_back (&together[(size_t) t]);
                left.push_back (signal[(size_t) t].left.data() + start);
                right.push_back (signal[(size_t) t].right.data() + start);
                modulation.push_back (signal[(size_t) t].modulation.data() + start);

                auto& e = expected[(size_t) t];
                alone[(size_t) t].filter (e.left.data() + start, e.right.data() + start, e.modulation.data() + start, n, rate);
            }
            // One call filters every track over n samples; the alone filters ran just above on the
            // same slices.
            TrackLaneEffects::filterTracks (effects.data(), left.data(), right.data(), modulation.data(), c.tracks, n, rate);
            start += n;
        }

        for (int t = 0; t < c.tracks; ++t)
        {
            // ASSERT_EQ on whole vectors demands bit-exact equality and stops at the first track
            // that differs.
            ASSERT_EQ (signal[(size_t) t].left, expected[(size_t) t].left) << c.tracks << " tracks, track " << t;
            ASSERT_EQ (signal[(size_t) t].right, expected[(size_t) t].right) << c.tracks << " tracks, track " << t;
        }
    }
}

TEST (TrackLaneEffects, ChopScalesEverySampleByOneMinusItsAmountExactly)
{
    // Odd lengths leave samples after the last group of four; NaN, infinite and out-of-range
    // modulation among them.
    for (int n : { 1, 4, 7, 515 })
    {
        std::vector<float> left ((size_t) n), right ((size_t) n), modulation ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = std::sin (0.37f * (float) i);
            right[(size_t) i] = -std::cos (0.11f * (float) i);
            // Every ninth sample from index 4 is NaN and every thirteenth from index 6 is
            // -infinity; the rest swing to ±1.4, past the clamp.
            modulation[(size_t) i] = i % 9 == 4 ? std::nanf ("") : (i % 13 == 6 ? -INFINITY : 1.4f * std::sin (0.05f * (float) i));
        }
        const auto inLeft = left, inRight = right;

        // chop is static and needs no preparation; it works in place.
        TrackLaneEffects::chop (left.data(), right.data(), modulation.data(), n);

        for (int i = 0; i < n; ++i)
        {
            // The expected gain clamps |m| to 1: m = 0.3 gives 0.7, while m = -1.4 or -infinity
            // gives 0. For NaN, std::min returns its first argument, so the gain and the sample
            // come out NaN.
            const float gain = 1.0f - std::min (std::abs (modulation[(size_t) i]), 1.0f);
            const float l = inLeft[(size_t) i] * gain, r = inRight[(size_t) i] * gain;
            // NaN never equals itself, so an expected NaN is matched by checking that both sides
            // are NaN.
            ASSERT_TRUE (left[(size_t) i] == l || (std::isnan (l) && std::isnan (left[(size_t) i]))) << n << ", " << i;
            ASSERT_TRUE (right[(size_t) i] == r || (std::isnan (r) && std::isnan (right[(size_t) i]))) << n << ", " << i;
        }
    }
}

namespace
{
constexpr int lanePiece = 512;

// Every lane built here gets a decay of 0.2.
LaneSettings lane (int target, int track, float depth, int steps, int hits, int stepRate)
{
    LaneSettings s;
    s.target = target;
    s.track = track;
    s.depth = depth;
    s.steps = steps;
    s.hits = hits;
    s.rate = stepRate;
    s.decay = 0.2f;
    return s;
}

/** Each track's effects run on their own, from the lanes' sums, in the order filter, crush, chop. */
void applyOneByOne (const LaneModulator& lanes, TrackLaneEffects* effects, std::vector<float>* left, std::vector<float>* right,
                    int start, int n)
{
    // m holds maxPieceSamples values, so n must not exceed that.
    float m[LaneModulator::maxPieceSamples];
    for (int t = 0; t < TrackLanes::tracks; ++t)
    {
        float* l = left[t].data() + start;
        float* r = right[t].data() + start;
        // laneSum reports whether any lane reaches this target on track t, filling m with the
        // summed modulation; when none does, that effect is skipped.
        if (lanes.laneSum (laneTargetFilter, t, m, n))
            effects[t].filter (l, r, m, n, rate);
        if (lanes.laneSum (laneTargetCrush, t, m, n))
            effects[t].crush (l, r, m, n);
        if (lanes.laneSum (laneTargetChop, t, m, n))
            TrackLaneEffects::chop (l, r, m, n);
        // Called for every track each piece, even for a track no lane reached.
        effects[t].clearStatesThatWentNonFinite();
    }
}
} // namespace

TEST (TrackLanes, EveryTrackSoundsAsItsOwnEffectsWouldMakeIt)
{
    // Lanes on one track and on all, of both signs, and tracks no lane reaches.
    const std::vector<LaneSettings> settingSets[] = {
        { lane (laneTargetFilter, 2, -0.8f, 8, 3, 1), lane (laneTargetFilter, laneAllTracks, 0.6f, 16, 5, 2),
          lane (laneTargetCrush, 4, 0.9f, 7, 3, 1), lane (laneTargetCrush, laneAllTracks, -0.5f, 5, 2, 3),
          lane (laneTargetChop, 1, 0.7f, 9, 4, 0), lane (laneTargetFilter, 5, 1.0f, 11, 4, 4) },
        { lane (laneTargetFilter, laneAllTracks, 1.0f, 4, 4, 0), lane (laneTargetChop, laneAllTracks, 1.0f, 4, 4, 0) },
        { lane (laneTargetFilter, 3, 0.5f, 16, 5, 1) },
    };

    for (const auto& settings : settingSets)
    {
        // Each setting set starts from a fresh modulator, so lanes from one set never carry into
        // the next.
        LaneModulator lanes;
        lanes.prepare (rate);
        // Only the first settings.size() lanes are set; the rest keep what a fresh LaneModulator
        // holds.
        for (int l = 0; l < (int) settings.size(); ++l)
            lanes.settings[l] = settings[(size_t) l];

        TrackLanes together;
        together.prepare (rate);
        // One TrackLaneEffects per track, prepared at the same rate as together.
        TrackLaneEffects alone[TrackLanes::tracks];
        for (auto& e : alone)
            e.prepare (rate);

        // 24 pieces of 512 make 12288 samples, and the kick track is silent after sample 6144.
        const int total = 24 * lanePiece;
        std::vector<float> left[TrackLanes::tracks], right[TrackLanes::tracks];
        for (int t = 0; t < TrackLanes::tracks; ++t)
        {
            left[t].resize ((size_t) total);
            right[t].resize ((size_t) total);
            for (int i = 0; i < total; ++i)
            {
                // The kick track falls silent halfway, so its filter comes to rest.
                const bool silent = t == 0 && i > total / 2;
                left[t][(size_t) i] = silent ? 0.0f : 0.5f * std::sin (0.02f * (float) i * (float) (t + 1));
                right[t][(size_t) i] = silent ? 0.0f : 0.5f * std::cos (0.013f * (float) i + (float) t);
            }
        }
        std::vector<float> expectedLeft[TrackLanes::tracks], expectedRight[TrackLanes::tracks];
        for (int t = 0; t < TrackLanes::tracks; ++t)
        {
            expectedLeft[t] = left[t];
            expectedRight[t] = right[t];
        }

        // At 120 BPM two beats pass each second, so one sample is 2/48000 beats; piece 1 starts
        // 512 times that in, about 0.0213 beats.
        const double beatsPerSample = 120.0 / 60.0 / rate;
        for (int start = 0; start < total; start += lanePiece)
        {
            // The lanes are rendered once per piece, before either path reads laneSum, so both see
            // the same modulation.
            lanes.renderBlock (true, start * beatsPerSample, 120.0, lanePiece);

            float* l[TrackLanes::tracks];
            float* r[TrackLanes::tracks];
            for (int t = 0; t < TrackLanes::tracks; ++t)
            {
                l[t] = left[t].data() + start;
                r[t] = right[t].data() + start;
            }
            // process takes arrays of per-track pointers into this piece and works in place.
            together.process (lanes, l, r, lanePiece);
            applyOneByOne (lanes, alone, expectedLeft, expectedRight, start, lanePiece);
        }

        for (int t = 0; t < TrackLanes::tracks; ++t)
        {
            ASSERT_EQ (left[t], expectedLeft[t]) << "track " << t;
            ASSERT_EQ (right[t], expectedRight[t]) << "track " << t;
        }
    }
}
