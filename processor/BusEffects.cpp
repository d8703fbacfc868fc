/*
 * Two in-place stereo effects for the main bus. BusCrush holds a taken sample for a period that
 * grows with the amount and mixes its quantised value into the dry signal; its hold state lives in
 * CrushHold, so a hold continues across block boundaries. BusSkew writes each sample into a pair
 * of delay lines and reads it back at a delay swept by a slow and a fast sine whose phases come
 * from the song-sample clock, so the wobble follows song position rather than block boundaries.
 * sweepTaps turns the sweep into read positions for chunks of up to 64 samples, four at a time
 * with SSE2 when the sample numbers fit, and process writes, reads and interpolates. prepare must
 * run before BusSkew::process does anything.
 */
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
    // A NaN or infinite amount counts as 0: no crush wetness and no skew depth.
    return std::isfinite (amount) ? std::clamp (amount, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void BusCrush::process (float* left, float* right, int numSamples, float amount) noexcept
{
    const float c = clampAmount (amount);
    // Examples: c = 0.5 gives a hold of 5, q = 2^9 = 512 steps per unit and wet 0.8; c = 1 gives
    // 17, q = 16, wet 1; c = 0 gives 1, q = 16384, wet 0.
    const float holdLength = crushLongestHold * c * c + 1.0f;
    const float q = std::exp2 (crushFinestBits - crushBitRange * c);
    const float wet = std::min (crushWetSlope * c, 1.0f);

    // The hold counts whole samples, so a sample is taken once the count reaches the hold
    // length rounded up; the step is the piece's, so each taken sample is quantised once.
    int period = (int) holdLength;
    // Rounds the hold up: c = 0.3 gives 16 × 0.09 + 1 = 2.44, so period 3; a whole 5.0 stays 5.
    if ((float) period < holdLength)
        ++period;
    int counter = (int) hold.counter;

    auto quantise = [q] (float held) { return CrushHold::roundHalfAway (q * held) / q; };
    // Samples before this block's first take repeat, quantised, the value held at the end of the
    // previous block.
    float quantisedLeft = quantise (hold.heldLeft);
    float quantisedRight = quantise (hold.heldRight);

    for (int i = 0; i < numSamples;)
    {
        // Samples still to repeat before the next take, capped at the block's end. With period 3
        // and counter 0, two samples repeat and the third is taken. The max with 0 makes a counter
        // already past a period that has shrunk, as the amount falls, take at once.
        const int untilTaken = std::min (std::max (period - 1 - counter, 0), numSamples - i);

        for (int end = i + untilTaken; i < end; ++i)
        {
            left[i] += (quantisedLeft - left[i]) * wet;
            right[i] += (quantisedRight - right[i]) * wet;
        }

        counter += untilTaken;
        // The block ended mid-hold; counter carries the progress into hold.counter for the next
        // call.
        if (i == numSamples)
            break;

        // The dry sample is stored before it is mixed, so the held value is never already crushed.
        hold.heldLeft = left[i];
        hold.heldRight = right[i];
        quantisedLeft = quantise (hold.heldLeft);
        quantisedRight = quantise (hold.heldRight);
        counter = 0;

        // The taken sample is itself replaced, partly, by its own quantised value.
        left[i] += (quantisedLeft - left[i]) * wet;
        right[i] += (quantisedRight - right[i]) * wet;
        ++i;
    }

    hold.counter = (float) counter;
}

void BusSkew::prepare (double newSampleRate)
{
    sampleRate = (float) newSampleRate;
    // The line holds lineSeconds plus spare samples: 0.05 × 44100 = 2205, plus 8, is 2213 per
    // side.
    const auto length = (std::size_t) (lineSeconds * newSampleRate) + skewSpareSamples;
    lineLeft.assign (length, 0.0f);
    lineRight.assign (length, 0.0f);
    writeIndex = 0;
}

void BusSkew::reset() noexcept
{
    std::fill (lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill (lineRight.begin(), lineRight.end(), 0.0f);
    // The clock is left alone so the sweeps stay aligned with the song.
    writeIndex = 0;
}

#if VEMLA_HAS_SSE2
namespace
{
/** phaseAtSample for four samples held in two pairs of doubles (whole numbers below 2^51):
    the same double product, its floor found by rounding through 1.5 × 2^52, so no library
    call. */
__m128 phasesOfFour (__m128d firstTwo, __m128d lastTwo, __m128d cyclesPerSample) noexcept
{
    const __m128d magic = _mm_set1_pd (6755399441055744.0);   // 1.5 × 2^52
    const __m128d one = _mm_set1_pd (1.0);

    auto fractions = [&] (__m128d samples)
    {
        const __m128d cycles = _mm_mul_pd (samples, cyclesPerSample);
        // Adding and subtracting 1.5 × 2^52 rounds to the nearest whole number in double
        // arithmetic; where that lands above the product, one is taken off to give its floor.
        const __m128d nearest = _mm_sub_pd (_mm_add_pd (cycles, magic), magic);
        const __m128d whole = _mm_sub_pd (nearest, _mm_and_pd (_mm_cmpgt_pd (nearest, cycles), one));
        return _mm_cvtpd_ps (_mm_sub_pd (cycles, whole));
    };

    const __m128 phase = _mm_movelh_ps (fractions (firstTwo), fractions (lastTwo));
    // A fraction that rounds up to 1.0f in float is phase 0, so those lanes are masked to zero.
    return _mm_and_ps (phase, _mm_cmplt_ps (phase, _mm_set1_ps (1.0f)));
}
} // namespace
#endif

void BusSkew::sweepTaps (std::int64_t firstSample, int count, float depth, float base, Taps& taps) const noexcept
{
    const double slowCyclesPerSample = (double) skewSlowHz / (double) sampleRate;
    const double fastCyclesPerSample = (double) skewFastHz / (double) sampleRate;
    int i = 0;

   #if VEMLA_HAS_SSE2
    // Past 2^51 the rounding trick and the sample numbers in doubles would no longer be exact.
    constexpr std::int64_t fastLimit = std::int64_t (1) << 51;
    // Both the first and the last sample number of the run must lie within ±2^51 for the double
    // sample numbers to stay exact.
    if (firstSample > -fastLimit && firstSample < fastLimit - count)
    {
        const __m128d slow = _mm_set1_pd (slowCyclesPerSample), fast = _mm_set1_pd (fastCyclesPerSample);
        const __m128 fastShare = _mm_set1_ps (skewFastShare), slowShare = _mm_set1_ps (skewSlowShare);
        const __m128 depths = _mm_set1_ps (depth), bases = _mm_set1_ps (base);
        const __m128d one = _mm_set1_pd (1.0);

        // The sample numbers as doubles, counted on by adding whole numbers, which is exact.
        const double first = (double) firstSample;
        __m128d firstTwo = _mm_setr_pd (first, first + 1.0), lastTwo = _mm_setr_pd (first + 2.0, first + 3.0);
        const __m128d four = _mm_set1_pd (4.0);

        for (; i + 4 <= count; i += 4)
        {
            const __m128 sweep = _mm_add_ps (_mm_mul_ps (fastShare, vemla::sineOfPhaseFour (phasesOfFour (firstTwo, lastTwo, fast))),
                                             _mm_mul_ps (slowShare, vemla::sineOfPhaseFour (phasesOfFour (firstTwo, lastTwo, slow))));
            firstTwo = _mm_add_pd (firstTwo, four);
            lastTwo = _mm_add_pd (lastTwo, four);
            const __m128 delay = _mm_add_ps (_mm_mul_ps (sweep, depths), bases);

            // The delay is never negative (the sweep holds within ±1 and the base exceeds the
            // depth), so truncation is the floor; the part after the point is exact in a float.
            const __m128i whole = _mm_cvttps_epi32 (delay);
            const __m128 part = _mm_sub_ps (delay, _mm_cvtepi32_ps (whole));
            const __m128 between = _mm_cmpgt_ps (part, _mm_setzero_ps());
            const __m128 toNext = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (one, _mm_cvtps_pd (part))),
                                                 _mm_cvtpd_ps (_mm_sub_pd (one, _mm_cvtps_pd (_mm_movehl_ps (part, part)))));

            // The comparison mask is -1 in lanes with a fraction, so subtracting it adds one.
            // Example: delay 100.25 gives whole 100, part 0.25, so behind 101 and fraction 0.75,
            // which lands 100.25 samples back; a delay of exactly 100 gives behind 100, fraction
            // 0.
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (taps.behind + i), _mm_sub_epi32 (whole, _mm_castps_si128 (between)));
            _mm_storeu_ps (taps.fraction + i, _mm_and_ps (between, toNext));
        }
    }
   #endif

    for (; i < count; ++i)
    {
        const float slowPhase = vemla::phaseAtSample (firstSample + i, slowCyclesPerSample);
        const float fastPhase = vemla::phaseAtSample (firstSample + i, fastCyclesPerSample);
        const float sweep = skewFastShare * vemla::sineOfPhase (fastPhase)
                          + skewSlowShare * vemla::sineOfPhase (slowPhase);

        // tapBehind's arithmetic, apart from the write index.
        const double delay = (double) (sweep * depth + base);
        const double whole = std::floor (delay);
        const double part = delay - whole;
        taps.behind[i] = (int) whole + (part > 0.0 ? 1 : 0);
        taps.fraction[i] = part > 0.0 ? (float) (1.0 - part) : 0.0f;
    }
}

void BusSkew::process (float* left, float* right, int numSamples, float amount) noexcept
{
    const int length = lineLength();
    // Before prepare the lines are empty, so lineLength is 0 and the block passes through dry.
    if (length < minimumLineLength)
        return;

    const float depth = clampAmount (amount) * skewDepthSeconds * sampleRate;
    // At 44100 Hz and amount 1, depth is 198.45 samples and base 66.15 + 198.45 = 264.6, so with
    // sweep shares summing to 1 the delay stays between 66.15 and 463.05 samples, well inside
    // 2213.
    const float base = skewBaseSeconds * sampleRate + depth;
    float written = 0.0f;

    for (int done = 0; done < numSamples; done += sweepChunk)
    {
        const int count = std::min (sweepChunk, numSamples - done);
        Taps taps;
        // Each chunk's sweep starts at its own song sample, clock + done, so chunking does not
        // shift the phases.
        sweepTaps (clock + done, count, depth, base, taps);

        float* chunkLeft = left + done;
        float* chunkRight = right + done;

        for (int i = 0; i < count; ++i)
        {
            lineLeft[(std::size_t) writeIndex] = chunkLeft[i];
            lineRight[(std::size_t) writeIndex] = chunkRight[i];
            // Summing the input catches any NaN or infinity in it for the check after the loop.
            written += chunkLeft[i] + chunkRight[i];

            // The current sample is written before the read, and the delay is at least the base's
            // 1.5 ms, so the tap always reads earlier samples.
            int index = writeIndex - taps.behind[i];
            while (index < 0)
                index += length;
            const auto at = (std::size_t) index;
            // The later of the two interpolated samples lies one index on, wrapping to 0 at the
            // line's end.
            const auto next = index + 1 < length ? at + 1 : 0;
            const float fraction = taps.fraction[i];

            chunkLeft[i] = lineLeft[at] + (lineLeft[next] - lineLeft[at]) * fraction;
            chunkRight[i] = lineRight[at] + (lineRight[next] - lineRight[at]) * fraction;

            if (++writeIndex >= length)
                writeIndex = 0;
        }
    }

    // The clock moves on by the whole block; a later alignClock overrides it.
    clock += numSamples;

    // A NaN or infinity written into the lines would sound for a whole line length.
    if (! std::isfinite (written))
        reset();
}

} // namespace vemla
