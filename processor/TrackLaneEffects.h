#pragma once

#include "processor/SampleCrush.h"
#include "voices/Dsp.h"

#include <vector>

namespace vemla
{

/** The three lane-driven effects on one track's stereo buffers: a sweeping low-pass or
    high-pass "Filter", a sample-and-bit crusher "Kross" and a chopping gain "Hacka".

    Each takes the track's lane modulation per sample (the sum of envelope × depth of the
    lanes aimed at the track) and works in place; the voice bank keeps one per track.
*/
class TrackLaneEffects
{
public:
    /** Samples between two coefficient updates of the swept filter. */
    static constexpr int filterUpdateInterval = 16;

    /** Prepares the swept filter's cutoff table for a sample rate (not on the audio thread).
        Without it, or at another rate, the filter computes every cutoff in full. */
    void prepare (float sampleRate);

    /** Modulation 0 is a 19 kHz low-pass, 1 a 350 Hz low-pass; -1 is a 2.5 kHz high-pass. */
    void filter (float* left, float* right, const float* modulation, int numSamples, float sampleRate) noexcept;

    /** filter() of several tracks over the same piece: effects[i] filters left[i] and right[i]
        by modulation[i]. Each track comes out exactly as from its own filter(); the tracks'
        filters only step side by side, so their chains of dependent operations overlap. */
    static void filterTracks (TrackLaneEffects* const* effects, float* const* left, float* const* right,
                              const float* const* modulation, int count, int numSamples, float sampleRate) noexcept;

    /** Holds samples longer and quantises them coarser as |modulation| grows. */
    void crush (float* left, float* right, const float* modulation, int numSamples) noexcept;

    /** Scales both channels by 1 - |modulation| (held to 0..1). */
    static void chop (float* left, float* right, const float* modulation, int numSamples) noexcept;

    /** Clears the filter and crush states. */
    void reset() noexcept;

    /** Starts the crusher's hold count over (when playback starts or jumps). */
    void restartClock() noexcept { crushHold.restartCount(); }

    /** Clears any state a NaN or infinite sample has reached, so it cannot stay for good. */
    void clearStatesThatWentNonFinite() noexcept;

    const vemla::StateVariableFilter& leftFilter() const noexcept { return filterLeft; }

    /** Modulation steps of the cutoff table on each side of 0; between them it interpolates
        linearly, close to the full value's own rounding. */
    static constexpr int sweepTableSteps = 4096;

private:
    bool isAtRestWithSilenceComing (const float* left, const float* right, int numSamples) const noexcept;
    void setSweep (float modulation, float sampleRate) noexcept;
    float tabledWarp (float amount, bool lowPass) const noexcept;

    vemla::StateVariableFilter filterLeft, filterRight;
    float tableRate = 0.0f;
    std::vector<float> lowPassWarp, highPassWarp;
    CrushHold crushHold;
};

} // namespace vemla
