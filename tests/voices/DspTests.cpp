/*
 * Tests the shared DSP pieces. For the state-variable filter it checks the coefficient limits, the
 * kept states, the output split and the block forms. It also checks the noise source's range and
 * how voices seed it, the decay factor, the poly-BLEP residual and morph oscillator, fastTanh in
 * scalar and buffer form, and sineOfPhase. Most checks compare against standard library maths or
 * against the sample-by-sample form of the same code.
 */
#include "voices/ClickEngine.h"
#include "voices/Dsp.h"
#include "voices/HatEngine.h"
#include "voices/KickEngine.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace vemla;
using vemla::test::renderInto;

namespace
{
// A cutoff, Q and rate given to setCoefficients, with the cutoff and damping k it must really use.
// Cutoffs are held between 15 Hz and 0.45 x rate, Q is held at 0.3 from below, and k = 1 / Q. For
// example, 30000 Hz at 44100 becomes 19845.
struct ClampCase
{
    float cutoffHz, q, sampleRate;
    float expectedCutoffHz, expectedDamping;
};

const ClampCase clampCases[] = {
    { 30000.0f, 1.0f,   44100.0f, 19845.0f, 1.0f },          // held at 0.45 x rate
    { 25000.0f, 0.707f, 48000.0f, 21600.0f, 1.0f / 0.707f },
    { 5.0f,     1.0f,   44100.0f, 15.0f,    1.0f },           // held at 15 Hz
    { -200.0f,  1.0f,   44100.0f, 15.0f,    1.0f },
    { 1000.0f,  0.1f,   44100.0f, 1000.0f,  1.0f / 0.3f },    // q held at 0.3
    { 1000.0f,  2.0f,   44100.0f, 1000.0f,  0.5f },
    { 10.0f,    1.0f,   20.0f,    9.0f,     1.0f },           // the upper limit wins when both apply
};
} // namespace

// The cutoff in use is read back from the coefficients as g = a2 / a1, which must equal tan(pi x
// cutoff / rate); for 1000 Hz at 44100 Hz that is about 0.0714. The relations a1 = 1 / (1 + g(g +
// k)) and a3 = g x a2 are checked to float precision.
TEST (StateVariableFilter, CoefficientsHoldTheCutoffAndQInRange)
{
    for (const auto& c : clampCases)
    {
        StateVariableFilter filter;
        filter.setCoefficients (c.cutoffHz, c.q, c.sampleRate);

        const float g = filter.a2 / filter.a1;
        const float expectedG = std::tan (kPi * c.expectedCutoffHz / c.sampleRate);
        EXPECT_NEAR (g, expectedG, 1.0e-4f * std::max (1.0f, expectedG)) << "cutoff " << c.cutoffHz;
        EXPECT_FLOAT_EQ (filter.k, c.expectedDamping) << "q " << c.q;
        EXPECT_FLOAT_EQ (filter.a1, 1.0f / (1.0f + g * (g + filter.k)));
        EXPECT_FLOAT_EQ (filter.a3, g * filter.a2);
    }
}

// Ten samples of a constant 1 load the two integrator states. A new cutoff and Q must leave ic1
// and ic2 exactly as they were.
TEST (StateVariableFilter, NewCoefficientsKeepTheStates)
{
    StateVariableFilter filter;
    filter.setCoefficients (1000.0f, 1.0f, 48000.0f);
    for (int i = 0; i < 10; ++i)
        filter.tick (1.0f);
    const float ic1 = filter.ic1, ic2 = filter.ic2;

    filter.setCoefficients (3000.0f, 2.0f, 48000.0f);
    EXPECT_EQ (filter.ic1, ic1);
    EXPECT_EQ (filter.ic2, ic2);
}

TEST (StateVariableFilter, SplitsASignalIntoLowBandAndHigh)
{
    // The outputs of one tick add back up to the input: low + k band + high = x.
    StateVariableFilter filter;
    filter.setCoefficients (800.0f, 0.9f, 44100.0f);
    for (int i = 0; i < 200; ++i)
    {
        const float x = std::sin (0.05f * (float) i);
        const auto out = filter.tick (x);
        EXPECT_NEAR (out.low + filter.k * out.band + out.high, x, 1.0e-5f);
    }
}

TEST (StateVariableFilter, TheBlockFiltersMatchTheSampleBySampleOnesToRounding)
{
    // The sample voice's low-pass and the echo's band filters run two samples per step;
    // across their cutoff ranges, odd and even buffer lengths and a loud, ragged input,
    // they stay within 2e-6 of low() and high().
    for (bool lowPass : { true, false })
    {
        for (float rate : { 44100.0f, 48000.0f, 96000.0f })
        {
            for (float cutoff : { 280.0f, 1000.0f, 1914.0f, 2800.0f, 6000.0f, 20000.0f })
            {
                StateVariableFilter bySample, byBlock;
                bySample.setCoefficients (cutoff, 0.707f, rate);
                // byBlock starts as a copy, so both filters begin with the same coefficients and
                // the same states.
                byBlock = bySample;

                std::vector<float> in (4096), expected (4096), got (4096);
                for (size_t i = 0; i < in.size(); ++i)
                    in[i] = std::sin (0.031f * (float) i) + ((i * 7919u) % 13u == 0 ? 0.9f : -0.2f);
                for (size_t i = 0; i < in.size(); ++i)
                    expected[i] = lowPass ? bySample.low (in[i]) : bySample.high (in[i]);

                // The block filter is fed pieces of length 1, 2, up to 63 and then 1 again, so odd
                // and even lengths both occur. The last piece is cut to what remains of the 4096
                // samples.
                for (size_t start = 0, piece = 1; start < in.size(); start += piece, piece = piece % 63 + 1)
                {
                    const int n = (int) std::min (piece, in.size() - start);
                    if (lowPass)
                        byBlock.lowBlock (in.data() + start, got.data() + start, n);
                    else
                        byBlock.highBlock (in.data() + start, got.data() + start, n);
                }

                for (size_t i = 0; i < in.size(); ++i)
                    ASSERT_NEAR (got[i], expected[i], 2.0e-6f) << (lowPass ? "low" : "high") << " pass, "
                                                              << rate << " Hz rate, " << cutoff << " Hz, sample " << i;
            }
        }
    }
}

// 100000 draws must all fall in [-1, 1); the test allows -1 but never 1.
TEST (NoiseSource, StaysInsideMinusOneToOne)
{
    NoiseSource noise;
    for (int i = 0; i < 100000; ++i)
    {
        const float x = noise.next();
        ASSERT_GE (x, -1.0f);
        ASSERT_LT (x, 1.0f);
    }
}

namespace
{
struct NoiseVoiceCase
{
    const char* name;
    std::function<std::unique_ptr<IEngine>()> make;
};

// The voices that use a noise source, made through factories so that each case can build fresh
// instances.
const NoiseVoiceCase noiseVoices[] = {
    { "kick",  [] { return std::make_unique<KickEngine>(); } },
    { "hat",   [] { return std::make_unique<HatEngine>(); } },
    { "click", [] { return std::make_unique<ClickEngine>(); } },
};

constexpr int kNoteSamples = 2048;
} // namespace

// Two new voices of the same kind, prepared and played alike, must give identical samples, so
// every new instance starts its noise at the same point.
TEST (NoiseSource, EveryNewVoiceStartsTheSameSequence)
{
    for (const auto& c : noiseVoices)
    {
        auto a = c.make();
        auto b = c.make();
        for (auto* v : { a.get(), b.get() })
        {
            v->prepare (48000.0);
            v->noteOn (60, 1.0f, false, 0);
        }
        EXPECT_EQ (renderInto (*a, kNoteSamples).left, renderInto (*b, kNoteSamples).left) << c.name;
    }
}

TEST (NoiseSource, PrepareAndResetDoNotRestartTheSequence)
{
    // Prepare and reset clear everything else the next note depends on, so if they restarted
    // the noise, the second note would repeat the first one sample for sample.
    for (const auto& c : noiseVoices)
    {
        for (const bool usePrepare : { true, false })
        {
            auto voice = c.make();
            voice->prepare (48000.0);
            voice->noteOn (60, 1.0f, false, 0);
            const auto first = renderInto (*voice, kNoteSamples);

            if (usePrepare)
                voice->prepare (48000.0);
            else
                voice->reset();
            voice->noteOn (60, 1.0f, false, 0);
            const auto second = renderInto (*voice, kNoteSamples);

            EXPECT_NE (first.left, second.left) << c.name << (usePrepare ? " after prepare" : " after reset");
        }
    }
}

// -59.93 dB is 20 log10(e^-6.9). So over the 12000 samples of 0.25 s at 48 kHz the level must fall
// by a factor of e^-6.9, within 0.1 dB. A zero time is treated as one sample and gives e^-6.9 at
// once.
TEST (Envelope, DecayFactorFallsSixtyDecibelsInItsTime)
{
    const float factor = decayFactor (0.25f, 48000.0f);
    const double level = std::pow ((double) factor, 0.25 * 48000.0);
    EXPECT_NEAR (vemla::test::decibels (level), -59.93, 0.1);
    EXPECT_FLOAT_EQ (decayFactor (0.0f, 48000.0f), std::exp (-6.9f));   // at least one sample
}

// With an increment of 0.01, a phase of 0.5 is far from the wrap and gets no correction. At phase
// 0 the residual is -1, and at 0.995, half an increment before the wrap, it is 0.25.
TEST (PolyBlep, ResidualIsZeroAwayFromTheWrap)
{
    EXPECT_EQ (polyBlepResidual (0.5f, 0.01f), 0.0f);
    EXPECT_FLOAT_EQ (polyBlepResidual (0.0f, 0.01f), -1.0f);
    EXPECT_NEAR (polyBlepResidual (0.995f, 0.01f), 0.25f, 1.0e-5f);
}

// The output is computed from the phase the call was given; the phase then moves on by the
// increment and wraps past 1, so 0.995 + 0.01 becomes 0.005.
TEST (PolyBlep, MorphOscillatorGoesFromSawToPulseAndAdvancesThePhase)
{
    float sawPhase = 0.25f, pulsePhase = 0.25f;
    EXPECT_FLOAT_EQ (morphOscillatorTick (&sawPhase, 0.01f, 0.0f, 0.0f), -0.5f);   // 2 x 0.25 - 1
    EXPECT_FLOAT_EQ (morphOscillatorTick (&pulsePhase, 0.01f, 1.0f, 0.0f), 1.0f);  // high half of the pulse
    EXPECT_FLOAT_EQ (sawPhase, 0.26f);

    float wrapping = 0.995f;
    morphOscillatorTick (&wrapping, 0.01f, 0.0f, 0.0f);
    EXPECT_NEAR (wrapping, 0.005f, 1.0e-6f);
}

// Sweeps -20 to 20 in steps of 0.001 against double-precision tanh, within 3e-7. An input of 0
// must give exactly 0, and huge inputs exactly 1 or -1.
TEST (Saturation, FastTanhMatchesTheHyperbolicTangent)
{
    for (float x = -20.0f; x <= 20.0f; x += 0.001f)
        ASSERT_NEAR (fastTanh (x), std::tanh ((double) x), 3.0e-7) << x;
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    EXPECT_EQ (fastTanh (1.0e9f), 1.0f);
    EXPECT_EQ (fastTanh (-1.0e9f), -1.0f);
}

TEST (Saturation, FastTanhOverABufferMatchesTheHyperbolicTangent)
{
    std::vector<float> xs;
    for (float x = -20.0f; x <= 20.0f; x += 0.001f)
        xs.push_back (x);
    auto ys = xs;
    fastTanhInPlace (ys.data(), (int) ys.size());
    for (size_t i = 0; i < xs.size(); ++i)
        ASSERT_NEAR (ys[i], std::tanh ((double) xs[i]), 3.0e-7) << xs[i];

    // Every lane of the four-at-a-time path and the remainder: the edges of the range, a
    // NaN (which must stay NaN so the echoes can notice it) and values too small to matter.
    float edges[] = { 0.0f, 1.0e9f, -1.0e9f, std::numeric_limits<float>::quiet_NaN(), 1.0e-30f, -1.0e-9f, 0.5f };
    fastTanhInPlace (edges, 7);
    EXPECT_EQ (edges[0], 0.0f);
    EXPECT_EQ (edges[1], 1.0f);
    EXPECT_EQ (edges[2], -1.0f);
    EXPECT_TRUE (std::isnan (edges[3]));
    // The tiny inputs 1e-30 and -1e-9 must come back as zero rather than as themselves; a negative
    // zero also compares equal to 0 here.
    EXPECT_EQ (edges[4], 0.0f);
    EXPECT_EQ (edges[5], 0.0f);
    EXPECT_NEAR (edges[6], std::tanh (0.5), 3.0e-7);
}

// sineOfPhase takes a phase in cycles from 0 to 1, and must match sin(2 pi x phase) within 4e-6 at
// 100000 points.
TEST (Sine, FollowsTheSineOverTheWholeCycle)
{
    for (int i = 0; i < 100000; ++i)
    {
        const float phase = (float) i / 100000.0f;
        ASSERT_NEAR (sineOfPhase (phase), std::sin (6.283185307179586 * phase), 4.0e-6) << phase;
    }
}
