/*
 * Three per-track effects driven by a per-sample modulation signal: a stereo swept filter
 * (low-pass for modulation at or above zero, high-pass below), a sample-and-hold bit crusher and a
 * gain chop. The filter's prewarped cutoff comes from a table built by prepare for one sample rate
 * and is refreshed every filterUpdateInterval samples. filterTracks runs many tracks together,
 * packing two stereo tracks into each four-lane SSE vector, and afterwards writes the coefficients
 * and integrator states back into each track's own filters. Without SSE2 each track is filtered
 * sample by sample with the same update points.
 */
#include "processor/TrackLaneEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vemla
{

namespace
{
constexpr float lowPassOpenHz = 19000.0f;
constexpr float lowPassClosedHz = 350.0f;
constexpr float lowPassQ = 1.8f;
constexpr float highPassOpenHz = 20.0f;
// The high-pass cutoff is 20 Hz times this range raised to the amount, so amount 1 reaches 2500
// Hz.
constexpr float highPassRange = 125.0f;      // 20 Hz .. 2500 Hz
constexpr float highPassQ = 1.2f;

constexpr float crushThreshold = 0.01f;
// The hold length is 24 * amount + 1 samples: 1 at no modulation, 25 at full.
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
    // Both sweeps are exponential in the amount: 0.5 puts the low-pass near 2579 Hz (19000 times
    // the square root of 350/19000) and the high-pass near 224 Hz (20 times the square root of
    // 125).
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

// Bit-exact equality, so a cached coefficient set is reused only for the very same modulation
// value, including the same NaN pattern and the same signed zero.
std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

// The damping term of the coefficient formulas, the reciprocal of Q.
constexpr float lowPassK = 1.0f / lowPassQ;
constexpr float highPassK = 1.0f / highPassQ;
} // namespace

void TrackLaneEffects::prepare (float sampleRate)
{
    // Entries for amounts 0..1 in sweepTableSteps steps, plus one spare.
    lowPassWarp.resize (sweepTableSteps + 2);
    highPassWarp.resize (sweepTableSteps + 2);

    for (int i = 0; i <= sweepTableSteps; ++i)
    {
        const float amount = (float) i / (float) sweepTableSteps;
        // tan(pi * fc / fs) is the prewarped cutoff; the clamp to 15 Hz .. 0.45 fs keeps it finite
        // below Nyquist, so at 32 kHz the open low-pass of 19000 Hz is held at 14400 Hz.
        lowPassWarp[(size_t) i] = (float) std::tan ((double) vemla::kPi * std::clamp ((double) sweepCutoff (amount, true), 15.0, 0.45 * sampleRate) / sampleRate);
        highPassWarp[(size_t) i] = (float) std::tan ((double) vemla::kPi * std::clamp ((double) sweepCutoff (amount, false), 15.0, 0.45 * sampleRate) / sampleRate);
    }

    // One spare entry, so the interpolation at exactly 1 reads inside the table.
    lowPassWarp[sweepTableSteps + 1] = lowPassWarp[sweepTableSteps];
    highPassWarp[sweepTableSteps + 1] = highPassWarp[sweepTableSteps];
    // setSweep uses the table only while the rate asked for equals this one.
    tableRate = sampleRate;
}

inline float TrackLaneEffects::tabledWarp (float amount, bool lowPass) const noexcept
{
    // A NaN modulation reads the table's first entry instead of outside it.
    const float position = (amount >= 0.0f ? std::min (amount, 1.0f) : 0.0f) * (float) sweepTableSteps;
    const int index = (int) position;
    const float frac = position - (float) index;
    const float* table = lowPass ? lowPassWarp.data() : highPassWarp.data();
    // Linear interpolation: at amount 1 the index is sweepTableSteps and frac 0, reading the spare
    // entry only with weight zero.
    return table[index] + (table[index + 1] - table[index]) * frac;
}

inline void TrackLaneEffects::setSweep (float m, float sampleRate) noexcept
{
    // Modulation 0 counts as low-pass at amount 0, the fully open 19000 Hz.
    const bool lowPass = m >= 0.0f;

    // Written as a negated equality so any rate the table was not built for, NaN included, takes
    // the direct path.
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

    // Only the left filter is computed; the right one copies it so both channels sweep alike.
    filterRight.a1 = filterLeft.a1;
    filterRight.a2 = filterLeft.a2;
    filterRight.a3 = filterLeft.a3;
    filterRight.k = filterLeft.k;
}

bool TrackLaneEffects::isAtRestWithSilenceComing (const float* left, const float* right, int n) const noexcept
{
    // Exactly zero integrators fed exact silence give exact zeros, so skipping such a filter
    // changes no output.
    return filterLeft.ic1 == 0.0f && filterLeft.ic2 == 0.0f && filterRight.ic1 == 0.0f && filterRight.ic2 == 0.0f
           && isSilent (left, n) && isSilent (right, n);
}

void TrackLaneEffects::filter (float* left, float* right, const float* modulation, int numSamples, float sampleRate) noexcept
{
    // One track through the same batched path as many.
    TrackLaneEffects* self = this;
    filterTracks (&self, &left, &right, &modulation, 1, numSamples, sampleRate);
}

#if VEMLA_HAS_SSE2
namespace
{
/** The coefficients of one track's swept filter, as setSweep leaves them. */
struct SweepCoefficients
{
    float a1, a2, a3, k;
};

/** Two tracks' swept filters in the four lanes of a vector: left and right of the first
    track, then of the second. A pair with one track holds it twice; both halves then
    compute and write the same values. */
struct FilterPair
{
    // Lanes in the order left and right of the first track, then left and right of the second.
    float* channel[4];
    const float* modulation[2];
    const SweepCoefficients* coefficients[2];
    // Copies of the four filters' integrator states, read at the start and written back at the end
    // of filterPairs.
    float ic1[4], ic2[4];
};

/** The low-pass output where the lane's modulation is at or above zero, the high-pass one elsewhere. */
inline __m128 sweptOfFour (__m128 x, __m128 k, __m128 band, __m128 low, __m128 lowPass) noexcept
{
    return selectFour (lowPass, low, highOfFourFilters (x, k, band, low));
}

/** Runs the pairs over n samples; updateCoefficients (start) sets every track's
    coefficients for the samples from start on, at each multiple of the update interval. */
template <int Pairs, typename UpdateCoefficients>
void filterPairs (FilterPair* pairs, int n, UpdateCoefficients&& updateCoefficients) noexcept
{
    // States stay in registers for the whole block; coefficients are reloaded at each update.
    __m128 ic1[Pairs], ic2[Pairs], a1[Pairs], a2[Pairs], a3[Pairs], k[Pairs];

    for (int p = 0; p < Pairs; ++p)
    {
        ic1[p] = _mm_loadu_ps (pairs[p].ic1);
        ic2[p] = _mm_loadu_ps (pairs[p].ic2);
    }

    const __m128 zero = _mm_setzero_ps();

    for (int start = 0; start < n; start += TrackLaneEffects::filterUpdateInterval)
    {
        updateCoefficients (start);

        for (int p = 0; p < Pairs; ++p)
        {
            const auto& c = *pairs[p].coefficients[0];
            const auto& d = *pairs[p].coefficients[1];
            // Lanes 0 and 1 take the first track's coefficients, lanes 2 and 3 the second's.
            a1[p] = _mm_setr_ps (c.a1, c.a1, d.a1, d.a1);
            a2[p] = _mm_setr_ps (c.a2, c.a2, d.a2, d.a2);
            a3[p] = _mm_setr_ps (c.a3, c.a3, d.a3, d.a3);
            k[p] = _mm_setr_ps (c.k, c.k, d.k, d.k);
        }

        const int end = std::min (start + TrackLaneEffects::filterUpdateInterval, n);
        int i = start;

        // Four samples at a time: the four channels' samples turned into four vectors of one
        // sample each, and back.
        for (; i + 4 <= end; i += 4)
        {
            // Most pieces keep one side of zero throughout: then no output needs choosing.
            enum Output { lowPassOnly, highPassOnly, mixed };
            __m128 x[Pairs][4], lowPass[Pairs][4];
            Output output[Pairs];

            for (int p = 0; p < Pairs; ++p)
            {
                for (int c = 0; c < 4; ++c)
                    x[p][c] = _mm_loadu_ps (pairs[p].channel[c] + i);
                // After the transpose x[p][j] holds sample i + j of all four channels, so one tick
                // advances all four filters by one sample.
                _MM_TRANSPOSE4_PS (x[p][0], x[p][1], x[p][2], x[p][3]);

                const __m128 first = _mm_cmpge_ps (_mm_loadu_ps (pairs[p].modulation[0] + i), zero);
                const __m128 second = _mm_cmpge_ps (_mm_loadu_ps (pairs[p].modulation[1] + i), zero);
                // Four bits per track, one per sample: 0xff means all eight samples are low-pass,
                // 0 all high-pass.
                const int lowPassLanes = _mm_movemask_ps (first) | (_mm_movemask_ps (second) << 4);
                output[p] = lowPassLanes == 0xff ? lowPassOnly : (lowPassLanes == 0 ? highPassOnly : mixed);

                const __m128 firstLow = _mm_unpacklo_ps (first, first), firstHigh = _mm_unpackhi_ps (first, first);
                const __m128 secondLow = _mm_unpacklo_ps (second, second), secondHigh = _mm_unpackhi_ps (second, second);
                // lowPass[p][j] becomes (first[j], first[j], second[j], second[j]): each track's
                // sample-j mask spread over its two channel lanes.
                lowPass[p][0] = _mm_movelh_ps (firstLow, secondLow);
                lowPass[p][1] = _mm_movehl_ps (secondLow, firstLow);
                lowPass[p][2] = _mm_movelh_ps (firstHigh, secondHigh);
                lowPass[p][3] = _mm_movehl_ps (secondHigh, firstHigh);
            }

            // Samples stay in order within each filter; the pairs in the inner loop are
            // independent chains.
            for (int j = 0; j < 4; ++j)
            {
                for (int p = 0; p < Pairs; ++p)
                {
                    __m128 band;
                    const __m128 low = tickFourFilters (ic1[p], ic2[p], a1[p], a2[p], a3[p], x[p][j], band);
                    x[p][j] = output[p] == lowPassOnly ? low
                            : output[p] == highPassOnly ? highOfFourFilters (x[p][j], k[p], band, low)
                                                        : sweptOfFour (x[p][j], k[p], band, low, lowPass[p][j]);
                }
            }

            for (int p = 0; p < Pairs; ++p)
            {
                _MM_TRANSPOSE4_PS (x[p][0], x[p][1], x[p][2], x[p][3]);
                for (int c = 0; c < 4; ++c)
                    _mm_storeu_ps (pairs[p].channel[c] + i, x[p][c]);
            }
        }

        // Leftover samples of the interval one at a time, always choosing the output per lane.
        for (; i < end; ++i)
        {
            for (int p = 0; p < Pairs; ++p)
            {
                auto& pair = pairs[p];
                const float first = pair.modulation[0][i], second = pair.modulation[1][i];
                const __m128 x = _mm_setr_ps (pair.channel[0][i], pair.channel[1][i], pair.channel[2][i], pair.channel[3][i]);
                const __m128 lowPass = _mm_cmpge_ps (_mm_setr_ps (first, first, second, second), zero);

                alignas (16) float out[4];
                __m128 band;
                const __m128 low = tickFourFilters (ic1[p], ic2[p], a1[p], a2[p], a3[p], x, band);
                _mm_store_ps (out, sweptOfFour (x, k[p], band, low, lowPass));
                for (int c = 0; c < 4; ++c)
                    pair.channel[c][i] = out[c];
            }
        }
    }

    for (int p = 0; p < Pairs; ++p)
    {
        _mm_storeu_ps (pairs[p].ic1, ic1[p]);
        _mm_storeu_ps (pairs[p].ic2, ic2[p]);
    }
}
} // namespace
#endif

void TrackLaneEffects::filterTracks (TrackLaneEffects* const* effects, float* const* left, float* const* right,
                                     const float* const* modulation, int count, int n, float sampleRate) noexcept
{
   #if VEMLA_HAS_SSE2
    // Three pairs give six tracks per batch and size the stack arrays.
    constexpr int maxPairs = 3;
    int index[2 * maxPairs];
    SweepCoefficients coefficients[2 * maxPairs];

    for (int next = 0; next < count;)
    {
        // Up to six tracks at once; a filter at rest with silence coming in stays at rest and
        // gives silence, so it is left out.
        int tracks = 0;
        // Resting tracks are left out and keep their zero state untouched.
        for (; next < count && tracks < 2 * maxPairs; ++next)
            if (! effects[next]->isAtRestWithSilenceComing (left[next], right[next], n))
                index[tracks++] = next;

        if (tracks == 0)
            break;

        FilterPair pairs[maxPairs];
        // An odd count gives the last pair one track twice: five tracks make three pairs, the
        // third holding the fifth track in both halves.
        const int pairCount = (tracks + 1) / 2;

        for (int p = 0; p < pairCount; ++p)
        {
            const int a = 2 * p, b = std::min (2 * p + 1, tracks - 1);
            const auto& first = *effects[index[a]];
            const auto& second = *effects[index[b]];
            auto& pair = pairs[p];
            pair = { { left[index[a]], right[index[a]], left[index[b]], right[index[b]] },
                     { modulation[index[a]], modulation[index[b]] },
                     { &coefficients[a], &coefficients[b] },
                     { first.filterLeft.ic1, first.filterRight.ic1, second.filterLeft.ic1, second.filterRight.ic1 },
                     { first.filterLeft.ic2, first.filterRight.ic2, second.filterLeft.ic2, second.filterRight.ic2 } };
        }

        auto update = [&] (int start)
        {
            std::uint32_t previousBits = 0;

            for (int j = 0; j < tracks; ++j)
            {
                auto& e = *effects[index[j]];
                // Only the modulation at the interval's first sample sets the coefficients; the
                // low/high choice is still made per sample.
                const float m = std::clamp (modulation[index[j]][start], -1.0f, 1.0f);
                const auto bits = bitsOf (m);

                // Tracks driven by the same lanes sweep alike: the same modulation through the
                // same table gives the same coefficients. The filters take them at the end.
                if (j > 0 && bits == previousBits && e.tableRate == effects[index[j - 1]]->tableRate)
                {
                    coefficients[j] = coefficients[j - 1];
                }
                else
                {
                    e.setSweep (m, sampleRate);
                    // Kept in the shared array that the pairs read through their coefficient
                    // pointers.
                    coefficients[j] = { e.filterLeft.a1, e.filterLeft.a2, e.filterLeft.a3, e.filterLeft.k };
                }

                previousBits = bits;
            }
        };

        switch (pairCount)
        {
            case 1:  filterPairs<1> (pairs, n, update); break;
            case 2:  filterPairs<2> (pairs, n, update); break;
            default: filterPairs<3> (pairs, n, update); break;
        }

        // A track that reused its neighbour's coefficients never ran setSweep, so its filters take
        // the last interval's coefficients here.
        for (int j = 0; j < tracks; ++j)
        {
            const auto& c = coefficients[j];
            for (auto* f : { &effects[index[j]]->filterLeft, &effects[index[j]]->filterRight })
            {
                f->a1 = c.a1;
                f->a2 = c.a2;
                f->a3 = c.a3;
                f->k = c.k;
            }
        }

        for (int p = 0; p < pairCount; ++p)
        {
            const auto& pair = pairs[p];
            for (int half = 0; half < 2; ++half)
            {
                // For a track held twice both halves computed the same values, so its second write
                // repeats the first.
                auto& e = *effects[index[std::min (2 * p + half, tracks - 1)]];
                e.filterLeft.ic1 = pair.ic1[2 * half];
                e.filterRight.ic1 = pair.ic1[2 * half + 1];
                e.filterLeft.ic2 = pair.ic2[2 * half];
                e.filterRight.ic2 = pair.ic2[2 * half + 1];
            }
        }
    }
   #else
    for (int t = 0; t < count; ++t)
    {
        auto& e = *effects[t];
        if (e.isAtRestWithSilenceComing (left[t], right[t], n))
            continue;

        for (int i = 0; i < n; ++i)
        {
            const float m = std::clamp (modulation[t][i], -1.0f, 1.0f);

            // Coefficients change at the same interval boundaries as in the vector path.
            if (i % filterUpdateInterval == 0)
                e.setSweep (m, sampleRate);

            const auto l = e.filterLeft.tick (left[t][i]);
            const auto r = e.filterRight.tick (right[t][i]);
            left[t][i] = m >= 0.0f ? l.low : l.high;
            right[t][i] = m >= 0.0f ? r.low : r.high;
        }
    }
   #endif
}

void TrackLaneEffects::crush (float* left, float* right, const float* modulation, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float a = amountOf (modulation[i]);
        // Below the threshold the sample stays dry and the hold does not advance.
        if (a < crushThreshold)
            continue;

        crushHold.advance (left[i], right[i], crushLongestHold * a + 1.0f);

        // The quantization step count falls with the amount: 4096 at none, about 181 at 0.5, 8 at
        // full.
        const float q = std::exp2 (crushFinestBits - crushBitRange * a);
        // Fully wet from amount 0.5 on; at 0.25 half wet.
        const float wet = std::min (2.0f * a, 1.0f);
        left[i] = CrushHold::crushToward (left[i], crushHold.heldLeft, q, wet);
        right[i] = CrushHold::crushToward (right[i], crushHold.heldRight, q, wet);
    }
}

void TrackLaneEffects::chop (float* left, float* right, const float* modulation, int numSamples) noexcept
{
    int i = 0;

   #if VEMLA_HAS_SSE2
    // amountOf four at a time: min (1, |m|) keeps a NaN as std::min does.
    const __m128 one = _mm_set1_ps (1.0f);
    // Clearing the sign bit gives the absolute value.
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 amount = _mm_min_ps (one, _mm_and_ps (_mm_loadu_ps (modulation + i), magnitude));
        // Full modulation of either sign silences the sample; 0.25 leaves 0.75 of it.
        const __m128 gain = _mm_sub_ps (one, amount);
        _mm_storeu_ps (left + i, _mm_mul_ps (_mm_loadu_ps (left + i), gain));
        _mm_storeu_ps (right + i, _mm_mul_ps (_mm_loadu_ps (right + i), gain));
    }
   #endif

    for (; i < numSamples; ++i)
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
    // Both channels are cleared together when either goes non-finite, so they restart in step.
    if (! (isFinite (filterLeft) && isFinite (filterRight)))
    {
        filterLeft.clear();
        filterRight.clear();
    }

    crushHold.clearIfNotFinite();
}

} // namespace vemla
