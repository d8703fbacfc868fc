#pragma once

#include "conductor/LaneModulator.h"
#include "conductor/PatternRecords.h"
#include "processor/TrackLaneEffects.h"

namespace vemla
{

/** The lane effects of every track: for each track the sums of the lanes aimed at its
    filter, crush and chop, and the effects they drive, in that order.

    Tracks addressed by the same lanes share one sum, and the tracks' filters run side
    by side; each track still sounds exactly as if its effects ran on their own.
*/
class TrackLanes
{
public:
    static constexpr int tracks = vemla::trackCount;

    /** Prepares the filters' cutoff tables for the sample rate (not on the audio thread). */
    void prepare (float sampleRate);

    /** Clears every track's filter and crush states. */
    void reset() noexcept;

    /** Runs the lane effects on each track's buffers in place, from the lanes' current
        piece; numSamples is cut to the lanes' largest piece. */
    void process (const LaneModulator& lanes, float* const* left, float* const* right, int numSamples) noexcept;

private:
    /** Writes (or finds) each track's sum of the lanes aimed at the target; a track that no
        lane addresses gets null. */
    void sumLanes (const LaneModulator& lanes, int target, int numSamples) noexcept;

    TrackLaneEffects effects[tracks];
    float sampleRate = 44100.0f;
    float sums[tracks][LaneModulator::maxPieceSamples] {};
    const float* sumOf[tracks] {};
};

} // namespace vemla
