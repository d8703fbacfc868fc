#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define VEMLA_HAS_SSE2 1
#elif defined (__aarch64__)
 #define VEMLA_HAS_ARM64 1
#endif

/*  The small signal-processing pieces the voices and the bus effects share.
    Everything is single precision and allocation-free, meant to be inlined into
    per-sample loops.
*/
namespace vemla
{

constexpr float kPi    = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

/** The samples a voice works out at a time when it runs its signal path in stages, so
    that a call to the saturator does not interrupt the loop that carries its state. */
constexpr int kRenderChunk = 64;

/** The level below which a decaying voice counts as silent. */
constexpr float kSilenceLevel = 1.0e-5f;

//==============================================================================
/** Sets the processor to flush denormal numbers to zero for its lifetime and restores the
    previous mode after. Decaying envelopes, filter states and echo lines would otherwise
    crawl through the denormal range, where every operation is many times slower.
*/
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept
    {
       #if VEMLA_HAS_SSE2
        saved = _mm_getcsr();
        _mm_setcsr (saved | kFlushToZero | kDenormalsAreZero);
       #elif VEMLA_HAS_ARM64
        asm volatile ("mrs %0, fpcr" : "=r" (saved));
        asm volatile ("msr fpcr, %0" : : "r" (saved | kArmFlushToZero));
       #endif
    }

    ~ScopedFlushDenormals() noexcept
    {
       #if VEMLA_HAS_SSE2
        _mm_setcsr (saved);
       #elif VEMLA_HAS_ARM64
        asm volatile ("msr fpcr, %0" : : "r" (saved));
       #endif
    }

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
   #if VEMLA_HAS_SSE2
    static constexpr unsigned kFlushToZero = 0x8000u;
    static constexpr unsigned kDenormalsAreZero = 0x0040u;
    unsigned saved = 0;
   #elif VEMLA_HAS_ARM64
    static constexpr std::uint64_t kArmFlushToZero = 1ull << 24;
    std::uint64_t saved = 0;
   #endif
};

//==============================================================================
/** The three outputs of one StateVariableFilter tick. */
struct FilterOutputs
{
    float low, band, high;
};

/** A state-variable filter's recurrence for one of its outputs, from its coefficients:
    output = c . s + d x and s' = M s + b x for the state s = (ic1, ic2), and two samples at
    once, s'' = P s + Q x0 + b x1 with the second output e . s + f x0 + d x1. Every loop
    that steps a filter this way takes its numbers from here, so they all round alike.
*/
struct FilterSteps
{
    FilterSteps (float a1, float a2, float a3, float outputC1, float outputC2, float outputD) noexcept
        : c1 (outputC1), c2 (outputC2), d (outputD),
          m11 (2.0f * a1 - 1.0f), m12 (-2.0f * a2), m21 (2.0f * a2), m22 (1.0f - 2.0f * a3),
          b1 (2.0f * a2), b2 (2.0f * a3),
          p11 (m11 * m11 + m12 * m21), p12 (m11 * m12 + m12 * m22),
          p21 (m21 * m11 + m22 * m21), p22 (m21 * m12 + m22 * m22),
          q1 (m11 * b1 + m12 * b2), q2 (m21 * b1 + m22 * b2),
          e1 (c1 * m11 + c2 * m21), e2 (c1 * m12 + c2 * m22),
          f (c1 * b1 + c2 * b2)
    {
    }

    /** One sample: returns the output and moves the state on. */
    float oneStep (float& s1, float& s2, float x) const noexcept
    {
        const float y = c1 * s1 + c2 * s2 + d * x;
        const float next1 = m11 * s1 + m12 * s2 + b1 * x;
        const float next2 = m21 * s1 + m22 * s2 + b2 * x;
        s1 = next1;
        s2 = next2;
        return y;
    }

    float c1, c2, d, m11, m12, m21, m22, b1, b2, p11, p12, p21, p22, q1, q2, e1, e2, f;
};

/** A trapezoidal (zero-delay feedback) state-variable filter with low, band and high
    outputs from one tick. Coefficients are set explicitly; sweeping users recompute them.
*/
struct StateVariableFilter
{
    float ic1 = 0.0f, ic2 = 0.0f;           // integrator states
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;  // coefficients
    float k = 1.0f;                         // damping, 1 / q

    /** The cutoff is held to 15 Hz .. 0.45 x sampleRate and q to at least 0.3; the states stay. */
    void setCoefficients (float cutoffHz, float q, float sampleRate) noexcept
    {
        const float highest = 0.45f * sampleRate;  // the upper limit wins when both apply
        const float fc = cutoffHz > highest ? highest : (cutoffHz < 15.0f ? 15.0f : cutoffHz);
        const float g = std::tan (kPi * fc / sampleRate);
        k  = 1.0f / std::max (q, 0.3f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    FilterOutputs tick (float x) noexcept
    {
        const float t = x - ic2;
        const float band = a1 * ic1 + a2 * t;
        const float low = ic2 + a2 * ic1 + a3 * t;
        ic1 = 2.0f * band - ic1;
        ic2 = 2.0f * low - ic2;
        return { low, band, x - k * band - low };
    }

    float low (float x) noexcept    { return tick (x).low; }

    /** The low-pass or high-pass output of a whole buffer (in and out may be the same): the
        filter of low() and high(), stepped two samples at a time through its precomputed
        two-sample recurrence, so the chain from one state to the next is about a third as
        long. The results match low() and high() to rounding (within about 2e-6 of full scale
        for cutoffs of 200 Hz and up); at very low cutoffs the sample-by-sample form keeps
        more precision. */
    void lowBlock (const float* in, float* out, int n) noexcept     { stepBlock (in, out, n, lowSteps()); }
    void highBlock (const float* in, float* out, int n) noexcept    { stepBlock (in, out, n, highSteps()); }

    /** The recurrences of the low-pass and the high-pass output. */
    FilterSteps lowSteps() const noexcept   { return { a1, a2, a3, a2, 1.0f - a3, a3 }; }
    FilterSteps highSteps() const noexcept
    {
        // high = x - k band - low, as a function of the state and the input.
        return { a1, a2, a3, -(k * a1 + a2), k * a2 - 1.0f + a3, 1.0f - k * a2 - a3 };
    }

private:
    void stepBlock (const float* in, float* out, int n, const FilterSteps& st) noexcept
    {
        float s1 = ic1, s2 = ic2;
        int i = 0;

        for (; i + 2 <= n; i += 2)
        {
            const float x0 = in[i], x1 = in[i + 1];
            out[i] = st.c1 * s1 + st.c2 * s2 + st.d * x0;
            out[i + 1] = st.e1 * s1 + st.e2 * s2 + (st.f * x0 + st.d * x1);
            const float next1 = st.p11 * s1 + st.p12 * s2 + (st.q1 * x0 + st.b1 * x1);
            const float next2 = st.p21 * s1 + st.p22 * s2 + (st.q2 * x0 + st.b2 * x1);
            s1 = next1;
            s2 = next2;
        }

        if (i < n)
            out[i] = st.oneStep (s1, s2, in[i]);

        ic1 = s1;
        ic2 = s2;
    }

public:
    float band (float x) noexcept   { return tick (x).band; }
    float high (float x) noexcept   { return tick (x).high; }

    void clear() noexcept           { ic1 = ic2 = 0.0f; }
};

#if VEMLA_HAS_SSE2
/** StateVariableFilter::tick of four filters in the lanes of vectors, with its operations in
    its order, so every lane rounds as the scalar filter does. Returns the low-pass output
    and leaves the band-pass one in band. */
inline __m128 tickFourFilters (__m128& ic1, __m128& ic2, __m128 a1, __m128 a2, __m128 a3, __m128 x, __m128& band) noexcept
{
    const __m128 t = _mm_sub_ps (x, ic2);
    band = _mm_add_ps (_mm_mul_ps (a1, ic1), _mm_mul_ps (a2, t));
    const __m128 low = _mm_add_ps (_mm_add_ps (ic2, _mm_mul_ps (a2, ic1)), _mm_mul_ps (a3, t));
    ic1 = _mm_sub_ps (_mm_add_ps (band, band), ic1);   // band + band is 2 x band, exactly
    ic2 = _mm_sub_ps (_mm_add_ps (low, low), ic2);
    return low;
}

/** The high-pass output of tickFourFilters, as StateVariableFilter::tick forms it. */
inline __m128 highOfFourFilters (__m128 x, __m128 k, __m128 band, __m128 low) noexcept
{
    return _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (k, band)), low);
}
#endif

//==============================================================================
/** A xorshift32 white-noise source. Voices start it at a fixed state when built and
    never restart it, so the noise runs on across notes, prepare and reset.
*/
struct NoiseSource
{
    static constexpr std::uint32_t kStartState = 0x01234567u;

    std::uint32_t state = kStartState;

    /** Advances the state and returns a value in [-1, 1). */
    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float> (static_cast<std::int32_t> (state)) * 4.656613e-10f;
    }
};

//==============================================================================
/** The per-sample factor of a decay that falls by about 60 dB in the given seconds. */
inline float decayFactor (float seconds, float sampleRate) noexcept
{
    return std::exp (-6.9f / std::max (seconds * sampleRate, 1.0f));
}

/** The per-sample factor of a one-pole stage with the given time constant (attack, glide). */
inline float onePoleFactor (float seconds, float sampleRate) noexcept
{
    return std::exp (-1.0f / (seconds * sampleRate));
}

/** The hyperbolic tangent in single precision, within 2e-7 of the exact value but about
    three times faster than the C library's tanhf, which dominates the saturating voices.
*/
inline float fastTanh (float x) noexcept
{
    constexpr float kLimit = 9.0f;   // tanh(9) rounds to 1 in single precision
    x = std::min (std::max (x, -kLimit), kLimit);
    const float e = std::exp (2.0f * x);
    return (e - 1.0f) / (e + 1.0f);
}

#if VEMLA_HAS_SSE2
/** Four lanes at once: whenSet in the lanes the mask sets, otherwise in the rest. */
inline __m128 selectFour (__m128 mask, __m128 whenSet, __m128 otherwise) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, whenSet), _mm_andnot_ps (mask, otherwise));
}
#endif

namespace detail
{
    /** The constants of fastTanh's exponential in its vector forms (four, eight and one
        sample at a time, which must give the same numbers): e^2x = 2^n e^r, n the nearest
        whole power of two, r the rest after n ln 2, e^r a short series. */
    constexpr float kTanhLimit = 9.0f;
    constexpr float kLog2E = 1.44269504088896341f;
    constexpr float kLn2High = 0.693145751953125f, kLn2Low = 1.428606765330187045e-06f;   // ln 2 in two parts
    constexpr float kExpSeriesFirst = 1.0f / 5040.0f;
    constexpr float kExpSeriesRest[] = { 1.0f / 720.0f, 1.0f / 120.0f, 1.0f / 24.0f, 1.0f / 6.0f, 0.5f, 1.0f, 1.0f };
}

#if VEMLA_HAS_SSE2
namespace detail
{
    /** fastTanh of four samples at once: e^2x from the exponent bits times a short series. */
    inline __m128 fastTanhOfFour (__m128 x) noexcept
    {
        const __m128 limit = _mm_set1_ps (kTanhLimit);
        const __m128 clamped = _mm_max_ps (_mm_sub_ps (_mm_setzero_ps(), limit), _mm_min_ps (limit, x));
        const __m128 twoX = _mm_add_ps (clamped, clamped);

        // n = nearest whole power of two; truncation floors the value made positive.
        const __m128i n = _mm_sub_epi32 (_mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (twoX, _mm_set1_ps (kLog2E)),
                                                                       _mm_set1_ps (64.5f))),
                                         _mm_set1_epi32 (64));
        const __m128 nf = _mm_cvtepi32_ps (n);
        const __m128 r = _mm_sub_ps (_mm_sub_ps (twoX, _mm_mul_ps (nf, _mm_set1_ps (kLn2High))),
                                     _mm_mul_ps (nf, _mm_set1_ps (kLn2Low)));

        __m128 p = _mm_set1_ps (kExpSeriesFirst);
        for (const float c : kExpSeriesRest)
            p = _mm_add_ps (_mm_mul_ps (p, r), _mm_set1_ps (c));

        const __m128 e = _mm_castsi128_ps (_mm_add_epi32 (_mm_castps_si128 (p), _mm_slli_epi32 (n, 23)));   // × 2^n
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 t = _mm_div_ps (_mm_sub_ps (e, one), _mm_add_ps (e, one));

        return selectFour (_mm_cmpunord_ps (x, x), x, t);
    }
}
#endif

/** fastTanh over a buffer in place, four samples at a time where the processor allows;
    within 2e-7 of the exact value, tiny values come out as 0 and a NaN stays NaN.
*/
inline void fastTanhInPlace (float* data, int numSamples) noexcept
{
    int i = 0;
   #if VEMLA_HAS_SSE2
    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (data + i, detail::fastTanhOfFour (_mm_loadu_ps (data + i)));
   #endif
    for (; i < numSamples; ++i)
        data[i] = fastTanh (data[i]);
}

/** One sample of a gated level: while the gate holds it rises toward target, then it
    decays; the gate counts down the samples the note is held. */
inline void stepGatedLevel (float& level, int& gate, float target, float attackFactor, float releaseFactor) noexcept
{
    if (gate > 0)
    {
        --gate;
        level += (target - level) * attackFactor;
    }
    else
    {
        level *= releaseFactor;
    }
}

/** The end of a mono voice's chunk: saturates the driven signal in place, then adds it at
    its per-sample level and the voice's output scale to both channels. */
inline void addSaturatedToBoth (float* driven, const float* level, int numSamples, float outputScale,
                                float* left, float* right) noexcept
{
    fastTanhInPlace (driven, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const float y = driven[i] * outputScale * level[i];
        left[i] += y;
        right[i] += y;
    }
}

/** Soft saturation: the hyperbolic tangent after a drive gain. */
inline float saturate (float x, float drive) noexcept
{
    return fastTanh (x * drive);
}

/** Advances a phase held in [0, 1) by increment. */
inline float advancePhase (float phase, float increment) noexcept
{
    phase += increment;
    if (phase >= 1.0f)
        phase -= 1.0f;
    return phase;
}

/** The phase in [0, 1) of a clock that started at sample 0 and turns cyclesPerSample
    per sample, read at `sample`.

    Computed from the sample number rather than summed sample by sample, so the value at
    a song position is the same whichever way playback got there.
*/
inline float phaseAtSample (std::int64_t sample, double cyclesPerSample) noexcept
{
    const double cycles = static_cast<double> (sample) * cyclesPerSample;
    const auto phase = static_cast<float> (cycles - std::floor (cycles));
    return phase < 1.0f ? phase : 0.0f;   // a hair below a whole cycle rounds up to 1 in float
}

/** Where a delay line of `length` samples is read `delay` samples (0 .. length - 2) behind
    its write index: the earlier of the two samples to interpolate, and the fraction toward
    the later one.

    The fraction comes from the delay alone, never from the write index minus the delay,
    whose rounding would depend on where the write index happens to stand: the same delay
    then reads the same way wherever the line started.
*/
struct LineTap
{
    int index;
    float fraction;
};

inline LineTap tapBehind (int writeIndex, double delay, int length) noexcept
{
    const double whole = std::floor (delay);
    const double part = delay - whole;
    int index = writeIndex - static_cast<int> (whole);
    float fraction = 0.0f;
    if (part > 0.0)
    {
        --index;
        fraction = static_cast<float> (1.0 - part);
    }
    while (index < 0)
        index += length;
    return { index, fraction };
}

/** Clears circular delay lines without clearing them at once.

    An echo that starts clean at a jump would otherwise zero megabytes in the jump's one
    block. Instead it counts how far behind the write index the lines hold what was written
    since the clear; everything further back is old, reads as silence, and is zeroed just
    before something reads it (zeroOldSamples) or is written over. Once a whole line length
    has been written, the lines are plain lines again and the bookkeeping costs nothing.
*/
class LazyLineClear
{
public:
    /** The lines hold only zeros or samples written since the last clear. */
    void markAllFresh (int length) noexcept { fresh = length; }

    /** Everything in the lines is old: it must read as zeros from now on. */
    void markAllOld() noexcept { fresh = 0; }

    bool allFresh (int length) const noexcept { return fresh >= length; }

    /** Zeroes the old samples among those nearest..farthest samples behind the write index
        (distance 1 is the last written sample, distance length the next one to write).
    */
    template <std::size_t lineCount>
    void zeroOldSamples (float* const (&lines)[lineCount], int length, int writeIndex, int nearest, int farthest) noexcept
    {
        nearest = std::max (nearest, fresh + 1);
        farthest = std::min (farthest, length);
        if (nearest > farthest)
            return;

        int from = writeIndex - farthest;
        if (from < 0)
            from += length;
        const int count = farthest - nearest + 1;
        const int beforeWrap = std::min (count, length - from);

        for (auto* line : lines)
        {
            std::fill (line + from, line + from + beforeWrap, 0.0f);
            std::fill (line, line + (count - beforeWrap), 0.0f);
        }
    }

    /** Zeroes the old samples at the write index that the next n samples would pass
        without writing (an idle line only moves its write index on), then counts them as
        written.
    */
    template <std::size_t lineCount>
    void zeroSkipped (float* const (&lines)[lineCount], int length, int writeIndex, int n) noexcept
    {
        if (allFresh (length))
            return;
        zeroOldSamples (lines, length, writeIndex, std::max (1, length - n + 1), length);
        wrote (n, length);
    }

    /** The next n samples were written (the write index moved on by n). */
    void wrote (int n, int length) noexcept { fresh = std::min (length, fresh + n); }

private:
    int fresh = 0;
};

/** sin(2π × phase) for a phase in [0, 1), within 4e-6 of the exact value.

    The oscillators and sweeps call it every sample: a short polynomial on the folded
    quarter wave inlines into their loops and keeps their state in registers, where a
    call to sinf would not, and no voice can tell the difference.
*/
inline float sineOfPhase (float phase) noexcept
{
    float x = phase < 0.5f ? phase : phase - 1.0f;   // -0.5 .. 0.5 of a cycle
    if (x > 0.25f)
        x = 0.5f - x;                                // sin(π - y) = sin(y)
    else if (x < -0.25f)
        x = -0.5f - x;

    const float y = kTwoPi * x;                      // -π/2 .. π/2
    const float y2 = y * y;
    return y * (1.0f + y2 * (-1.0f / 6.0f + y2 * (1.0f / 120.0f + y2 * (-1.0f / 5040.0f + y2 * (1.0f / 362880.0f)))));
}

#if VEMLA_HAS_SSE2
/** sineOfPhase's polynomial of four phases already folded into -0.25 .. 0.25, the same
    operations in each lane, so the same numbers. */
inline __m128 sineOfFoldedPhaseFour (__m128 x) noexcept
{
    const __m128 y = _mm_mul_ps (_mm_set1_ps (kTwoPi), x);
    const __m128 y2 = _mm_mul_ps (y, y);
    __m128 p = _mm_add_ps (_mm_set1_ps (-1.0f / 5040.0f), _mm_mul_ps (y2, _mm_set1_ps (1.0f / 362880.0f)));
    p = _mm_add_ps (_mm_set1_ps (1.0f / 120.0f), _mm_mul_ps (y2, p));
    p = _mm_add_ps (_mm_set1_ps (-1.0f / 6.0f), _mm_mul_ps (y2, p));
    p = _mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (y2, p));
    return _mm_mul_ps (y, p);
}

/** sineOfPhase of four phases in [0, 1): its folds as selects, which are exact. */
inline __m128 sineOfPhaseFour (__m128 phase) noexcept
{
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 x = selectFour (_mm_cmplt_ps (phase, half), phase, _mm_sub_ps (phase, _mm_set1_ps (1.0f)));
    return sineOfFoldedPhaseFour (selectFour (_mm_cmpgt_ps (x, _mm_set1_ps (0.25f)), _mm_sub_ps (half, x),
                                              selectFour (_mm_cmplt_ps (x, _mm_set1_ps (-0.25f)),
                                                          _mm_sub_ps (_mm_set1_ps (-0.5f), x), x)));
}
#endif

//==============================================================================
/** The PolyBLEP correction that removes the aliasing step of a saw at phase t. */
inline float polyBlepResidual (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float u = t / dt;
        return 2.0f * u - u * u - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        const float u = (t - 1.0f) / dt;
        return u * u + 2.0f * u + 1.0f;
    }
    return 0.0f;
}

/** A band-limited saw for the phase t (after advancing) and increment dt. */
inline float polyBlepSaw (float t, float dt) noexcept
{
    return 2.0f * t - 1.0f - polyBlepResidual (t, dt);
}

/** One sample of the oscillator that morphs from a saw (morph 0) to a pulse (morph 1);
    pulseWidthAmount narrows the pulse. Advances the phase.
*/
inline float morphOscillatorTick (float* phase, float increment, float morph, float pulseWidthAmount) noexcept
{
    const float t = *phase;
    const float dt = increment;
    const float w = 0.5f - 0.45f * pulseWidthAmount;

    const float warped = t < w ? 0.5f * t / w
                               : 0.5f + 0.5f * (t - w) / (1.0f - w);
    const float saw = 2.0f * warped - 1.0f - polyBlepResidual (t, dt);

    float shifted = t - w;
    if (shifted < 0.0f)
        shifted += 1.0f;
    const float pulse = (t < w ? 1.0f : -1.0f) + polyBlepResidual (t, dt) - polyBlepResidual (shifted, dt);

    *phase = advancePhase (t, dt);
    return saw + morph * (pulse - saw);
}

//==============================================================================
#if VEMLA_HAS_SSE2
namespace detail
{
    /** lowBlock's two-sample step with its four sums (two outputs, two next states) in the
        lanes of one register: each lane adds the same products in the same order as the
        scalar step, so the numbers are the same, from about half the instructions. */
    class LowPassFourLanes
    {
    public:
        explicit LowPassFourLanes (const StateVariableFilter& filter) noexcept
            : steps (filter.lowSteps()),
              onState1 (_mm_setr_ps (steps.c1, steps.e1, steps.p11, steps.p21)),
              onState2 (_mm_setr_ps (steps.c2, steps.e2, steps.p12, steps.p22)),
              onFirst (_mm_setr_ps (steps.d, steps.f, steps.q1, steps.q2)),
              onSecond (_mm_setr_ps (0.0f, steps.d, steps.b1, steps.b2)),
              firstOnly (_mm_set_ss (steps.d)),
              lanes (_mm_setr_ps (0.0f, 0.0f, filter.ic1, filter.ic2))
        {
        }

        /** Steps two samples; the two outputs are in the low lanes of the result. */
        __m128 twoSteps (float x0, float x1) noexcept
        {
            const __m128 first = _mm_set1_ps (x0), second = _mm_set1_ps (x1);
            // The first output takes d x0 alone, not d x0 + 0 x1.
            const __m128 input = _mm_move_ss (_mm_add_ps (_mm_mul_ps (onFirst, first), _mm_mul_ps (onSecond, second)),
                                              _mm_mul_ss (firstOnly, first));
            const __m128 s1 = _mm_shuffle_ps (lanes, lanes, _MM_SHUFFLE (2, 2, 2, 2));
            const __m128 s2 = _mm_shuffle_ps (lanes, lanes, _MM_SHUFFLE (3, 3, 3, 3));
            lanes = _mm_add_ps (_mm_add_ps (_mm_mul_ps (onState1, s1), _mm_mul_ps (onState2, s2)), input);
            return lanes;
        }

        /** Steps what is left of a buffer the way lowBlock ends one, and stores the state. */
        void finish (StateVariableFilter& filter, const float* in, float* out, int i, int n) noexcept
        {
            for (; i + 2 <= n; i += 2)
                _mm_storel_pi (reinterpret_cast<__m64*> (out + i), twoSteps (in[i], in[i + 1]));

            alignas (16) float state[4];
            _mm_store_ps (state, lanes);
            float s1 = state[2], s2 = state[3];
            if (i < n)
                out[i] = steps.oneStep (s1, s2, in[i]);
            filter.ic1 = s1;
            filter.ic2 = s2;
        }

    private:
        const FilterSteps steps;
        const __m128 onState1, onState2, onFirst, onSecond, firstOnly;
        __m128 lanes;   // the last two outputs, then the two states
    };
}
#endif

/** The low-pass of a whole buffer with the very numbers filter.lowBlock gives, in fewer
    instructions where the processor allows. alongside() is called once for every four
    samples: other work with a chain of its own runs there while the filter's chain waits. */
template <typename Alongside>
inline void lowPassBlock (StateVariableFilter& filter, const float* in, float* out, int n, Alongside&& alongside) noexcept
{
   #if VEMLA_HAS_SSE2
    detail::LowPassFourLanes lanes (filter);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 y01 = lanes.twoSteps (in[i], in[i + 1]);
        const __m128 y23 = lanes.twoSteps (in[i + 2], in[i + 3]);
        _mm_storeu_ps (out + i, _mm_movelh_ps (y01, y23));
        alongside();
    }
    lanes.finish (filter, in, out, i, n);
   #else
    for (int i = 0; i + 4 <= n; i += 4)
        alongside();
    filter.lowBlock (in, out, n);
   #endif
}

/** lowPassBlock of a left and a right low-pass side by side, so each side's chain of steps
    runs while the other's waits. */
template <typename Alongside>
inline void lowPassBlockStereo (StateVariableFilter& left, StateVariableFilter& right,
                                const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n,
                                Alongside&& alongside) noexcept
{
   #if VEMLA_HAS_SSE2
    detail::LowPassFourLanes l (left), r (right);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 l01 = l.twoSteps (inLeft[i], inLeft[i + 1]);
        const __m128 r01 = r.twoSteps (inRight[i], inRight[i + 1]);
        const __m128 l23 = l.twoSteps (inLeft[i + 2], inLeft[i + 3]);
        const __m128 r23 = r.twoSteps (inRight[i + 2], inRight[i + 3]);
        _mm_storeu_ps (outLeft + i, _mm_movelh_ps (l01, l23));
        _mm_storeu_ps (outRight + i, _mm_movelh_ps (r01, r23));
        alongside();
    }
    l.finish (left, inLeft, outLeft, i, n);
    r.finish (right, inRight, outRight, i, n);
   #else
    for (int i = 0; i + 4 <= n; i += 4)
        alongside();
    left.lowBlock (inLeft, outLeft, n);
    right.lowBlock (inRight, outRight, n);
   #endif
}

} // namespace vemla

#include <cstring>

//==============================================================================
// Eight lanes where the processor has them: chosen when the code loads on GCC and Clang,
// always when the whole build targets AVX2.
#if VEMLA_HAS_SSE2 && (defined (__GNUC__) || defined (__clang__)) && ! defined (__AVX2__)
 #include <immintrin.h>
 #define VEMLA_AVX2_AT_RUNTIME 1
 #define VEMLA_AVX2_FUNCTION __attribute__ ((target ("avx2")))
#elif defined (__AVX2__)
 #include <immintrin.h>
 #define VEMLA_AVX2_ALWAYS 1
 #define VEMLA_AVX2_FUNCTION
#endif

namespace vemla
{

#if VEMLA_AVX2_AT_RUNTIME || VEMLA_AVX2_ALWAYS
namespace detail
{
   #if VEMLA_AVX2_AT_RUNTIME
    inline bool detectAvx2() noexcept
    {
        __builtin_cpu_init();   // may run before the library's own start-up code
        return __builtin_cpu_supports ("avx2");
    }

    /** Read once when the program or plug-in loads, so the audio thread never waits on it. */
    inline const bool hasAvx2 = detectAvx2();
   #else
    inline constexpr bool hasAvx2 = true;
   #endif

    /** fastTanhOfFour of eight samples: the same operations lane by lane, so the same numbers. */
    VEMLA_AVX2_FUNCTION inline __m256 fastTanhOfEight (__m256 x) noexcept
    {
        const __m256 limit = _mm256_set1_ps (kTanhLimit);
        const __m256 clamped = _mm256_max_ps (_mm256_sub_ps (_mm256_setzero_ps(), limit), _mm256_min_ps (limit, x));
        const __m256 twoX = _mm256_add_ps (clamped, clamped);

        const __m256i n = _mm256_sub_epi32 (_mm256_cvttps_epi32 (_mm256_add_ps (_mm256_mul_ps (twoX, _mm256_set1_ps (kLog2E)),
                                                                                _mm256_set1_ps (64.5f))),
                                            _mm256_set1_epi32 (64));
        const __m256 nf = _mm256_cvtepi32_ps (n);
        const __m256 r = _mm256_sub_ps (_mm256_sub_ps (twoX, _mm256_mul_ps (nf, _mm256_set1_ps (kLn2High))),
                                        _mm256_mul_ps (nf, _mm256_set1_ps (kLn2Low)));

        __m256 p = _mm256_set1_ps (kExpSeriesFirst);
        for (const float c : kExpSeriesRest)
            p = _mm256_add_ps (_mm256_mul_ps (p, r), _mm256_set1_ps (c));

        const __m256 e = _mm256_castsi256_ps (_mm256_add_epi32 (_mm256_castps_si256 (p), _mm256_slli_epi32 (n, 23)));
        const __m256 one = _mm256_set1_ps (1.0f);
        const __m256 t = _mm256_div_ps (_mm256_sub_ps (e, one), _mm256_add_ps (e, one));
        return _mm256_blendv_ps (t, x, _mm256_cmp_ps (x, x, _CMP_UNORD_Q));
    }

    VEMLA_AVX2_FUNCTION inline int saturateEights (float* data, int numSamples, float drive, float norm, float level) noexcept
    {
        const __m256 driveGain = _mm256_set1_ps (drive), normGain = _mm256_set1_ps (norm), levelGain = _mm256_set1_ps (level);
        int i = 0;
        for (; i + 8 <= numSamples; i += 8)
        {
            const __m256 t = fastTanhOfEight (_mm256_mul_ps (_mm256_loadu_ps (data + i), driveGain));
            _mm256_storeu_ps (data + i, _mm256_mul_ps (_mm256_mul_ps (t, normGain), levelGain));
        }
        return i;
    }
}
#endif

namespace detail
{
    /** fastTanhOfFour's operations on one sample in plain code, so a buffer's last samples get
        the numbers its lanes would give them, without a call to the C library's exp. */
    inline float fastTanhOfOne (float x) noexcept
    {
        const float clamped = std::max (-kTanhLimit, std::min (kTanhLimit, x));
        const float twoX = clamped + clamped;

        const int n = static_cast<int> (twoX * kLog2E + 64.5f) - 64;   // positive before truncation
        const auto nf = static_cast<float> (n);
        const float r = (twoX - nf * kLn2High) - nf * kLn2Low;

        float p = kExpSeriesFirst;
        for (const float c : kExpSeriesRest)
            p = p * r + c;

        std::uint32_t bits;
        std::memcpy (&bits, &p, sizeof (bits));
        bits += static_cast<std::uint32_t> (n) << 23;   // × 2^n
        float e;
        std::memcpy (&e, &bits, sizeof (e));
        const float t = (e - 1.0f) / (e + 1.0f);
        return x != x ? x : t;
    }
}

/** x = fastTanh (x × drive) × norm × level over a buffer, in place, every sample with the
    operations of fastTanhOfFour (eight lanes at a time where the processor has them, four
    where it has SSE2, one by one for the rest): within 2e-7 of fastTanhInPlace, and no
    sample calls the C library. The saturator's chain of operations is long, so wider
    registers, not a deeper pipeline, are what make it faster.
*/
inline void saturateInPlace (float* data, int numSamples, float drive, float norm, float level) noexcept
{
    int i = 0;
   #if VEMLA_AVX2_AT_RUNTIME || VEMLA_AVX2_ALWAYS
    if (detail::hasAvx2)
        i = detail::saturateEights (data, numSamples, drive, norm, level);
   #endif
   #if VEMLA_HAS_SSE2
    const __m128 driveGain = _mm_set1_ps (drive), normGain = _mm_set1_ps (norm), levelGain = _mm_set1_ps (level);
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 t = detail::fastTanhOfFour (_mm_mul_ps (_mm_loadu_ps (data + i), driveGain));
        _mm_storeu_ps (data + i, _mm_mul_ps (_mm_mul_ps (t, normGain), levelGain));
    }
   #endif
    for (; i < numSamples; ++i)
        data[i] = detail::fastTanhOfOne (data[i] * drive) * norm * level;
}

} // namespace vemla
