#include "processor/DubEcho.h"

#include <algorithm>
#include <cmath>

namespace vemla
{

namespace
{
constexpr int shortestDelay = 8;
constexpr float highPassHz = 220.0f;
constexpr float highPassQ = 0.7f;
constexpr float darkestToneHz = 900.0f;       // tone 0; tone 1 is ten times higher
constexpr float toneQ = 0.8f;
constexpr float wowHz = 0.45f;
constexpr float wowDepth = 0.003f;

// Below this everything in the lines is forgotten (-120 dB, far below hearing): the echo
// goes idle and starts clean, so a tail that has died away costs nothing and cannot leave
// rounding traces in what follows.
constexpr float forgottenLevel = 1.0e-6f;

float lineSample (const std::vector<float>& line, int index, int next, float fraction) noexcept
{
    return line[(std::size_t) index] + (line[(std::size_t) next] - line[(std::size_t) index]) * fraction;
}

struct BufferLevel
{
    float loudest;   // meaningful only when finite
    bool finite;
};

BufferLevel levelOf (const float* a, const float* b, int n) noexcept
{
    int i = 0;
    float loudest = 0.0f;
    bool finite = true;
   #if VEMLA_HAS_SSE2
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128 peak = _mm_setzero_ps(), unordered = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4)
    {
        const __m128 x = _mm_loadu_ps (a + i), y = _mm_loadu_ps (b + i);
        unordered = _mm_or_ps (unordered, _mm_cmpunord_ps (x, y));
        peak = _mm_max_ps (peak, _mm_max_ps (_mm_and_ps (x, magnitude), _mm_and_ps (y, magnitude)));
    }
    alignas (16) float peaks[4];
    _mm_store_ps (peaks, peak);
    loudest = std::max (std::max (peaks[0], peaks[1]), std::max (peaks[2], peaks[3]));
    finite = _mm_movemask_ps (unordered) == 0;
   #endif
    for (; i < n; ++i)
    {
        finite = finite && ! std::isnan (a[i]) && ! std::isnan (b[i]);
        loudest = std::max (loudest, std::max (std::abs (a[i]), std::abs (b[i])));
    }
    return { loudest, finite };
}

#if VEMLA_HAS_SSE2
constexpr double exactDoubles = 4503599627370496.0;   // 2^52: sample numbers that add exactly

/** The quarter of sineOfPhase's fold that a phase falls in: up to a quarter cycle, before
    half, before three quarters, the rest. The fold is one subtraction within each. */
inline int quarterOfPhase (float phase) noexcept
{
    return phase < 0.5f ? (phase > 0.25f ? 1 : 0) : (phase < 0.75f ? 2 : 3);
}

template <int quarter>
inline __m128 foldFourPhasesIn (__m128 phase) noexcept
{
    if constexpr (quarter == 0)
        return phase;
    else if constexpr (quarter == 1)
        return _mm_sub_ps (_mm_set1_ps (0.5f), phase);
    else if constexpr (quarter == 2)
        return _mm_sub_ps (_mm_set1_ps (-0.5f), _mm_sub_ps (phase, _mm_set1_ps (1.0f)));
    else
        return _mm_sub_ps (phase, _mm_set1_ps (1.0f));
}

/** The high-pass and low-pass of both sides as the four lanes of one filter, in the
    arithmetic of StateVariableFilter::tick. */
struct FourFilters
{
    __m128 ic1, ic2, a1, a2, a3, k;

    FourFilters (const StateVariableFilter& f0, const StateVariableFilter& f1,
                 const StateVariableFilter& f2, const StateVariableFilter& f3) noexcept
        : ic1 (_mm_setr_ps (f0.ic1, f1.ic1, f2.ic1, f3.ic1)),
          ic2 (_mm_setr_ps (f0.ic2, f1.ic2, f2.ic2, f3.ic2)),
          a1 (_mm_setr_ps (f0.a1, f1.a1, f2.a1, f3.a1)),
          a2 (_mm_setr_ps (f0.a2, f1.a2, f2.a2, f3.a2)),
          a3 (_mm_setr_ps (f0.a3, f1.a3, f2.a3, f3.a3)),
          k (_mm_setr_ps (f0.k, f1.k, f2.k, f3.k))
    {
    }

    void storeStates (StateVariableFilter& f0, StateVariableFilter& f1,
                      StateVariableFilter& f2, StateVariableFilter& f3) const noexcept
    {
        alignas (16) float s1[4], s2[4];
        _mm_store_ps (s1, ic1);
        _mm_store_ps (s2, ic2);
        f0.ic1 = s1[0]; f1.ic1 = s1[1]; f2.ic1 = s1[2]; f3.ic1 = s1[3];
        f0.ic2 = s2[0]; f1.ic2 = s2[1]; f2.ic2 = s2[2]; f3.ic2 = s2[3];
    }

    void tick (__m128 x, __m128& low, __m128& high) noexcept
    {
        __m128 band;
        low = tickFourFilters (ic1, ic2, a1, a2, a3, x, band);
        high = highOfFourFilters (x, k, band, low);
    }

    /** A tick whose new states are kept only in the lanes of `update`. */
    void tickLanes (__m128 x, __m128 update, __m128& low, __m128& high) noexcept
    {
        const __m128 old1 = ic1, old2 = ic2;
        tick (x, low, high);
        ic1 = selectFour (update, ic1, old1);
        ic2 = selectFour (update, ic2, old2);
    }
};
#endif
} // namespace

void DubEcho::prepare (double newSampleRate)
{
    sampleRate = (float) newSampleRate;
    const auto length = (std::size_t) (lineSeconds * newSampleRate) + spareSamples;
    lineLeft.assign (length, 0.0f);
    lineRight.assign (length, 0.0f);
    highPassLeft.setCoefficients (highPassHz, highPassQ, sampleRate);
    highPassRight.setCoefficients (highPassHz, highPassQ, sampleRate);
    lowPassTone = -1.0f;
    reset();
    oldSamples.markAllFresh (lineLength());
}

void DubEcho::reset() noexcept
{
    oldSamples.markAllOld();
    writeIndex = 0;
    silent = true;
    quietSamples = 0;
    highPassLeft.clear();
    highPassRight.clear();
    lowPassLeft.clear();
    lowPassRight.clear();
}

void DubEcho::setTone (float toneAmount) noexcept
{
    // The tone moves rarely; its tangent and power cost more than a short block's echo.
    if (toneAmount == lowPassTone)
        return;

    const float toneHz = darkestToneHz * std::pow (10.0f, toneAmount);
    lowPassLeft.setCoefficients (toneHz, toneQ, sampleRate);
    lowPassRight.setCoefficients (toneHz, toneQ, sampleRate);
    lowPassTone = toneAmount;
}

void DubEcho::process (const float* input, float* left, float* right, int numSamples,
                       float delaySeconds, float feedback, float tone, float level) noexcept
{
    const int length = lineLength();
    if (length < 2 * shortestDelay)
        return;

    const double wanted = std::isfinite (delaySeconds) ? (double) delaySeconds * sampleRate : 0.0;
    const double delay = std::clamp (wanted, (double) shortestDelay, (double) (length - shortestDelay));
    // The wow may stretch the delay a little; it never reaches past the oldest sample.
    const double longestRead = (double) (length - 2);

    setTone (std::isfinite (tone) ? std::clamp (tone, 0.0f, 1.0f) : 0.0f);

    const double wowCyclesPerSample = (double) wowHz / (double) sampleRate;

    // Lines that only ever held zeros return zeros: skip the work.
    if (silent)
    {
        silent = std::all_of (input, input + numSamples, [] (float x) { return x == 0.0f; });

        if (silent)
        {
            float* const lines[] = { lineLeft.data(), lineRight.data() };
            oldSamples.zeroSkipped (lines, length, writeIndex, numSamples);
            clock += numSamples;
            writeIndex = (writeIndex + numSamples) % length;
            return;
        }
    }

    // Every read lies at least the shortest wowed delay in the past, so a chunk shorter
    // than that only reads samples written before it: the taps, the filters and the
    // saturator can each run over the whole chunk, in the same order of operations as
    // sample by sample, but without the saturator's call in the middle of the filters.
    const int chunkLimit = std::min (chunkSamples, std::max (1, (int) (delay * (1.0 - wowDepth)) - 2));
    bool finite = true;
    float loudest = 0.0f;

    for (int start = 0; start < numSamples;)
    {
        const int m = std::min (numSamples - start, chunkLimit);

        if (! oldSamples.allFresh (length))
        {
            // What this chunk may read, with room for the wow's rounding and the
            // interpolation's second sample.
            float* const lines[] = { lineLeft.data(), lineRight.data() };
            const int nearest = (int) std::floor (delay * (1.0 - wowDepth)) - m - 2;
            const int farthest = (int) std::ceil (std::min (delay * (1.0 + wowDepth), longestRead)) + 2;
            oldSamples.zeroOldSamples (lines, length, writeIndex, std::max (1, nearest), farthest);
        }

        readTaps (clock + start, m, delay, longestRead, wowCyclesPerSample);
        filterFeedback (input + start, m, feedback);
        vemla::fastTanhInPlace (feedLeft, m);
        vemla::fastTanhInPlace (feedRight, m);

        const auto written = levelOf (feedLeft, feedRight, m);
        finite = finite && written.finite;
        loudest = std::max (loudest, written.loudest);
        writeFeed (m);

        for (int j = 0; j < m; ++j)
        {
            left[start + j] += tapLeft[j] * level;
            right[start + j] += tapRight[j] * level;
        }

        start += m;
    }

    clock += numSamples;

    // A NaN that reached the lines or filters would feed back for ever: start clean. So
    // does an echo whose whole lines have died away. (The saturator holds everything else
    // within ±1.)
    quietSamples = loudest < forgottenLevel ? quietSamples + numSamples : 0;
    if (! finite || quietSamples >= length)
        reset();
}

void DubEcho::readTapsOneByOne (std::int64_t firstSample, int from, int to, double delay, double longestRead,
                                double wowCyclesPerSample) noexcept
{
    const int length = lineLength();

    for (int j = from; j < to; ++j)
    {
        const float wowPhase = vemla::phaseAtSample (firstSample + j, wowCyclesPerSample);
        const double readDelay = std::min (delay * (1.0 + wowDepth * vemla::sineOfPhase (wowPhase)), longestRead);

        int w = writeIndex + j;
        if (w >= length)
            w -= length;
        const auto tap = vemla::tapBehind (w, readDelay, length);
        const int next = tap.index + 1 < length ? tap.index + 1 : 0;

        tapLeft[j] = lineSample (lineLeft, tap.index, next, tap.fraction);
        tapRight[j] = lineSample (lineRight, tap.index, next, tap.fraction);
    }
}

void DubEcho::readTaps (std::int64_t firstSample, int numSamples, double delay, double longestRead,
                        double wowCyclesPerSample) noexcept
{
    int j = 0;

   #if VEMLA_HAS_SSE2
    // The same wow and taps as one by one, four samples at a time and in stages, so that
    // the long chain from sample number to tap of one sample overlaps those of the others.
    // Sample numbers stay exact as doubles, and the chunk spans less than a wow cycle.
    const auto end = firstSample + numSamples;
    const bool fourAtATime = std::abs ((double) firstSample) < exactDoubles && std::abs ((double) end) < exactDoubles
                          && (double) numSamples * wowCyclesPerSample < 0.5;

    if (fourAtATime)
    {
        const int length = lineLength();
        const int fours = numSamples / 4 * 4;
        alignas (16) float wow[chunkSamples];
        alignas (16) int indices[chunkSamples];
        alignas (16) float fractions[chunkSamples];

        // The wow. A chunk spans a tiny part of a wow cycle, so its phases mostly lie within
        // one whole cycle and one quarter of the sine's fold; then they need neither the
        // whole-cycle check nor the fold's selects. Otherwise a sample's whole cycles are
        // those of the chunk's first sample or one more.
        {
            const double first = (double) firstSample;
            const double firstWhole = std::floor (first * wowCyclesPerSample);
            const double lastCycles = (first + (double) (fours - 1)) * wowCyclesPerSample;
            const float firstPhase = (float) (first * wowCyclesPerSample - firstWhole);
            const float lastPhase = (float) (lastCycles - firstWhole);
            const int quarter = quarterOfPhase (firstPhase);
            const bool oneQuarter = std::floor (lastCycles) == firstWhole && lastPhase < 1.0f
                                 && quarterOfPhase (lastPhase) == quarter;

            const __m128d cyclesPerSample = _mm_set1_pd (wowCyclesPerSample);
            const __m128d whole = _mm_set1_pd (firstWhole), nextWhole = _mm_set1_pd (firstWhole + 1.0);
            const __m128d one = _mm_set1_pd (1.0), four = _mm_set1_pd (4.0);
            __m128d samples01 = _mm_setr_pd (first, first + 1.0), samples23 = _mm_setr_pd (first + 2.0, first + 3.0);

            auto nextPhases = [&] (auto phaseOfTwo)
            {
                const __m128 phase = _mm_movelh_ps (phaseOfTwo (samples01), phaseOfTwo (samples23));
                samples01 = _mm_add_pd (samples01, four);
                samples23 = _mm_add_pd (samples23, four);
                return phase;
            };
            auto inOneCycle = [&] (__m128d samples)
            {
                return _mm_cvtpd_ps (_mm_sub_pd (_mm_mul_pd (samples, cyclesPerSample), whole));
            };
            auto acrossCycles = [&] (__m128d samples)
            {
                const __m128d cycles = _mm_mul_pd (samples, cyclesPerSample);
                const __m128d floor = _mm_add_pd (whole, _mm_and_pd (_mm_cmpge_pd (cycles, nextWhole), one));
                return _mm_cvtpd_ps (_mm_sub_pd (cycles, floor));
            };
            auto wowIn = [&] (auto fold)
            {
                for (int i = 0; i < fours; i += 4)
                    _mm_store_ps (wow + i, _mm_mul_ps (_mm_set1_ps (wowDepth), sineOfFoldedPhaseFour (fold (nextPhases (inOneCycle)))));
            };

            if (oneQuarter && quarter == 0)
                wowIn (foldFourPhasesIn<0>);
            else if (oneQuarter && quarter == 1)
                wowIn (foldFourPhasesIn<1>);
            else if (oneQuarter && quarter == 2)
                wowIn (foldFourPhasesIn<2>);
            else if (oneQuarter)
                wowIn (foldFourPhasesIn<3>);
            else
                for (int i = 0; i < fours; i += 4)
                {
                    const __m128 phase = nextPhases (acrossCycles);
                    // A hair below a whole cycle rounds up to 1 in float: that is phase 0.
                    const __m128 wrapped = _mm_and_ps (_mm_cmplt_ps (phase, _mm_set1_ps (1.0f)), phase);
                    _mm_store_ps (wow + i, _mm_mul_ps (_mm_set1_ps (wowDepth), sineOfPhaseFour (wrapped)));
                }
        }

        // Where each sample reads (tapBehind): every delay is positive, so truncation is its
        // floor; between two samples it reads one further back; the delay never reaches a
        // whole line back, so one wrap is enough.
        {
            const __m128d delays = _mm_set1_pd (delay);
            const __m128d longest = _mm_set1_pd (longestRead);
            const __m128d one = _mm_set1_pd (1.0);
            const __m128i lengths = _mm_set1_epi32 (length);
            int w = writeIndex;
            __m128i written = _mm_setr_epi32 (w, w + 1, w + 2, w + 3);
            written = _mm_sub_epi32 (written, _mm_andnot_si128 (_mm_cmplt_epi32 (written, lengths), lengths));

            for (int i = 0; i < fours; i += 4)
            {
                const __m128 wowFour = _mm_load_ps (wow + i);
                const __m128d delay01 = _mm_min_pd (longest, _mm_mul_pd (delays, _mm_add_pd (one, _mm_cvtps_pd (wowFour))));
                const __m128d delay23 = _mm_min_pd (longest, _mm_mul_pd (delays, _mm_add_pd (one, _mm_cvtps_pd (_mm_movehl_ps (wowFour, wowFour)))));

                const __m128i whole01 = _mm_cvttpd_epi32 (delay01);
                const __m128i whole23 = _mm_cvttpd_epi32 (delay23);
                const __m128d part01 = _mm_sub_pd (delay01, _mm_cvtepi32_pd (whole01));
                const __m128d part23 = _mm_sub_pd (delay23, _mm_cvtepi32_pd (whole23));
                const __m128 between = _mm_shuffle_ps (_mm_castpd_ps (_mm_cmpgt_pd (part01, _mm_setzero_pd())),
                                                       _mm_castpd_ps (_mm_cmpgt_pd (part23, _mm_setzero_pd())),
                                                       _MM_SHUFFLE (2, 0, 2, 0));
                _mm_store_ps (fractions + i, _mm_and_ps (between, _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (one, part01)),
                                                                                _mm_cvtpd_ps (_mm_sub_pd (one, part23)))));

                __m128i index = _mm_add_epi32 (_mm_sub_epi32 (written, _mm_unpacklo_epi64 (whole01, whole23)),
                                               _mm_castps_si128 (between));
                index = _mm_add_epi32 (index, _mm_and_si128 (_mm_cmplt_epi32 (index, _mm_setzero_si128()), lengths));
                _mm_store_si128 (reinterpret_cast<__m128i*> (indices + i), index);

                written = _mm_add_epi32 (written, _mm_set1_epi32 (4));
                written = _mm_sub_epi32 (written, _mm_andnot_si128 (_mm_cmplt_epi32 (written, lengths), lengths));
            }
        }

        // The reads: four neighbours and their next samples at once where none wraps.
        for (int i = 0; i < fours; i += 4)
        {
            const int index0 = indices[i];
            const __m128 fraction = _mm_load_ps (fractions + i);

            if (indices[i + 3] == index0 + 3 && indices[i + 1] == index0 + 1 && indices[i + 2] == index0 + 2
                && index0 + 4 < length)
            {
                const float* l = &lineLeft[(std::size_t) index0];
                const float* r = &lineRight[(std::size_t) index0];
                const __m128 l0 = _mm_loadu_ps (l), l1 = _mm_loadu_ps (l + 1);
                const __m128 r0 = _mm_loadu_ps (r), r1 = _mm_loadu_ps (r + 1);
                _mm_store_ps (tapLeft + i, _mm_add_ps (l0, _mm_mul_ps (_mm_sub_ps (l1, l0), fraction)));
                _mm_store_ps (tapRight + i, _mm_add_ps (r0, _mm_mul_ps (_mm_sub_ps (r1, r0), fraction)));
            }
            else
            {
                for (int k = i; k < i + 4; ++k)
                {
                    const int next = indices[k] + 1 < length ? indices[k] + 1 : 0;
                    tapLeft[k] = lineSample (lineLeft, indices[k], next, fractions[k]);
                    tapRight[k] = lineSample (lineRight, indices[k], next, fractions[k]);
                }
            }
        }

        j = fours;
    }
   #endif

    readTapsOneByOne (firstSample, j, numSamples, delay, longestRead, wowCyclesPerSample);
}

void DubEcho::filterFeedback (const float* input, int numSamples, float feedback) noexcept
{
    // Ping-pong: each side is fed from the other, filtered once more per repeat.
   #if VEMLA_HAS_SSE2
    // The four filters in the lanes of one: the high-passes at sample j beside the low-passes
    // at sample j - 2, which take what the high-passes gave two steps before (one step would
    // put the high-pass output on the low-passes' chain of states).
    FourFilters filters (highPassLeft, highPassRight, lowPassLeft, lowPassRight);
    const __m128i allLanes = _mm_set1_epi32 (-1);
    const __m128i highPasses = _mm_setr_epi32 (-1, -1, 0, 0);
    alignas (16) float lows[2 * chunkSamples];
    __m128 low, high, older = _mm_setzero_ps(), newer = _mm_setzero_ps();

    auto taps = [this] (int j) { return _mm_unpacklo_ps (_mm_load_ss (tapRight + j), _mm_load_ss (tapLeft + j)); };
    auto shift = [&]
    {
        older = newer;
        newer = high;
    };
    // The first two and last two steps run only the lanes that have a sample.
    auto partStep = [&] (int j)
    {
        const __m128i lanes = _mm_and_si128 (j < numSamples ? allLanes : _mm_andnot_si128 (highPasses, allLanes),
                                             j >= 2 ? allLanes : highPasses);
        filters.tickLanes (_mm_movelh_ps (j < numSamples ? taps (j) : _mm_setzero_ps(), older), _mm_castsi128_ps (lanes), low, high);
        if (j >= 2)
            _mm_storeh_pi (reinterpret_cast<__m64*> (lows + 2 * (j - 2)), low);
        shift();
    };

    partStep (0);
    partStep (1);
    for (int j = 2; j < numSamples; ++j)
    {
        filters.tick (_mm_movelh_ps (taps (j), older), low, high);
        _mm_storeh_pi (reinterpret_cast<__m64*> (lows + 2 * (j - 2)), low);
        shift();
    }
    for (int j = std::max (2, numSamples); j < numSamples + 2; ++j)
        partStep (j);
    filters.storeStates (highPassLeft, highPassRight, lowPassLeft, lowPassRight);

    for (int j = 0; j < numSamples; ++j)
    {
        feedLeft[j] = lows[2 * j] * feedback + input[j];
        feedRight[j] = lows[2 * j + 1] * feedback;
    }
   #else
    for (int j = 0; j < numSamples; ++j)
    {
        feedLeft[j] = lowPassLeft.low (highPassLeft.high (tapRight[j])) * feedback + input[j];
        feedRight[j] = lowPassRight.low (highPassRight.high (tapLeft[j])) * feedback;
    }
   #endif
}

void DubEcho::writeFeed (int numSamples) noexcept
{
    // The chunk goes into the lines in at most two runs, split where the write index wraps.
    const int length = lineLength();
    const int beforeWrap = std::min (numSamples, length - writeIndex);
    std::copy (feedLeft, feedLeft + beforeWrap, lineLeft.begin() + writeIndex);
    std::copy (feedRight, feedRight + beforeWrap, lineRight.begin() + writeIndex);
    std::copy (feedLeft + beforeWrap, feedLeft + numSamples, lineLeft.begin());
    std::copy (feedRight + beforeWrap, feedRight + numSamples, lineRight.begin());

    writeIndex += numSamples;
    if (writeIndex >= length)
        writeIndex -= length;
    oldSamples.wrote (numSamples, length);
}

} // namespace vemla
