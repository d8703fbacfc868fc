/*
 * Checks a shared contract that every voice engine must keep, across nine cases: seven synth
 * engines, plus the sample engine in its perc and stab kinds, both loaded with one shared sine
 * sample. Most tests build voices through the case factories and start them with the same note
 * through startNote. They then render through the StereoBuffer helpers and compare buffers
 * exactly, sample by sample, so two identically started voices must render identically. The
 * contract covers the reported name, adding into the buffers rather than overwriting, summing of
 * two voices, ignoring non-positive counts and out-of-range parameter indices, silence before any
 * note, and finite, bounded output under random settings.
 */
#include "voices/AcidEngine.h"
#include "voices/BassEngine.h"
#include "voices/ClickEngine.h"
#include "voices/HatEngine.h"
#include "voices/KickEngine.h"
#include "voices/PercEngine.h"
#include "voices/SampleEngine.h"
#include "voices/StabEngine.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace vemla;
using vemla::test::StereoBuffer;
using vemla::test::renderInto;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 4096;

// The sample cases keep only the raw pointer from get(), so this shared_ptr must outlive every
// voice; as a namespace-scope constant it does.
const auto testSample = vemla::test::makeSineSample (24000, 44100.0, 9, true);

struct VoiceCase
{
    const char* expectedName;
    std::function<std::unique_ptr<IEngine>()> make;
};

std::unique_ptr<IEngine> makeSampleVoice (int kind)
{
    auto voice = std::make_unique<SampleEngine> (kind);
    voice->mainSample.store (testSample.get());
    return voice;
}

// Both SAMPEL entries expect the same name and differ only in the kind passed to SampleEngine.
const VoiceCase allVoices[] = {
    { "KICK",   [] { return std::make_unique<KickEngine>(); } },
    { "HAT",    [] { return std::make_unique<HatEngine>(); } },
    { "CLICK",  [] { return std::make_unique<ClickEngine>(); } },
    { "PERC",   [] { return std::make_unique<PercEngine>(); } },
    { "BAS",    [] { return std::make_unique<BassEngine>(); } },
    { "STAB",   [] { return std::make_unique<StabEngine>(); } },
    { "VEMLA",  [] { return std::make_unique<AcidEngine>(); } },
    { "SAMPEL", [] { return makeSampleVoice (SampleEngine::perc); } },
    { "SAMPEL", [] { return makeSampleVoice (SampleEngine::stab); } },
};

// Every test that compares renders starts its voices here, so they all get the same rate and note
// and can be compared with exact equality.
std::unique_ptr<IEngine> startNote (const VoiceCase& c)
{
    auto voice = c.make();
    voice->prepare (kRate);
    voice->noteOn (48, 0.8f, true, 2000);
    return voice;
}

// A sample counts as sound if either channel is non-zero; this stops the additive test from
// passing on a voice that renders silence.
bool hasSound (const StereoBuffer& b)
{
    for (std::size_t i = 0; i < b.left.size(); ++i)
        if (b.left[i] != 0.0f || b.right[i] != 0.0f)
            return true;
    return false;
}
} // namespace

TEST (Voices, EachReportsItsName)
{
    for (const auto& c : allVoices)
        EXPECT_EQ (std::string (c.make()->name()), c.expectedName);
}

TEST (Voices, RenderAddsIntoTheBuffersAndNeverOverwrites)
{
    for (const auto& c : allVoices)
    {
        // Two identical voices: one renders into zeros as the reference, the other into buffers
        // prefilled with 0.25, which must then hold exactly 0.25 plus the reference at every
        // sample.
        auto alone = startNote (c);
        auto onTop = startNote (c);

        const auto reference = renderInto (*alone, kBlock);
        StereoBuffer mixed (kBlock, 0.25f);
        mixed.renderFrom (*onTop);

        ASSERT_TRUE (hasSound (reference)) << c.expectedName;
        for (int i = 0; i < kBlock; ++i)
        {
            ASSERT_EQ (mixed.left[(std::size_t) i], 0.25f + reference.left[(std::size_t) i]) << c.expectedName << " at " << i;
            ASSERT_EQ (mixed.right[(std::size_t) i], 0.25f + reference.right[(std::size_t) i]) << c.expectedName << " at " << i;
        }
    }
}

TEST (Voices, TwoVoicesInTheSameBuffersSum)
{
    for (const auto& c : allVoices)
    {
        auto first = startNote (c);
        auto second = startNote (c);
        // A third, identically started voice renders alone; both buffers start at zero, so after
        // the two renders each left sample must equal twice its value.
        const auto one = renderInto (*startNote (c), kBlock);

        StereoBuffer both (kBlock);
        both.renderFrom (*first);
        both.renderFrom (*second);
        for (int i = 0; i < kBlock; ++i)
            ASSERT_EQ (both.left[(std::size_t) i], one.left[(std::size_t) i] + one.left[(std::size_t) i]) << c.expectedName;
    }
}

TEST (Voices, NoSamplesToRenderAddsNothing)
{
    for (const auto& c : allVoices)
    {
        // Zero, minus one and INT_MIN must all leave the 16 prefilled values at 0.5, so a negative
        // count must not be read as a length.
        for (const int count : { 0, -1, INT_MIN })
        {
            auto voice = startNote (c);
            StereoBuffer buffer (16, 0.5f);
            voice->render (buffer.left.data(), buffer.right.data(), count);
            EXPECT_EQ (buffer.left, std::vector<float> (16, 0.5f)) << c.expectedName << " count " << count;
            EXPECT_EQ (buffer.right, std::vector<float> (16, 0.5f)) << c.expectedName << " count " << count;
        }
    }
}

TEST (Voices, OutOfRangeParameterIndicesAreIgnored)
{
    for (const auto& c : allVoices)
    {
        auto untouched = c.make();
        auto poked = c.make();
        // The first check passes only if every one of these indices, including 4 and 5, lies
        // outside 0..kNumEngineParams-1.
        for (const int index : { 4, 5, -1, 1000, INT_MIN, INT_MAX })
            poked->setParam (index, 0.97f);

        auto changed = c.make();
        for (int index = 0; index < kNumEngineParams; ++index)
            changed->setParam (index, 0.97f);

        std::vector<float> outputs[3];
        IEngine* voices[3] = { untouched.get(), poked.get(), changed.get() };
        for (int v = 0; v < 3; ++v)
        {
            voices[v]->prepare (kRate);
            voices[v]->noteOn (48, 0.8f, true, 2000);
            outputs[v] = renderInto (*voices[v], kBlock).left;
        }

        EXPECT_EQ (outputs[0], outputs[1]) << c.expectedName;
        // Setting every in-range index must change the sound; otherwise the equality above could
        // pass because setParam does nothing at all.
        EXPECT_NE (outputs[0], outputs[2]) << c.expectedName << ": the in-range indices should matter";
    }
}

TEST (Voices, SilentVoicesAddNothing)
{
    for (const auto& c : allVoices)
    {
        // No noteOn here, so a voice fresh from prepare must leave the 0.125 fill untouched.
        auto voice = c.make();
        voice->prepare (kRate);
        StereoBuffer buffer (kBlock, 0.125f);
        buffer.renderFrom (*voice);
        EXPECT_EQ (buffer.left, std::vector<float> (kBlock, 0.125f)) << c.expectedName;
    }
}

TEST (Voices, StayFiniteAndBoundedOverRandomSettings)
{
    // A fixed seed makes the random settings repeat on every run; the top 24 bits of the state
    // over 2^24 give a value in [0, 1).
    std::uint32_t state = 12345u;
    auto nextUnit = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / 16777216.0f;
    };

    for (const auto& c : allVoices)
    {
        auto voice = c.make();
        voice->prepare (44100.0);
        // One voice and one 256-sample buffer serve all 200 rounds, so voice state carries from
        // round to round; the buffer is zeroed each round so a sample reflects only that round.
        StereoBuffer buffer (256);
        for (int round = 0; round < 200; ++round)
        {
            for (int k = 0; k < kNumEngineParams; ++k)
                voice->setParam (k, nextUnit());
            voice->setTempo (20.0 + 400.0 * nextUnit());
            voice->noteOn ((int) (128.0f * nextUnit()), 0.05f + 0.95f * nextUnit(), nextUnit() < 0.5f,
                           (int) (20000.0f * nextUnit()));
            std::fill (buffer.left.begin(), buffer.left.end(), 0.0f);
            std::fill (buffer.right.begin(), buffer.right.end(), 0.0f);
            buffer.renderFrom (*voice);
            for (std::size_t i = 0; i < buffer.left.size(); ++i)
            {
                // Any NaN, infinity or magnitude of 4 or more fails the test at once.
                ASSERT_TRUE (std::isfinite (buffer.left[i]) && std::abs (buffer.left[i]) < 4.0f) << c.expectedName << " round " << round;
                ASSERT_TRUE (std::isfinite (buffer.right[i]) && std::abs (buffer.right[i]) < 4.0f) << c.expectedName << " round " << round;
            }
        }
    }
}
