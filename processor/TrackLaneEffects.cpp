#include "processor/TrackLaneEffects.h"

#include <algorithm>
#include <cmath>

namespace vemla
{

namespace
{
constexpr float lowPassOpenHz = 19000.0f;
constexpr float lowPassClosedHz = 350.0f;
constexpr float lowPassQ = 1.8f;
constexpr float highPassOpenHz = 20.0f;
constexpr float highPassRange = 125.0f;      // 20 Hz .. 2500 Hz
constexpr float highPassQ = 1.2f;

constexpr float crushThreshold = 0.01f;
constexpr float crushLongestHold = 24.0f;    // extra samples held at full modulation
constexpr float crushFinestBits = 12.0f;
constexpr float crushBitRange = 9.0f;        // q = 2^12 .. 2^3

float amountOf (float modulation) noexcept { return std::min (std::abs (modulation), 1.0f); }

bool isFinite (const vemla::StateVariableFilter& f) noexcept
{
    return std::isfinite (f.ic1) && std::isfinite (f.ic2);
}

/** The cutoff of the swept filter for a modulation amount 0..1 on either side. */
float sweepCutoff (float amount, bool lowPass) noexcept
{
    return lowPass ? lowPassOpenHz * std::pow (lowPassClosedHz / lowPassOpenHz, amount)
                   : highPassOpenHz * std::pow (highPassRange, amount);
}

bool isSilent (const float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (x[i] != 0.0f)
            return false;
    return true;
}

constexpr float lowPassK = 1.0f / lowPassQ;
constexpr float highPassK = 1.0f / highPassQ;
} // namespace

void TrackLaneEffects::prepare (float sampleRate)
{
    lowPassWarp.resize (sweepTableSteps + 2);
    highPassWarp.resize (sweepTableSteps + 2);

    for (int i = 0; i <= sweepTableSteps; ++i)
    {
        const float amount = (float) i / (float) sweepTableSteps;
        lowPassWarp[(size_t) i] = (float) std::tan ((double) vemla::kPi * std::clamp ((double) sweepCutoff (amount, true), 15.0, 0.45 * sampleRate) / sampleRate);
        highPassWarp[(size_t) i] = (float) std::tan ((double) vemla::kPi * std::clamp ((double) sweepCutoff (amount, false), 15.0, 0.45 * sampleRate) / sampleRate);
    }

    // One spare entry, so the interpolation at exactly 1 reads inside the table.
    lowPassWarp[sweepTableSteps + 1] = lowPassWarp[sweepTableSteps];
    highPassWarp[sweepTableSteps + 1] = highPassWarp[sweepTableSteps];
    tableRate = sampleRate;
}

float TrackLaneEffects::tabledWarp (float amount, bool lowPass) const noexcept
{
    // A NaN modulation reads the table's first entry instead of outside it.
    const float position = (amount >= 0.0f ? std::min (amount, 1.0f) : 0.0f) * (float) sweepTableSteps;
    const int index = (int) position;
    const float frac = position - (float) index;
    const float* table = lowPass ? lowPassWarp.data() : highPassWarp.data();
    return table[index] + (table[index + 1] - table[index]) * frac;
}

void TrackLaneEffects::setSweep (float m, float sampleRate) noexcept
{
    const bool lowPass = m >= 0.0f;

    if (! (sampleRate == tableRate))
    {
        filterLeft.setCoefficients (sweepCutoff (lowPass ? m : -m, lowPass), lowPass ? lowPassQ : highPassQ, sampleRate);
    }
    else
    {
        // The filter's own coefficient formulas, from the tabled prewarped cutoff.
        const float g = tabledWarp (lowPass ? m : -m, lowPass);
        filterLeft.k = lowPass ? lowPassK : highPassK;
        filterLeft.a1 = 1.0f / (1.0f + g * (g + filterLeft.k));
        filterLeft.a2 = g * filterLeft.a1;
        filterLeft.a3 = g * filterLeft.a2;
    }

    filterRight.a1 = filterLeft.a1;
    filterRight.a2 = filterLeft.a2;
    filterRight.a3 = filterLeft.a3;
    filterRight.k = filterLeft.k;
}

void TrackLaneEffects::filter (float* left, float* right, const float* modulation, int numSamples, float sampleRate) noexcept
{
    // A filter at rest with silence coming in stays at rest and gives silence: nothing to do.
    // (The coefficients are set afresh at the start of every call.)
    if (filterLeft.ic1 == 0.0f && filterLeft.ic2 == 0.0f && filterRight.ic1 == 0.0f && filterRight.ic2 == 0.0f
        && isSilent (left, numSamples) && isSilent (right, numSamples))
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const float m = std::clamp (modulation[i], -1.0f, 1.0f);

        if (i % filterUpdateInterval == 0)
            setSweep (m, sampleRate);

        const auto l = filterLeft.tick (left[i]);
        const auto r = filterRight.tick (right[i]);
        left[i] = m >= 0.0f ? l.low : l.high;
        right[i] = m >= 0.0f ? r.low : r.high;
    }
}

void TrackLaneEffects::crush (float* left, float* right, const float* modulation, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float a = amountOf (modulation[i]);
        if (a < crushThreshold)
            continue;

        crushHold.advance (left[i], right[i], crushLongestHold * a + 1.0f);

        const float q = std::exp2 (crushFinestBits - crushBitRange * a);
        const float wet = std::min (2.0f * a, 1.0f);
        left[i] = CrushHold::crushToward (left[i], crushHold.heldLeft, q, wet);
        right[i] = CrushHold::crushToward (right[i], crushHold.heldRight, q, wet);
    }
}

void TrackLaneEffects::chop (float* left, float* right, const float* modulation, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float gain = 1.0f - amountOf (modulation[i]);
        left[i] *= gain;
        right[i] *= gain;
    }
}

void TrackLaneEffects::reset() noexcept
{
    filterLeft.clear();
    filterRight.clear();
    crushHold.clear();
}

void TrackLaneEffects::clearStatesThatWentNonFinite() noexcept
{
    if (! (isFinite (filterLeft) && isFinite (filterRight)))
    {
        filterLeft.clear();
        filterRight.clear();
    }

    crushHold.clearIfNotFinite();
}

} // namespace vemla
