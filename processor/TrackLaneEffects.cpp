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
} // namespace

void TrackLaneEffects::filter (float* left, float* right, const float* modulation, int numSamples, float sampleRate) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float m = std::clamp (modulation[i], -1.0f, 1.0f);

        if (i % filterUpdateInterval == 0)
        {
            if (m >= 0.0f)
                filterLeft.setCoefficients (lowPassOpenHz * std::pow (lowPassClosedHz / lowPassOpenHz, m), lowPassQ, sampleRate);
            else
                filterLeft.setCoefficients (highPassOpenHz * std::pow (highPassRange, -m), highPassQ, sampleRate);

            filterRight.a1 = filterLeft.a1;
            filterRight.a2 = filterLeft.a2;
            filterRight.a3 = filterLeft.a3;
            filterRight.k = filterLeft.k;
        }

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
