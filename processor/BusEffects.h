#pragma once

#include "processor/SampleCrush.h"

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
    void clearStatesThatWentNonFinite() noexcept { hold.clearIfNotFinite(); }

private:
    CrushHold hold;
};

/** The skew of the main bus: a fully wet, short modulated delay whose slow and fast
    sine sweeps wobble the pitch of everything but the kick. */
class BusSkew
{
public:
    static constexpr float lineSeconds = 0.05f;
    static constexpr int minimumLineLength = 16;

    /** Sizes both lines for the sample rate and clears them. Not for the audio thread. */
    void prepare (double sampleRate);

    /** Clears the lines and the write index; the sweeps run on. */
    void reset() noexcept;

    /** Skews the bus in place; amount 0..1 sets the sweep depth up to 4.5 ms. Does
        nothing before prepare. */
    void process (float* left, float* right, int numSamples, float amount) noexcept;

    int lineLength() const noexcept { return (int) lineLeft.size(); }

private:
    std::vector<float> lineLeft, lineRight;
    int writeIndex = 0;
    float slowPhase = 0.0f;
    float fastPhase = 0.0f;
    float sampleRate = 44100.0f;
};

} // namespace vemla
