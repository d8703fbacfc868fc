/*
 * Checks that TrackLanes::process, given the lane modulator's output, leaves every track exactly
 * as running that track's own TrackLaneEffects would: filter, then crush, then chop, each only
 * where some lane reaches it. Both paths are prepared at the same rate, read a single rendering of
 * the lanes per piece, and must match bit for bit across three sets of lane settings.
 */
#include "processor/TrackLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vemla;

namespace
{
constexpr float rate = 48000.0f;
constexpr int piece = 512;

// Every lane built here has a decay of 0.2; the rate parameter is a step rate and hides the file's
// sample-rate constant inside this helper.
LaneSettings lane (int target, int track, float depth, int steps, int hits, int rate)
{
    LaneSettings s;
    s.target = target;
    s.track = track;
    s.depth = depth;
    s.steps = steps;
    s.hits = hits;
    s.rate = rate;
    s.decay = 0.2f;
    return s;
}

/** Each track's effects run on their own, from the lanes' sums, in the order filter, crush, chop. */
void applyOneByOne (const LaneModulator& lanes, TrackLaneEffects* effects, std::vector<float>* left, std::vector<float>* right,
                    int start, int n)
{
    float m[LaneModulator::maxPieceSamples];
    for (int t = 0; t < TrackLanes::tracks; ++t)
    {
        float* l = left[t].data() + start;
        float* r = right[t].data() + start;
        // A false return means no lane reaches this target on track t, and the effect is skipped;
        // m is read only after a true return.
        if (lanes.laneSum (laneTargetFilter, t, m, n))
            effects[t].filter (l, r, m, n, rate);
        if (lanes.laneSum (laneTargetCrush, t, m, n))
            effects[t].crush (l, r, m, n);
        if (lanes.laneSum (laneTargetChop, t, m, n))
            TrackLaneEffects::chop (l, r, m, n);
        // Called for each track every piece, even for a track no lane reaches.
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
        // A fresh modulator per setting set, so no lane carries over from the previous set.
        LaneModulator lanes;
        lanes.prepare (rate);
        for (int l = 0; l < (int) settings.size(); ++l)
            lanes.settings[l] = settings[(size_t) l];

        TrackLanes together;
        together.prepare (rate);
        TrackLaneEffects alone[TrackLanes::tracks];
        for (auto& e : alone)
            e.prepare (rate);

        // 12288 samples in all; the kick track goes silent after sample 6144.
        const int total = 24 * piece;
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

        // Two beats a second at 120 BPM: a piece at start s begins s × 2 / 48000 beats in, about
        // 0.0213 for s = 512.
        const double beatsPerSample = 120.0 / 60.0 / rate;
        for (int start = 0; start < total; start += piece)
        {
            // Rendered once per piece, before both paths read it.
            lanes.renderBlock (true, start * beatsPerSample, 120.0, piece);

            float* l[TrackLanes::tracks];
            float* r[TrackLanes::tracks];
            for (int t = 0; t < TrackLanes::tracks; ++t)
            {
                l[t] = left[t].data() + start;
                r[t] = right[t].data() + start;
            }
            together.process (lanes, l, r, piece);
            applyOneByOne (lanes, alone, expectedLeft, expectedRight, start, piece);
        }

        for (int t = 0; t < TrackLanes::tracks; ++t)
        {
            // Each track must match bit for bit on both channels.
            ASSERT_EQ (left[t], expectedLeft[t]) << "track " << t;
            ASSERT_EQ (right[t], expectedRight[t]) << "track " << t;
        }
    }
}
