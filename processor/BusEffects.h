#pragma once

#include "processor/SampleCrush.h"

#include <cstdint>
#include <vector>

namespace vemla
{

/** The crush of the main bus: holds samples for up to 17 samples and quantises them to
    as few as 16 steps per unit as the amount rises to 1. */
class BusCrush
{
public:
    /** Crushes the bus in place; amount 0..1. */
    void process (float* left, float* right, int numSamples, float amount) noexcept;

    void reset() noexcept { hold.clear(); }
    void restartClock() noexcept { hold.restartCount(); }
    void clearStatesThatWentNonFinite() noexcept { hold.clearIfNotFinite(); }

private:
    CrushHold hold;
};

/** The skew of the main bus: a fully wet, short modulated delay whose slow and fast
    sine sweeps wobble the pitch of everything but the kick. The sweeps' phases follow the
    song position (alignClock), like the echo's wow. */
class BusSkew
{
public:
    static constexpr float lineSeconds = 0.05f;
    static constexpr int minimumLineLength = 16;

    /** Sizes both lines for the sample rate and clears them. Not for the audio thread. */
    void prepare (double sampleRate);

    /** Clears the lines and the write index; the sweeps' clock runs on. */
    void reset() noexcept;

    /** Sets the song sample that the next processed sample stands at; both sweeps are read
        from it. Between alignments the clock counts the processed samples. */
    void alignClock (std::int64_t songSample) noexcept { clock = songSample; }

    /** Skews the bus in place; amount 0..1 sets the sweep depth up to 4.5 ms. Does
        nothing before prepare. */
    void process (float* left, float* right, int numSamples, float amount) noexcept;

    int lineLength() const noexcept { return (int) lineLeft.size(); }

private:
    static constexpr int sweepChunk = 64;

    /** Where the lines are read for a run of samples: how many samples behind the write
        index the earlier of the two interpolated ones lies, and the fraction toward the later. */
    struct Taps
    {
        int behind[sweepChunk];
        float fraction[sweepChunk];
    };

    /** The taps of count samples from the song sample firstSample on. */
    void sweepTaps (std::int64_t firstSample, int count, float depth, float base, Taps& taps) const noexcept;

    std::vector<float> lineLeft, lineRight;
    int writeIndex = 0;
    std::int64_t clock = 0;   // the song sample of the next processed sample
    float sampleRate = 44100.0f;
};

} // namespace vemla
