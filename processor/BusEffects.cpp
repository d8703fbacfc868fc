#include "processor/BusEffects.h"

#include "voices/Dsp.h"

#include <algorithm>
#include <cmath>

namespace vemla
{

namespace
{
constexpr float crushLongestHold = 16.0f;    // extra samples held at full amount
constexpr float crushFinestBits = 14.0f;
constexpr float crushBitRange = 10.0f;       // q = 2^14 .. 2^4
constexpr float crushWetSlope = 1.6f;        // fully wet from 0.625

constexpr float skewSlowHz = 0.55f;
constexpr float skewFastHz = 5.3f;
constexpr float skewFastShare = 0.2f;
constexpr float skewSlowShare = 0.8f;
constexpr float skewDepthSeconds = 0.0045f;
constexpr float skewBaseSeconds = 0.0015f;
constexpr int skewSpareSamples = 8;

float clampAmount (float amount) noexcept
{
    return std::isfinite (amount) ? std::clamp (amount, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void BusCrush::process (float* left, float* right, int numSamples, float amount) noexcept
{
    const float c = clampAmount (amount);
    const float holdLength = crushLongestHold * c * c + 1.0f;
    const float q = std::exp2 (crushFinestBits - crushBitRange * c);
    const float wet = std::min (crushWetSlope * c, 1.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        hold.advance (left[i], right[i], holdLength);
        left[i] = CrushHold::crushToward (left[i], hold.heldLeft, q, wet);
        right[i] = CrushHold::crushToward (right[i], hold.heldRight, q, wet);
    }
}

void BusSkew::prepare (double newSampleRate)
{
    sampleRate = (float) newSampleRate;
    const auto length = (std::size_t) (lineSeconds * newSampleRate) + skewSpareSamples;
    lineLeft.assign (length, 0.0f);
    lineRight.assign (length, 0.0f);
    writeIndex = 0;
}

void BusSkew::reset() noexcept
{
    std::fill (lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill (lineRight.begin(), lineRight.end(), 0.0f);
    writeIndex = 0;
}

void BusSkew::process (float* left, float* right, int numSamples, float amount) noexcept
{
    const int length = lineLength();
    if (length < minimumLineLength)
        return;

    const float depth = clampAmount (amount) * skewDepthSeconds * sampleRate;
    const float base = skewBaseSeconds * sampleRate + depth;
    const double slowCyclesPerSample = (double) skewSlowHz / (double) sampleRate;
    const double fastCyclesPerSample = (double) skewFastHz / (double) sampleRate;
    float written = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const float slowPhase = vemla::phaseAtSample (clock + i, slowCyclesPerSample);
        const float fastPhase = vemla::phaseAtSample (clock + i, fastCyclesPerSample);

        lineLeft[(std::size_t) writeIndex] = left[i];
        lineRight[(std::size_t) writeIndex] = right[i];
        written += left[i] + right[i];

        const float sweep = skewFastShare * vemla::sineOfPhase (fastPhase)
                          + skewSlowShare * vemla::sineOfPhase (slowPhase);
        const auto tap = vemla::tapBehind (writeIndex, (double) (sweep * depth + base), length);
        const auto index = (std::size_t) tap.index;
        const auto next = tap.index + 1 < length ? index + 1 : 0;

        left[i] = lineLeft[index] + (lineLeft[next] - lineLeft[index]) * tap.fraction;
        right[i] = lineRight[index] + (lineRight[next] - lineRight[index]) * tap.fraction;

        if (++writeIndex >= length)
            writeIndex = 0;
    }

    clock += numSamples;

    // A NaN or infinity written into the lines would sound for a whole line length.
    if (! std::isfinite (written))
        reset();
}

} // namespace vemla
