/*
 * Checks that the fast low-pass and saturator routines give the same bits as their reference
 * forms. lowPassBlock and lowPassBlockStereo are compared with StateVariableFilter::lowBlock, fed
 * in pieces of mixed lengths. saturateInPlace is compared with the four-lane fastTanhOfFour, and
 * the eight-lane form with the four-lane one where AVX2 is present. Equality is tested with
 * memcmp, so zeros of opposite sign differ and NaNs match only when their bits agree.
 */
#include "voices/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace vemla;

namespace
{
/** A repeatable signal with the odd large step, so that no sum is trivially zero. */
std::vector<float> testSignal (int length, std::uint32_t seed)
{
    // Each value comes from a xorshift step with shifts of 13, 17 and 5. A seed of 0 would stay 0,
    // so the tests pass non-zero seeds.
    std::vector<float> x ((size_t) length);
    for (auto& v : x)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // The signed 32-bit state is scaled by 1e-9 when it is a multiple of 11 and by 2e-10
        // otherwise. So the large steps reach about 2.1 and the rest about 0.43.
        v = (float) (std::int32_t) seed * (seed % 11 == 0 ? 1.0e-9f : 2.0e-10f);
    }
    return x;
}

// Compares bit patterns rather than values, unlike ==.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// A cutoff and rate for the filter. The list includes 30000 Hz at 44100 and 15 Hz, which
// setCoefficients holds to the ends of its range.
struct FilterCase
{
    float cutoffHz, rate;
};

const FilterCase filterCases[] = {
    { 1912.0f, 48000.0f }, { 5000.0f, 44100.0f }, { 20000.0f, 48000.0f },
    { 700.0f, 96000.0f },  { 30000.0f, 44100.0f }, { 15.0f, 48000.0f },
};

// Piece lengths as a voice meets them: whole chunks, odd ends, single samples, none.
const int pieceLengths[] = { 64, 1, 2, 3, 4, 5, 7, 8, 0, 63, 9, 64, 33 };
} // namespace

// After every piece the fast block's integrator states must match lowBlock's bit for bit, and at
// the end every output sample must match as well.
TEST (LowPassBlock, GivesTheNumbersOfLowBlock)
{
    for (const auto& c : filterCases)
    {
        StateVariableFilter reference;
        reference.setCoefficients (c.cutoffHz, 0.707f, c.rate);
        StateVariableFilter fast = reference;

        const auto in = testSignal (2000, 7u);
        std::vector<float> expected (in.size()), got (in.size());
        // k counts pieces and cycles through pieceLengths; the last piece is cut to what remains.
        // A zero-length piece leaves start where it is and checks only that the states are
        // unchanged.
        for (size_t start = 0, k = 0; start < in.size(); ++k)
        {
            const int n = (int) std::min ((size_t) pieceLengths[k % std::size (pieceLengths)], in.size() - start);
            reference.lowBlock (in.data() + start, expected.data() + start, n);
            lowPassBlock (fast, in.data() + start, got.data() + start, n, [] {});
            start += (size_t) n;
            ASSERT_TRUE (sameBits (fast.ic1, reference.ic1) && sameBits (fast.ic2, reference.ic2))
                << c.cutoffHz << " Hz at " << c.rate << ", after sample " << start;
        }
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_TRUE (sameBits (got[i], expected[i])) << c.cutoffHz << " Hz at " << c.rate << ", sample " << i;
    }
}

// Left and right carry different signals, made from seeds 3 and 99, through one stereo call. Each
// side must equal its own mono lowBlock, both in output and in final states.
TEST (LowPassBlock, StereoGivesEachSideTheNumbersOfItsOwnLowBlock)
{
    for (const auto& c : filterCases)
    {
        StateVariableFilter referenceLeft, referenceRight;
        referenceLeft.setCoefficients (c.cutoffHz, 0.707f, c.rate);
        referenceRight = referenceLeft;
        StateVariableFilter left = referenceLeft, right = referenceRight;

        const auto inLeft = testSignal (1500, 3u), inRight = testSignal (1500, 99u);
        std::vector<float> expectedLeft (inLeft.size()), expectedRight (inLeft.size()), gotLeft (inLeft.size()), gotRight (inLeft.size());
        for (size_t start = 0, k = 0; start < inLeft.size(); ++k)
        {
            const int n = (int) std::min ((size_t) pieceLengths[k % std::size (pieceLengths)], inLeft.size() - start);
            referenceLeft.lowBlock (inLeft.data() + start, expectedLeft.data() + start, n);
            referenceRight.lowBlock (inRight.data() + start, expectedRight.data() + start, n);
            lowPassBlockStereo (left, right, inLeft.data() + start, inRight.data() + start,
                                gotLeft.data() + start, gotRight.data() + start, n, [] {});
            start += (size_t) n;
        }
        for (size_t i = 0; i < inLeft.size(); ++i)
        {
            ASSERT_TRUE (sameBits (gotLeft[i], expectedLeft[i])) << c.cutoffHz << " Hz, sample " << i;
            ASSERT_TRUE (sameBits (gotRight[i], expectedRight[i])) << c.cutoffHz << " Hz, sample " << i;
        }
        EXPECT_TRUE (sameBits (left.ic1, referenceLeft.ic1) && sameBits (left.ic2, referenceLeft.ic2));
        EXPECT_TRUE (sameBits (right.ic1, referenceRight.ic1) && sameBits (right.ic2, referenceRight.ic2));
    }
}

#if VEMLA_HAS_SSE2
namespace
{
/** fastTanhOfFour of one sample, in lane 0. */
float tanhInLanes (float x)
{
    // _mm_set_ss puts x in lane 0 and zeros in the others; only lane 0 is read back.
    return _mm_cvtss_f32 (detail::fastTanhOfFour (_mm_set_ss (x)));
}

/** Ordinary levels, the clamp, tiny values, both zeros and what a broken input brings. */
std::vector<float> saturatorInputs()
{
    // The 300 test values are tripled to reach about ±6.4. The special values then go in, followed
    // by ± mantissa x 2^e for e from -40 to 5, which runs from about 9e-13 up to about 64.
    std::vector<float> values = testSignal (300, 5u);
    for (float& v : values)
        v *= 3.0f;
    // Each special value goes in at the current middle, so all eleven sit together inside the
    // ordinary run rather than at either end.
    for (float special : { 0.0f, -0.0f, 1.0e-30f, -1.0e-30f, 8.9f, -9.5f, 40.0f, -1.0e6f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN() })
        values.insert (values.begin() + (long) (values.size() / 2), special);
    for (int exponent = -40; exponent <= 5; ++exponent)
        for (float mantissa : { 1.0f, 1.1f, 1.37f, 1.5f, 1.77f, 1.9999f })
            for (float sign : { 1.0f, -1.0f })
                values.push_back (sign * std::ldexp (mantissa, exponent));
    return values;
}
} // namespace

// For every length from 0 to 70 and for offsets 53 apart, each output must equal the four-lane
// tanh of value x drive, times norm, times level, to the bit.
TEST (SaturateInPlace, GivesEverySampleTheNumbersOfTheFourLaneSaturator)
{
    // Also the last samples of a buffer that does not fill a group of four.
    const auto values = saturatorInputs();
    const float drive = 2.25f, norm = 1.0231f, level = 0.85f;
    for (int length = 0; length <= 70; ++length)
    {
        for (int offset = 0; offset + length <= (int) values.size(); offset += 53)
        {
            std::vector<float> got (values.begin() + offset, values.begin() + offset + length);
            saturateInPlace (got.data(), length, drive, norm, level);
            for (int i = 0; i < length; ++i)
            {
                const float expected = tanhInLanes (values[(size_t) (offset + i)] * drive) * norm * level;
                ASSERT_TRUE (sameBits (got[(size_t) i], expected))
                    << "length " << length << ", offset " << offset << ", sample " << i << ": " << got[(size_t) i]
                    << " against " << expected;
            }
        }
    }
}

// With drive, norm and level all 1, saturateInPlace must agree with fastTanhInPlace within 4e-7.
// Wherever fastTanhInPlace gives a NaN, saturateInPlace must give one too.
TEST (SaturateInPlace, StaysWithinRoundingOfFastTanhInPlace)
{
    const auto values = saturatorInputs();
    for (int length : { 1, 2, 3, 5, 7, 64, 67 })
    {
        for (int offset = 0; offset + length <= (int) values.size(); offset += 17)
        {
            std::vector<float> expected (values.begin() + offset, values.begin() + offset + length);
            std::vector<float> got = expected;
            fastTanhInPlace (expected.data(), length);
            saturateInPlace (got.data(), length, 1.0f, 1.0f, 1.0f);
            for (int i = 0; i < length; ++i)
            {
                if (std::isnan (expected[(size_t) i]))
                    ASSERT_TRUE (std::isnan (got[(size_t) i]));
                else
                    ASSERT_NEAR (got[(size_t) i], expected[(size_t) i], 4.0e-7f) << values[(size_t) (offset + i)];
            }
        }
    }
}
#endif

#if VEMLA_AVX2_AT_RUNTIME || VEMLA_AVX2_ALWAYS
namespace
{
// Loads and stores without alignment, so the function can start anywhere in the vector.
VEMLA_AVX2_FUNCTION void tanhOfEight (const float* in, float* out)
{
    _mm256_storeu_ps (out, detail::fastTanhOfEight (_mm256_loadu_ps (in)));
}
} // namespace

// Skipped when the processor lacks AVX2. Otherwise the inputs are padded with 0.5 to a multiple of
// eight, and each group of eight must match two four-lane calls bit for bit.
TEST (SaturateInPlace, EightLanesGiveTheNumbersOfFour)
{
    if (! detail::hasAvx2)
        GTEST_SKIP() << "no AVX2 on this processor";

    auto values = saturatorInputs();
    while (values.size() % 8 != 0)
        values.push_back (0.5f);

    for (size_t i = 0; i < values.size(); i += 8)
    {
        float wide[8], narrow[8];
        tanhOfEight (values.data() + i, wide);
        _mm_storeu_ps (narrow, detail::fastTanhOfFour (_mm_loadu_ps (values.data() + i)));
        _mm_storeu_ps (narrow + 4, detail::fastTanhOfFour (_mm_loadu_ps (values.data() + i + 4)));
        for (int k = 0; k < 8; ++k)
            ASSERT_TRUE (sameBits (wide[k], narrow[k])) << "tanh of " << values[i + (size_t) k];
    }
}
#endif
