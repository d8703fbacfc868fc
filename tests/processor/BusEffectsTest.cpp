/*
 * Checks the per-lane filter, crush and chop, the bus crush and skew, and the dub echo. Inputs are
 * seeded noise or a ramp, so copies can be compared bit for bit with a reference computed sample
 * by sample. Several tests feed pieces of odd lengths, and pass only if block processing gives
 * exactly the sample-wise result. Others check that NaN or infinite input is cleared from every
 * state and that unprepared effects leave buffers untouched.
 */
#include "processor/BusEffects.h"
#include "processor/DubEcho.h"
#include "processor/TrackLaneEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vemla;

namespace
{
// Sample rate for every test except the 32 kHz filter case.
constexpr float rate = 48000.0f;

// The same seed gives the same sequence, which lets two channels or two runs be compared exactly.
std::vector<float> noise (int n, std::uint32_t seed = 1)
{
    vemla::NoiseSource source;
    source.state = seed;
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
        x = 0.5f * source.next();
    return v;
}

// Rises by 1.8 / n per sample from -0.9; with n = 200 the step is 0.009 and the last value is
// 0.891, never quite 0.9.
std::vector<float> ramp (int n)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = -0.9f + 1.8f * (float) i / (float) n;
    return v;
}

// Rounds to the nearest multiple of 1 / q: with q = 8, 0.3 becomes round(2.4) / 8 = 0.25.
float quantised (float x, float q) { return std::round (q * x) / q; }

float peak (const std::vector<float>& v)
{
    float p = 0.0f;
    for (float x : v)
        p = std::max (p, std::abs (x));
    return p;
}

// A strictly greater magnitude is needed to move, so ties keep the earliest index; an empty vector
// gives 0.
int loudestIndex (const std::vector<float>& v)
{
    int best = 0;
    for (int i = 1; i < (int) v.size(); ++i)
        if (std::abs (v[(size_t) i]) > std::abs (v[(size_t) best]))
            best = i;
    return best;
}
} // namespace

//==============================================================================
TEST (LaneFilter, ZeroModulationIsAnOpenLowPass)
{
    // At 32 kHz the 19 kHz corner lies above the filter's limit and is held at 14.4 kHz.
    for (float sampleRate : { 48000.0f, 32000.0f })
    {
        const int n = 512;
        auto left = noise (n, 7), right = noise (n, 9);
        const auto inLeft = left;
        const std::vector<float> modulation ((size_t) n, 0.0f);

        TrackLaneEffects effects;
        effects.filter (left.data(), right.data(), modulation.data(), n, sampleRate);

        vemla::StateVariableFilter reference;
        // At 32 kHz 0.45 * 32000 = 14400 Hz, below 19000. Only the left channel is compared, and
        // ASSERT_EQ needs the same arithmetic as the reference.
        reference.setCoefficients (std::min (19000.0f, 0.45f * sampleRate), 1.8f, sampleRate);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (left[(size_t) i], reference.low (inLeft[(size_t) i])) << "sample " << i << " at " << sampleRate;
            // A loose bound that catches a filter blowing up even if the reference did the same.
            ASSERT_LT (std::abs (left[(size_t) i]), 2.0f);
        }
    }
}

// The reference retunes only on samples 0, 16, 32 and 48, using that sample's modulation. Sample
// 20 turns to high pass at once, but samples 20 to 31 still use the low-pass tuning of sample 16:
// 19000 * sqrt(350 / 19000), about 2579 Hz, with 1.8. From sample 32 the tuning is 20 * sqrt(125),
// about 224 Hz, with 1.2.
TEST (LaneFilter, GoingNegativeSwitchesToHighPassAtOnceAndRetunesOnTheGrid)
{
    const int n = 64, turn = 20;
    auto left = noise (n), right = noise (n, 3);
    const auto input = left;
    std::vector<float> modulation ((size_t) n, 0.5f);
    std::fill (modulation.begin() + turn, modulation.end(), -0.5f);

    TrackLaneEffects effects;
    effects.filter (left.data(), right.data(), modulation.data(), n, rate);

    vemla::StateVariableFilter reference;
    for (int i = 0; i < n; ++i)
    {
        const float m = modulation[(size_t) i];
        if (i % 16 == 0)
            reference.setCoefficients (m >= 0.0f ? 19000.0f * std::pow (350.0f / 19000.0f, m)
                                                 : 20.0f * std::pow (125.0f, -m),
                                       m >= 0.0f ? 1.8f : 1.2f, rate);
        const auto out = reference.tick (input[(size_t) i]);
        ASSERT_EQ (left[(size_t) i], m >= 0.0f ? out.low : out.high) << "sample " << i;
    }
}

TEST (LaneCrush, FullAmountHoldsTwentyFiveSamplesOnEighthSteps)
{
    const int n = 200;
    auto left = ramp (n), right = ramp (n);
    const auto input = left;
    const std::vector<float> modulation ((size_t) n, -1.0f);

    TrackLaneEffects effects;
    effects.crush (left.data(), right.data(), modulation.data(), n);

    for (int i = 0; i < n; ++i)
    {
        // Samples 0 to 23 give -1, so the hold starts at zero; sample 24 takes input[24], held
        // through sample 48, then 49 takes the next.
        const int heldAt = (i + 1) / 25 * 25 - 1;  // the last sample that was taken
        const float expected = heldAt < 0 ? 0.0f : quantised (input[(size_t) heldAt], 8.0f);
        ASSERT_EQ (left[(size_t) i], expected) << "sample " << i;
        ASSERT_EQ (right[(size_t) i], expected) << "sample " << i;
    }
}

TEST (LaneCrush, TinyAmountPassesUnchanged)
{
    auto left = ramp (64), right = ramp (64);
    const auto input = left;
    // An amount of 0.009 must leave the samples bit-identical, not merely close.
    const std::vector<float> modulation (64, 0.009f);

    TrackLaneEffects effects;
    effects.crush (left.data(), right.data(), modulation.data(), 64);

    EXPECT_EQ (left, input);
}

TEST (LaneChop, KeepsOneMinusTheAmount)
{
    // The gain is 1 minus the modulation's magnitude, floored at 0: -0.25 gives 0.75 and 3.0 gives
    // 0.
    const struct { float modulation, gain; } cases[] = {
        { 1.0f, 0.0f }, { -1.0f, 0.0f }, { 0.25f, 0.75f }, { -0.25f, 0.75f }, { 3.0f, 0.0f }, { 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        float left[4] = { 1.0f, -0.5f, 0.25f, 0.8f }, right[4] = { 0.5f, 0.5f, -1.0f, 0.1f };
        const float modulation[4] = { c.modulation, c.modulation, c.modulation, c.modulation };

        // chop is static, so it keeps no state between calls.
        TrackLaneEffects::chop (left, right, modulation, 4);

        EXPECT_FLOAT_EQ (left[1], -0.5f * c.gain) << c.modulation;
        EXPECT_FLOAT_EQ (right[2], -1.0f * c.gain) << c.modulation;
    }
}

TEST (LaneEffects, NonFiniteInputDoesNotStayInTheStates)
{
    TrackLaneEffects effects;
    const std::vector<float> modulation (32, 0.3f);
    std::vector<float> left (32, std::numeric_limits<float>::quiet_NaN()), right (32, INFINITY);
    effects.filter (left.data(), right.data(), modulation.data(), 32, rate);
    effects.crush (left.data(), right.data(), modulation.data(), 32);

    // The later clean pass yields finite output only if this call resets every state that took in
    // NaN or infinity.
    effects.clearStatesThatWentNonFinite();

    auto cleanLeft = noise (32), cleanRight = noise (32, 5);
    effects.filter (cleanLeft.data(), cleanRight.data(), modulation.data(), 32, rate);
    effects.crush (cleanLeft.data(), cleanRight.data(), modulation.data(), 32);
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE (std::isfinite (cleanLeft[(size_t) i]) && std::isfinite (cleanRight[(size_t) i])) << i;
}

//==============================================================================
TEST (BusCrush, FullAmountHoldsSeventeenSamplesOnSixteenthSteps)
{
    const int n = 120;
    auto left = ramp (n), right = ramp (n);
    const auto input = left;

    BusCrush crush;
    crush.process (left.data(), right.data(), n, 1.0f);

    for (int i = 0; i < n; ++i)
    {
        // A full amount gives a hold of 16 * 1 * 1 + 1 = 17 samples with a q of exp2(14 - 10) =
        // 16, the same formulas the piecewise test uses.
        const int heldAt = (i + 1) / 17 * 17 - 1;
        const float expected = heldAt < 0 ? 0.0f : quantised (input[(size_t) heldAt], 16.0f);
        ASSERT_EQ (left[(size_t) i], expected) << "sample " << i;
    }
}

TEST (BusCrush, WetnessGrowsUntilFullAtFiveEighths)
{
    // Wetness is min(1.6 * amount, 1), so 0.625 gives exactly 1 and 0.5 gives 0.8.
    const struct { float amount; bool fullyWet; } cases[] = { { 0.625f, true }, { 0.8f, true }, { 0.5f, false } };

    for (const auto& c : cases)
    {
        auto left = ramp (64), right = ramp (64);
        const auto input = left;

        BusCrush crush;
        crush.process (left.data(), right.data(), 64, c.amount);

        // The hold length is 16a² + 1: for 0.5 that is 5, so the first take is sample 4; for 0.625
        // it is 7.25, so sample 7; for 0.8 it is 11.24, so sample 11.
        const int firstTaken = (int) std::ceil (16.0f * c.amount * c.amount + 1.0f) - 1;
        const float q = std::exp2 (14.0f - 10.0f * c.amount);
        const int i = firstTaken + 1;              // still holding the first sample taken
        const float held = quantised (input[(size_t) firstTaken], q);
        if (c.fullyWet)
            EXPECT_EQ (left[(size_t) i], held) << c.amount;
        else
            EXPECT_FLOAT_EQ (left[(size_t) i], input[(size_t) i] + (held - input[(size_t) i]) * 0.8f) << c.amount;
    }
}

TEST (BusCrush, CrushesExactlyAsTheSampleBySampleHoldWhateverTheAmountsAndPieces)
{
    // Amounts that lengthen and shorten the hold between pieces (a count already past the
    // new length takes at the next sample), with pieces of odd lengths.
    const struct { float amount; int samples; } pieces[] = {
        { 1.0f, 100 }, { 0.1f, 7 }, { 0.3f, 512 }, { 0.93f, 33 }, { 0.0f, 5 }, { 0.5f, 1 },
        { 0.77f, 300 }, { 0.2f, 64 }, { 2.0f, 17 }, { -1.0f, 9 }, { 0.62f, 511 } };

    // The pieces add up to 1559 of the 2000 samples; the rest are processed by neither side and
    // must still match.
    auto left = noise (2000, 21), right = noise (2000, 22);
    auto expectedLeft = left, expectedRight = right;
    BusCrush crush;
    vemla::CrushHold hold;
    int done = 0;

    for (const auto& p : pieces)
    {
        crush.process (left.data() + done, right.data() + done, p.samples, p.amount);

        // Amounts are clamped, so 2.0 acts as 1 and -1.0 as 0, where the hold length is 1 and
        // every sample is taken.
        const float c = std::clamp (p.amount, 0.0f, 1.0f);
        const float q = std::exp2 (14.0f - 10.0f * c);
        const float wet = std::min (1.6f * c, 1.0f);
        for (int i = done; i < done + p.samples; ++i)
        {
            auto& l = expectedLeft[(size_t) i];
            auto& r = expectedRight[(size_t) i];
            // The length need not be whole: 0.1 gives 1.16 samples, so the hold state must carry a
            // fractional count across pieces.
            hold.advance (l, r, 16.0f * c * c + 1.0f);
            l = vemla::CrushHold::crushToward (l, hold.heldLeft, q, wet);
            r = vemla::CrushHold::crushToward (r, hold.heldRight, q, wet);
        }
        done += p.samples;
    }

    ASSERT_EQ (left, expectedLeft);
    ASSERT_EQ (right, expectedRight);
}

//==============================================================================
TEST (BusSkew, DoesNothingBeforePrepare)
{
    auto left = ramp (64), right = ramp (64);
    const auto input = left;
    BusSkew skew;
    // Even a full amount must leave the input untouched until prepare gives the skew its line.
    skew.process (left.data(), right.data(), 64, 1.0f);
    EXPECT_EQ (left, input);
}

TEST (BusSkew, DelaysByOneAndAHalfMillisecondsWithoutAmount)
{
    BusSkew skew;
    skew.prepare (rate);
    std::vector<float> left (512, 0.0f), right (512, 0.0f);
    left[0] = right[0] = 1.0f;

    skew.process (left.data(), right.data(), 512, 0.0f);

    // With amount 0 the depth is 0 and the delay is 0.0015 * 48000 = 72 samples, so the impulse
    // reappears at index 72; the tolerance allows for the interpolated tap.
    EXPECT_EQ (loudestIndex (left), 72);
    EXPECT_NEAR (left[72], 1.0f, 1.0e-3f);
}

TEST (BusSkew, FullAmountSweepsWithinTheLine)
{
    BusSkew skew;
    skew.prepare (rate);
    std::vector<float> left (512), right (512);
    // 400 pieces of 512 samples, about 4.3 s, cover more than a full cycle of the 0.55 Hz sweep.
    for (int piece = 0; piece < 400; ++piece)
    {
        std::fill (left.begin(), left.end(), 0.5f);
        std::fill (right.begin(), right.end(), -0.5f);
        skew.process (left.data(), right.data(), 512, 1.0f);
    }
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ (left[(size_t) i], 0.5f) << i;   // a constant stays constant
}

namespace
{
/** The skew sample by sample: both sweeps from the song sample, the tap behind the write index. */
struct ReferenceSkew
{
    std::vector<float> lineLeft, lineRight;
    int writeIndex = 0;
    // Song position of the next sample; both phases are computed from it directly, so results
    // depend only on position, not on how the samples were split into pieces.
    std::int64_t clock = 0;

    explicit ReferenceSkew (int length) : lineLeft ((size_t) length), lineRight ((size_t) length) {}

    void process (float* left, float* right, int n, float amount)
    {
        const int length = (int) lineLeft.size();
        const float depth = amount * 0.0045f * rate;
        const float base = 0.0015f * rate + depth;
        for (int i = 0; i < n; ++i)
        {
            const float slow = vemla::phaseAtSample (clock + i, (double) 0.55f / rate);
            const float fast = vemla::phaseAtSample (clock + i, (double) 5.3f / rate);
            // The current sample is written before the tap is read, so the delay is measured from
            // the sample just written.
            lineLeft[(size_t) writeIndex] = left[i];
            lineRight[(size_t) writeIndex] = right[i];
            const float sweep = 0.2f * vemla::sineOfPhase (fast) + 0.8f * vemla::sineOfPhase (slow);
            const auto tap = vemla::tapBehind (writeIndex, (double) (sweep * depth + base), length);
            // Linear interpolation between the tap and the sample after it, wrapping to index 0 at
            // the end of the line.
            const auto next = tap.index + 1 < length ? tap.index + 1 : 0;
            left[i] = lineLeft[(size_t) tap.index] + (lineLeft[(size_t) next] - lineLeft[(size_t) tap.index]) * tap.fraction;
            right[i] = lineRight[(size_t) tap.index] + (lineRight[(size_t) next] - lineRight[(size_t) tap.index]) * tap.fraction;
            writeIndex = (writeIndex + 1) % length;
        }
        clock += n;
    }
};
} // namespace

TEST (BusSkew, SweepsExactlyAsTheSampleBySampleFormulaAnywhereInTheSong)
{
    // Song positions from before the start to far beyond any song, where the sweeps' clock
    // leaves the fast path.
    const std::int64_t starts[] = { 0, -70001, (std::int64_t) 1 << 31, ((std::int64_t) 1 << 40) + 3,
                                    ((std::int64_t) 1 << 51) - 1000, ((std::int64_t) 1 << 51) + 5,
                                    ((std::int64_t) 1 << 60) + 12345 };

    for (const auto start : starts)
    {
        BusSkew skew;
        skew.prepare (rate);
        // The reference takes the skew's own line length, so both wrap at the same index.
        ReferenceSkew reference (skew.lineLength());
        skew.alignClock (start);
        reference.clock = start;

        auto left = noise (6000, 11), right = noise (6000, 12);
        auto expectedLeft = left, expectedRight = right;
        int done = 0;
        // Seven piece sizes, three times each, 4344 of the 6000 samples.
        for (int n : { 512, 3, 100, 64, 1, 511, 257 })
            for (int repeat = 0; repeat < 3; ++repeat)
            {
                skew.process (left.data() + done, right.data() + done, n, 0.7f);
                reference.process (expectedLeft.data() + done, expectedRight.data() + done, n, 0.7f);
                done += n;
            }

        ASSERT_EQ (left, expectedLeft) << start;
        ASSERT_EQ (right, expectedRight) << start;
    }
}

TEST (BusSkew, NonFiniteInputIsForgotten)
{
    BusSkew skew;
    skew.prepare (rate);
    std::vector<float> left (512, std::numeric_limits<float>::quiet_NaN()), right (512, 0.0f);
    // At amount 0.5 the delay stays between 72 and 288 samples, so the zero piece that follows
    // reads back samples from this NaN piece.
    skew.process (left.data(), right.data(), 512, 0.5f);

    std::fill (left.begin(), left.end(), 0.0f);
    skew.process (left.data(), right.data(), 512, 0.5f);
    // Exact zeros show the NaN samples were cleared from the line, not just hidden.
    for (float x : left)
        ASSERT_EQ (x, 0.0f);
}

//==============================================================================
namespace
{
/** Feeds one impulse into the echo and collects both returns. */
struct EchoRun
{
    DubEcho echo;
    std::vector<float> left, right;

    EchoRun() { echo.prepare (rate); }

    // samples is rounded up to whole pieces of 512: 48000 becomes 94 pieces, 48128 samples. Only
    // sample 0 of the first piece carries the impulse.
    void run (long samples, float delaySeconds, float feedback, float impulse = 0.5f)
    {
        std::vector<float> input (512, 0.0f), l (512), r (512);
        for (long done = 0; done < samples; done += 512)
        {
            std::fill (input.begin(), input.end(), 0.0f);
            std::fill (l.begin(), l.end(), 0.0f);
            std::fill (r.begin(), r.end(), 0.0f);
            if (done == 0)
                input[0] = impulse;
            echo.process (input.data(), l.data(), r.data(), 512, delaySeconds, feedback, 0.5f, 1.0f);
            left.insert (left.end(), l.begin(), l.end());
            right.insert (right.end(), r.begin(), r.end());
        }
    }
};

// The end is clamped to the vector size, so callers may pass any upper bound.
double sum (const std::vector<float>& v, size_t from, size_t to)
{
    double s = 0.0;
    for (size_t i = from; i < std::min (to, v.size()); ++i)
        s += v[i];
    return s;
}
} // namespace

TEST (DubEcho, FeedbackZeroGivesOneRepeatOnTheLeft)
{
    EchoRun e;
    const float delay = 0.25f;
    e.run (4 * 12000, delay, 0.0f);

    const int at = loudestIndex (e.left);
    // 0.25 s is 12000 samples; the allowed 37-sample spread leaves room for the wow to move the
    // repeat.
    EXPECT_NEAR (at, 12000, 12000 * 0.003 + 1);
    // The left channel sums to tanh(0.5), about 0.462, so the impulse comes back once, shaped by
    // tanh. Everything from two samples past the peak must sum to exactly zero.
    EXPECT_NEAR (sum (e.left, 0, e.left.size()), std::tanh (0.5), 0.01);
    EXPECT_EQ (sum (e.left, (size_t) at + 2, e.left.size()), 0.0);
    for (float x : e.right)
        ASSERT_EQ (x, 0.0f);
}

TEST (DubEcho, RepeatsChangeSide)
{
    EchoRun e;
    e.run (3 * 12000 + 2000, 0.25f, 0.9f);

    // With feedback the first repeat is on the left at about 12000 samples and the second on the
    // right at about 24000. The right channel must sum to zero before 20000.
    EXPECT_NEAR (loudestIndex (e.left), 12000, 40);
    const std::vector<float> secondRight (e.right.begin() + 20000, e.right.begin() + 30000);
    EXPECT_NEAR (20000 + loudestIndex (secondRight), 24000, 80);
    double energy = 0.0;
    for (size_t i = 23000; i < 25000; ++i)
        energy += std::abs (e.right[i]);
    EXPECT_GT (energy, 0.01);
    EXPECT_EQ (sum (e.right, 0, 20000), 0.0);
}

TEST (DubEcho, DelayIsHeldInsideTheLines)
{
    {
        EchoRun e;                        // shorter than 8 samples
        // 1e-5 s is under half a sample at 48 kHz, held up to the minimum, which lands the repeat
        // near sample 8.
        e.run (512, 1.0e-5f, 0.0f);
        EXPECT_NEAR (loudestIndex (e.left), 8, 1);
    }
    {
        EchoRun e;                        // longer than the lines: held at the far end, and
        const int length = e.echo.lineLength();   // the wow never reads past the oldest sample
        e.run (length + 1024, 10.0f, 0.5f);
        const int at = loudestIndex (e.left);
        // At 10 s the delay is held at the far end of the line; the lower bound allows the wow to
        // pull the repeat 0.3 % earlier, and the upper bound keeps it within the line.
        EXPECT_GE (at, (int) ((length - 8) * 0.997) - 1);
        EXPECT_LE (at, length - 1);
        EXPECT_NEAR (sum (e.left, 0, e.left.size()), std::tanh (0.5), 0.02);
    }
}

TEST (DubEcho, NonFiniteInputIsForgotten)
{
    DubEcho echo;
    echo.prepare (rate);
    std::vector<float> input (512, std::numeric_limits<float>::quiet_NaN()), left (512, 0.0f), right (512, 0.0f);
    // A 1 ms delay with 0.9 feedback would keep any NaN circulating through the lines if it were
    // not cleared.
    echo.process (input.data(), left.data(), right.data(), 512, 0.001f, 0.9f, 0.5f, 1.0f);

    std::fill (input.begin(), input.end(), 0.0f);
    for (int piece = 0; piece < 10; ++piece)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        echo.process (input.data(), left.data(), right.data(), 512, 0.001f, 0.9f, 0.5f, 1.0f);
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (left[(size_t) i] == 0.0f && right[(size_t) i] == 0.0f) << "piece " << piece;
    }
}

TEST (DubEcho, DoesNothingBeforePrepare)
{
    DubEcho echo;
    // Only input[0] is 1; the rest are zero-initialised.
    float input[16] = { 1.0f }, left[16] = {}, right[16] = {};
    echo.process (input, left, right, 16, 0.001f, 0.5f, 0.5f, 1.0f);
    for (float x : left)
        EXPECT_EQ (x, 0.0f);
}

TEST (DubEcho, SilentPiecesKeepTheWowAndLinesInStep)
{
    // One echo skips its silent pieces, the other is kept busy by an inaudible input;
    // the repeat of a later impulse must come out the same from both.
    auto runWith = [] (float quietInput)
    {
        DubEcho echo;
        echo.prepare (rate);
        std::vector<float> input (512), left (512), right (512), out;
        for (int piece = 0; piece < 120; ++piece)
        {
            // Pieces 0 to 59 get the quiet input, and piece 60 adds an impulse at sample 100,
            // number 30820 of the run. The 0.4 s delay puts its first repeat 19200 samples later,
            // well inside the 120 pieces.
            std::fill (input.begin(), input.end(), piece < 60 ? quietInput : 0.0f);
            if (piece == 60)
                input[100] = 0.5f;
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            echo.process (input.data(), left.data(), right.data(), 512, 0.4f, 0.6f, 0.5f, 1.0f);
            // Each piece appends its left half then its right half, so both runs interleave
            // identically and compare index by index.
            out.insert (out.end(), left.begin(), left.end());
            out.insert (out.end(), right.begin(), right.end());
        }
        return out;
    };

    const auto skipping = runWith (0.0f);
    const auto busy = runWith (1.0e-30f);
    ASSERT_EQ (skipping.size(), busy.size());
    for (size_t i = 0; i < skipping.size(); ++i)
        ASSERT_NEAR (skipping[i], busy[i], 1.0e-12f) << i;
    // Without this the test would also pass if neither run produced any repeat.
    EXPECT_GT (peak (skipping), 0.1f);
}
