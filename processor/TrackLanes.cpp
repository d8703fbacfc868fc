/*
 * Runs each track's lane effects in a fixed order: filter, then crush, then chop, each driven by a
 * per-track modulation sum that sumLanes rebuilds for that stage's target. A sumOf entry points
 * either into that track's own sums row or at an earlier track's sum, so it holds only until the
 * next sumLanes call. After all three stages, every track's effect clears any state that went
 * non-finite.
 */
#include "processor/TrackLanes.h"

#include <algorithm>

namespace vemla
{

void TrackLanes::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto& e : effects)
        e.prepare (sampleRate);
}

void TrackLanes::reset() noexcept
{
    for (auto& e : effects)
        e.reset();
}

void TrackLanes::sumLanes (const LaneModulator& lanes, int target, int n) noexcept
{
    // Bit l of addressing[t] is set when lane l addresses track t for this target.
    unsigned addressing[tracks] {};

    for (int t = 0; t < tracks; ++t)
    {
        for (int l = 0; l < laneCount; ++l)
            if (LaneModulator::addresses (lanes.settings[l], target, t))
                addressing[t] |= 1u << l;

        // Starting at null lets the search below test for "not found yet" and leaves unaddressed
        // tracks null.
        sumOf[t] = nullptr;
        if (addressing[t] == 0)
            continue;

        // The same lanes give the same sum: lanes aimed at every track are summed once.
        for (int earlier = 0; earlier < t && sumOf[t] == nullptr; ++earlier)
            if (addressing[earlier] == addressing[t])
                sumOf[t] = sumOf[earlier];

        // For example, if tracks 0 and 2 are both addressed only by lanes 1 and 3, they get the
        // same mask and track 2 reuses sums[0]. If laneSum returns false, the track stays null and
        // its effect is skipped.
        if (sumOf[t] == nullptr && lanes.laneSum (target, t, sums[t], n))
            sumOf[t] = sums[t];
    }
}

void TrackLanes::process (const LaneModulator& lanes, float* const* left, float* const* right, int numSamples) noexcept
{
    // The clamp keeps n within the sums rows, which hold maxPieceSamples values.
    const int n = std::clamp (numSamples, 0, LaneModulator::maxPieceSamples);

    sumLanes (lanes, laneTargetFilter, n);
    {
        // Only tracks with a sum are packed into these arrays, so filterTracks sees count dense
        // entries.
        TrackLaneEffects* filtered[tracks];
        float* filteredLeft[tracks];
        float* filteredRight[tracks];
        const float* modulation[tracks];
        int count = 0;

        for (int t = 0; t < tracks; ++t)
        {
            if (sumOf[t] == nullptr)
                continue;

            filtered[count] = &effects[t];
            filteredLeft[count] = left[t];
            filteredRight[count] = right[t];
            modulation[count++] = sumOf[t];
        }

        TrackLaneEffects::filterTracks (filtered, filteredLeft, filteredRight, modulation, count, n, sampleRate);
    }

    sumLanes (lanes, laneTargetCrush, n);
    for (int t = 0; t < tracks; ++t)
        if (sumOf[t] != nullptr)
            effects[t].crush (left[t], right[t], sumOf[t], n);

    sumLanes (lanes, laneTargetChop, n);
    for (int t = 0; t < tracks; ++t)
        if (sumOf[t] != nullptr)
            TrackLaneEffects::chop (left[t], right[t], sumOf[t], n);

    for (auto& e : effects)
        e.clearStatesThatWentNonFinite();
}

} // namespace vemla
