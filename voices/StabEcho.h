#pragma once

#include "voices/Dsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vemla
{

/** The cross-fed stereo dub echo of the stab voice and the STAB sample voice.

    The dry signal enters line 1 only; each line is refilled from the other line's
    band-limited output, so the repeats alternate between the left tap (line 1) and the
    right tap (line 2), each pass high-passed, low-passed and softly saturated.
    The lines are allocated in allocate() only; an unallocated echo stays silent.
*/
class StabEcho
{
public:
    static constexpr float kLineSeconds   = 2.5f;
    static constexpr float kDelayBeats    = 0.75f;   // a dotted eighth
    static constexpr float kHighPassHz    = 280.0f;
    static constexpr float kLowPassHz     = 2800.0f;
    static constexpr float kFilterQ       = 0.7f;
    static constexpr float kSilentRepeat  = 1.0e-6f;

    /** Sizes both lines to 2.5 s plus 4 samples and clears them. Not for the audio thread. */
    void allocate (float sampleRate)
    {
        const auto length = static_cast<std::size_t> (kLineSeconds * sampleRate) + 4;
        line1.assign (length, 0.0f);
        line2.assign (length, 0.0f);
        clear();
        oldSamples.markAllFresh (lineLength());
    }

    /** Zeroes both lines (lazily: at once they only read as zeros), the write index and the
        filter states. */
    void clear() noexcept
    {
        oldSamples.markAllOld();
        writeIndex = 0;
        quietSamples = lineLength();
        highPassA.clear();
        lowPassA.clear();
        highPassB.clear();
        lowPassB.clear();
    }

    bool isAllocated() const noexcept   { return ! line1.empty(); }
    int lineLength() const noexcept     { return static_cast<int> (line1.size()); }
    int delaySamples() const noexcept   { return delay; }

    /** Sets the delay to three quarters of a beat (held inside the line) and the pass-band filters. */
    void beginBlock (float beatSeconds, float sampleRate) noexcept
    {
        const int length = lineLength();
        const int d = static_cast<int> (kDelayBeats * beatSeconds * sampleRate);
        delay = (length - 2 >= d) ? std::max (d, 1) : length - 2;

        // The filters only follow the rate; their tangents cost more than a short block's echo.
        if (sampleRate != filterRate)
        {
            highPassA.setCoefficients (kHighPassHz, kFilterQ, sampleRate);
            lowPassA.setCoefficients (kLowPassHz, kFilterQ, sampleRate);
            highPassB.setCoefficients (kHighPassHz, kFilterQ, sampleRate);
            lowPassB.setCoefficients (kLowPassHz, kFilterQ, sampleRate);
           #if VEMLA_HAS_SSE2
            steps.set (highPassA, highPassB, lowPassA, lowPassB);
           #endif
            filterRate = sampleRate;
        }
    }

    /** The most samples one process() call takes. */
    static constexpr int kMaxBlock = kRenderChunk;

    /** True while both lines hold only zeros, so the echo is silent until new input. */
    bool isQuiet() const noexcept       { return quietSamples >= lineLength(); }

    /** Feeds numSamples (at most kMaxBlock) of input into line 1 and writes the two delayed
        taps (line 1, line 2). A quiet echo fed only zeros skips the work and writes zeros. */
    void process (const float* input, float* tap1, float* tap2, int numSamples, float feedback) noexcept
    {
        const int length = lineLength();
        const int n = std::min (numSamples, kMaxBlock);
        if (length == 0)
            return;

        if (isQuiet() && std::all_of (input, input + n, [] (float x) { return x == 0.0f; }))
        {
            std::fill (tap1, tap1 + n, 0.0f);
            std::fill (tap2, tap2 + n, 0.0f);
            highPassA.clear();   // they have decayed below anything the lines could hold
            lowPassA.clear();
            highPassB.clear();
            lowPassB.clear();
            float* const lines[] = { line1.data(), line2.data() };
            oldSamples.zeroSkipped (lines, length, writeIndex, n);
            writeIndex = (writeIndex + n) % length;
            return;
        }

        // A piece no longer than the delay only reads samples written before it, so the
        // taps, the filters and the saturator each run over the whole piece.
        for (int start = 0; start < n;)
        {
            const int m = std::min (n - start, delay);

            readTaps (tap1 + start, tap2 + start, m);

            float feed1[kMaxBlock], feed2[kMaxBlock];
            filterTaps (tap1 + start, tap2 + start, feed1, feed2, m);

            for (int j = 0; j < m; ++j)
            {
                feed1[j] = input[start + j] + feedback * feed1[j];
                feed2[j] = feedback * feed2[j];
            }
            fastTanhInPlace (feed1, m);
            fastTanhInPlace (feed2, m);

            writeRepeats (feed1, feed2, m);
            start += m;
        }
    }

private:
    /** Copies m samples from `delay` behind the write index, in at most two runs: the
        piece is no longer than the delay, so it wraps at most once. */
    void readTaps (float* tap1, float* tap2, int m) noexcept
    {
        const int length = lineLength();
        if (! oldSamples.allFresh (length))
        {
            float* const lines[] = { line1.data(), line2.data() };
            oldSamples.zeroOldSamples (lines, length, writeIndex, delay - m + 1, delay);
        }

        int from = writeIndex - delay;
        if (from < 0)
            from += length;
        const int beforeWrap = std::min (m, length - from);
        std::copy (line1.begin() + from, line1.begin() + from + beforeWrap, tap1);
        std::copy (line2.begin() + from, line2.begin() + from + beforeWrap, tap2);
        std::copy (line1.begin(), line1.begin() + (m - beforeWrap), tap1 + beforeWrap);
        std::copy (line2.begin(), line2.begin() + (m - beforeWrap), tap2 + beforeWrap);
    }

    /** The pass-band of each line's tap, to feed the other line: high-pass A then low-pass
        A on line 2's tap, high-pass B then low-pass B on line 1's. */
    void filterTaps (const float* tap1, const float* tap2, float* feed1, float* feed2, int m) noexcept
    {
       #if VEMLA_HAS_SSE2
        steps.run (highPassA, highPassB, lowPassA, lowPassB, tap2, tap1, feed1, feed2, m);
       #else
        highPassA.highBlock (tap2, feed1, m);
        lowPassA.lowBlock (feed1, feed1, m);
        highPassB.highBlock (tap1, feed2, m);
        lowPassB.lowBlock (feed2, feed2, m);
       #endif
    }

    /** Writes the piece's repeats into the lines and counts the quiet samples. Repeats
        below -120 dB are written as silence, so a fading echo empties its lines and goes
        idle instead of circulating ever smaller numbers for a minute. */
    void writeRepeats (float* feed1, float* feed2, int m) noexcept
    {
        int lastSound = -1;
        for (int j = 0; j < m; ++j)
        {
            feed1[j] = std::abs (feed1[j]) < kSilentRepeat ? 0.0f : feed1[j];
            feed2[j] = std::abs (feed2[j]) < kSilentRepeat ? 0.0f : feed2[j];
        }
        for (int j = m - 1; j >= 0; --j)
        {
            if (feed1[j] != 0.0f || feed2[j] != 0.0f)
            {
                lastSound = j;
                break;
            }
        }
        const int length = lineLength();
        quietSamples = std::min (lastSound < 0 ? quietSamples + m : m - 1 - lastSound, length);

        const int beforeWrap = std::min (m, length - writeIndex);
        std::copy (feed1, feed1 + beforeWrap, line1.begin() + writeIndex);
        std::copy (feed2, feed2 + beforeWrap, line2.begin() + writeIndex);
        std::copy (feed1 + beforeWrap, feed1 + m, line1.begin());
        std::copy (feed2 + beforeWrap, feed2 + m, line2.begin());
        writeIndex += m;
        if (writeIndex >= length)
            writeIndex -= length;
        oldSamples.wrote (m, length);
    }

   #if VEMLA_HAS_SSE2
    /** The four filters as the lanes of one (high-pass A, high-pass B, low-pass A, low-pass B),
        stepped two samples at a time with the lanes' constants of
        StateVariableFilter::lowBlock and highBlock, in the same order of operations. The
        low-passes run one step behind the high-passes, whose outputs they take. */
    struct FourLaneSteps
    {
        // One output = c . s + d x; two steps: s'' = P s + Q x0 + B x1, the second output
        // e . s + f x0 + d x1; one step: s' = M s + B x.
        alignas (16) float c1[4] {}, c2[4] {}, d[4] {}, e1[4] {}, e2[4] {}, f[4] {};
        alignas (16) float p11[4] {}, p12[4] {}, p21[4] {}, p22[4] {}, q1[4] {}, q2[4] {};
        alignas (16) float m11[4] {}, m12[4] {}, m21[4] {}, m22[4] {}, b1[4] {}, b2[4] {};

        void set (const StateVariableFilter& highA, const StateVariableFilter& highB,
                  const StateVariableFilter& lowA, const StateVariableFilter& lowB) noexcept
        {
            setLane (0, highA, true);
            setLane (1, highB, true);
            setLane (2, lowA, false);
            setLane (3, lowB, false);
        }

        void setLane (int i, const StateVariableFilter& s, bool high) noexcept
        {
            const FilterSteps st = high ? s.highSteps() : s.lowSteps();
            c1[i] = st.c1; c2[i] = st.c2; d[i] = st.d;
            m11[i] = st.m11; m12[i] = st.m12; m21[i] = st.m21; m22[i] = st.m22; b1[i] = st.b1; b2[i] = st.b2;
            p11[i] = st.p11; p12[i] = st.p12; p21[i] = st.p21; p22[i] = st.p22;
            q1[i] = st.q1; q2[i] = st.q2;
            e1[i] = st.e1; e2[i] = st.e2;
            f[i] = st.f;
        }

        static __m128 load (const float* v) noexcept   { return _mm_load_ps (v); }
        static __m128 mul (__m128 a, __m128 b) noexcept { return _mm_mul_ps (a, b); }
        static __m128 add (__m128 a, __m128 b) noexcept { return _mm_add_ps (a, b); }

        void twoSteps (__m128& s1, __m128& s2, __m128 x0, __m128 x1, __m128& out0, __m128& out1) const noexcept
        {
            out0 = add (add (mul (load (c1), s1), mul (load (c2), s2)), mul (load (d), x0));
            out1 = add (add (mul (load (e1), s1), mul (load (e2), s2)), add (mul (load (f), x0), mul (load (d), x1)));
            const __m128 next1 = add (add (mul (load (p11), s1), mul (load (p12), s2)), add (mul (load (q1), x0), mul (load (b1), x1)));
            const __m128 next2 = add (add (mul (load (p21), s1), mul (load (p22), s2)), add (mul (load (q2), x0), mul (load (b2), x1)));
            s1 = next1;
            s2 = next2;
        }

        void oneStep (__m128& s1, __m128& s2, __m128 x, __m128& out) const noexcept
        {
            out = add (add (mul (load (c1), s1), mul (load (c2), s2)), mul (load (d), x));
            const __m128 next1 = add (add (mul (load (m11), s1), mul (load (m12), s2)), mul (load (b1), x));
            const __m128 next2 = add (add (mul (load (m21), s1), mul (load (m22), s2)), mul (load (b2), x));
            s1 = next1;
            s2 = next2;
        }

        /** Runs m samples: inA into high-pass A then low-pass A into outA, likewise B. */
        void run (StateVariableFilter& highA, StateVariableFilter& highB,
                  StateVariableFilter& lowA, StateVariableFilter& lowB,
                  const float* inA, const float* inB, float* outA, float* outB, int m) const noexcept
        {
            __m128 s1 = _mm_setr_ps (highA.ic1, highB.ic1, lowA.ic1, lowB.ic1);
            __m128 s2 = _mm_setr_ps (highA.ic2, highB.ic2, lowA.ic2, lowB.ic2);
            const __m128 highLanes = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0));
            const __m128 lowLanes = _mm_castsi128_ps (_mm_setr_epi32 (0, 0, -1, -1));
            const int pairs = m / 2;
            __m128 out0 = _mm_setzero_ps(), out1 = _mm_setzero_ps();

            // Both inputs of pair p as (A even, B even, A odd, B odd).
            auto inputPair = [inA, inB] (int p)
            {
                const __m128 a = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (inA + 2 * p));
                const __m128 b = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (inB + 2 * p));
                return _mm_unpacklo_ps (a, b);
            };
            // Step p: the high-passes take pair p, the low-passes what the high-passes gave for pair p - 1.
            auto step = [&] (__m128 pair)
            {
                const __m128 x0 = _mm_movelh_ps (pair, out0);
                const __m128 x1 = _mm_shuffle_ps (pair, out1, _MM_SHUFFLE (1, 0, 3, 2));
                twoSteps (s1, s2, x0, x1, out0, out1);
            };
            // The low-passes' outputs of one step as (A even, A odd, B even, B odd).
            auto storeLows = [&] (int p)
            {
                const __m128 lows = _mm_movehl_ps (out1, out0);
                const __m128 bySide = _mm_shuffle_ps (lows, lows, _MM_SHUFFLE (3, 1, 2, 0));
                _mm_storel_pi (reinterpret_cast<__m64*> (outA + 2 * p), bySide);
                _mm_storeh_pi (reinterpret_cast<__m64*> (outB + 2 * p), bySide);
            };

            if (pairs > 0)
            {
                const __m128 lowS1 = s1, lowS2 = s2;
                step (inputPair (0));
                s1 = selectFour (highLanes, s1, lowS1);
                s2 = selectFour (highLanes, s2, lowS2);

                for (int p = 1; p < pairs; ++p)
                {
                    step (inputPair (p));
                    storeLows (p - 1);
                }

                const __m128 highS1 = s1, highS2 = s2;
                step (_mm_setzero_ps());
                storeLows (pairs - 1);
                s1 = selectFour (lowLanes, s1, highS1);
                s2 = selectFour (lowLanes, s2, highS2);
            }

            if (m % 2 != 0)
            {
                // The last sample one step at a time: the high-passes, then the low-passes.
                const int last = m - 1;
                __m128 out;
                const __m128 lowS1 = s1, lowS2 = s2;
                oneStep (s1, s2, _mm_unpacklo_ps (_mm_load_ss (inA + last), _mm_load_ss (inB + last)), out);
                s1 = selectFour (highLanes, s1, lowS1);
                s2 = selectFour (highLanes, s2, lowS2);

                const __m128 highS1 = s1, highS2 = s2;
                oneStep (s1, s2, _mm_movelh_ps (_mm_setzero_ps(), out), out);
                s1 = selectFour (lowLanes, s1, highS1);
                s2 = selectFour (lowLanes, s2, highS2);
                _mm_store_ss (outA + last, _mm_movehl_ps (out, out));
                _mm_store_ss (outB + last, _mm_shuffle_ps (out, out, _MM_SHUFFLE (3, 3, 3, 3)));
            }

            alignas (16) float states1[4], states2[4];
            _mm_store_ps (states1, s1);
            _mm_store_ps (states2, s2);
            highA.ic1 = states1[0]; highB.ic1 = states1[1]; lowA.ic1 = states1[2]; lowB.ic1 = states1[3];
            highA.ic2 = states2[0]; highB.ic2 = states2[1]; lowA.ic2 = states2[2]; lowB.ic2 = states2[3];
        }
    };

    FourLaneSteps steps;
   #endif

    StateVariableFilter highPassA, lowPassA, highPassB, lowPassB;
    std::vector<float> line1, line2;
    LazyLineClear oldSamples;
    int writeIndex = 0;
    int delay = 1;
    int quietSamples = 0;   // samples since either line was last written a non-zero
    float filterRate = 0.0f; // the rate the pass-band filters are set for
};

} // namespace vemla
