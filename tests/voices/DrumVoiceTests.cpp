/*
 * Tests the drum voices by rendering notes at 48 kHz and measuring RMS levels. Covered are the
 * decay lengths of open and closed hats and the hat's fixed left/right balance. Also covered are
 * the perc voice's alternating sides and how prepare and reset leave that alternation. The kick's
 * level at a soft velocity, its silence after the decay, and the click's tone parameter held at
 * the ends of its range complete the set.
 */
#include "voices/ClickEngine.h"
#include "voices/HatEngine.h"
#include "voices/KickEngine.h"
#include "voices/PercEngine.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

using namespace vemla;
using vemla::test::decibels;
using vemla::test::renderInto;
using vemla::test::rms;

namespace
{
constexpr double kRate = 48000.0;

int samplesAt (double seconds) { return (int) (seconds * kRate); }

// One point on a hat's decay. The note is open or closed, and its level at the given time,
// relative to its first 5 ms, must lie between the two decibel bounds.
struct HatDecayCase
{
    bool open;
    double seconds;         // where the level is measured
    double lowestDb, highestDb;
};

// With p0 = 1 an open hat rings for 0.42 s, a closed one for 0.075 s (to -60 dB).
const HatDecayCase hatDecayCases[] = {
    { false, 0.040, -40.0, -20.0 },
    { false, 0.075, -75.0, -50.0 },
    { true,  0.075, -20.0,  -4.0 },
    { true,  0.200, -38.0, -20.0 },
    { true,  0.420, -75.0, -50.0 },
};
} // namespace

TEST (HatEngine, OpenHatRingsLongerThanClosed)
{
    for (const auto& c : hatDecayCases)
    {
        HatEngine hat;
        hat.setParam (0, 1.0f);
        hat.prepare (kRate);
        hat.noteOn (42, 1.0f, c.open, 0);
        const auto out = renderInto (hat, samplesAt (0.5));

        // Levels are RMS over 5 ms windows of 240 samples. The first window starts at the note's
        // start; the second is centred on the measuring time, so at 0.2 s it runs from sample 9480
        // to 9720.
        const int window = samplesAt (0.005);
        const double start = rms (out.right, 0, window);
        const int at = samplesAt (c.seconds);
        const double level = decibels (rms (out.right, at - window / 2, at + window / 2) / start);

        EXPECT_GT (level, c.lowestDb) << (c.open ? "open" : "closed") << " at " << c.seconds << " s";
        EXPECT_LT (level, c.highestDb) << (c.open ? "open" : "closed") << " at " << c.seconds << " s";
    }
}

// Every left sample is exactly 0.8 times the right one, so the hat sits to the right and differs
// between sides only in level.
TEST (HatEngine, LeansRight)
{
    HatEngine hat;
    hat.prepare (kRate);
    hat.noteOn (42, 1.0f, false, 0);
    const auto out = renderInto (hat, 512);
    for (std::size_t i = 0; i < out.left.size(); ++i)
        ASSERT_EQ (out.left[i], 0.8f * out.right[i]);
}

namespace
{
/** The left / right weight of the note that starts after the given actions. */
double percLeftToRight (PercEngine& perc)
{
    perc.noteOn (75, 1.0f, false, 0);
    const auto out = renderInto (perc, 1024);
    return rms (out.left, 0, 1024) / rms (out.right, 0, 1024);
}
} // namespace

// Four notes in a row from a freshly prepared voice give left-over-right ratios of 4, then 0.25,
// then 4 and 0.25 again. The tolerance is relative to each ratio.
TEST (PercEngine, SuccessiveNotesAlternateSidesStartingLeft)
{
    PercEngine perc;
    perc.prepare (kRate);

    const double expected[] = { 4.0, 0.25, 4.0, 0.25 };   // 1.6 : 0.4, then 0.4 : 1.6
    for (const double ratio : expected)
        EXPECT_NEAR (percLeftToRight (perc), ratio, 1.0e-4 * ratio);
}

// Preparing at another rate does not send the next note back to the left: it leans right,
// continuing the alternation. The note after reset then leans left again.
TEST (PercEngine, PrepareAndResetKeepTheAlternation)
{
    PercEngine perc;
    perc.prepare (kRate);
    EXPECT_NEAR (percLeftToRight (perc), 4.0, 1.0e-3);

    perc.prepare (44100.0);
    EXPECT_NEAR (percLeftToRight (perc), 0.25, 1.0e-4);

    perc.reset();
    EXPECT_NEAR (percLeftToRight (perc), 4.0, 1.0e-3);
}

TEST (KickEngine, SoftNotesStillHaveABody)
{
    // The kick's level curve starts at 0.35 even at the softest velocity,
    // while the hat starts at its velocity.
    KickEngine softKick, loudKick;
    // A velocity-0.05 kick is compared with a full-velocity one over 0.05 s. The RMS ratio must
    // lie between 0.3 and 0.6, well above the 0.05 that a level following velocity alone would
    // give.
    softKick.prepare (kRate);
    loudKick.prepare (kRate);
    softKick.noteOn (36, 0.05f, false, 0);
    loudKick.noteOn (36, 1.0f, false, 0);
    const int n = samplesAt (0.05);
    const double ratio = rms (renderInto (softKick, n).left, 0, n) / rms (renderInto (loudKick, n).left, 0, n);
    EXPECT_GT (ratio, 0.3);
    EXPECT_LT (ratio, 0.6);
}

TEST (KickEngine, FallsSilentAfterItsDecay)
{
    KickEngine kick;
    kick.setParam (0, 0.0f);   // 0.22 s
    kick.prepare (kRate);
    kick.noteOn (36, 1.0f, false, 0);
    renderInto (kick, samplesAt (1.0));

    // One second of rendering passes the decay, so the next 256 samples must be exact zeros, not
    // just quiet ones.
    const auto tail = renderInto (kick, 256);
    EXPECT_EQ (tail.left, std::vector<float> (256, 0.0f));
}

// Tone values of 1.7 and -0.4 must render sample for sample the same as 1 and 0. So setParam(1)
// holds the value to its range rather than extending the curve.
TEST (ClickEngine, ToneKnobOutsideItsRangeActsAsItsEnd)
{
    struct Case { float outside, end; };
    for (const auto& c : { Case { 1.7f, 1.0f }, Case { -0.4f, 0.0f } })
    {
        ClickEngine beyond, atEnd;
        beyond.setParam (1, c.outside);
        atEnd.setParam (1, c.end);
        for (auto* click : { &beyond, &atEnd })
        {
            click->prepare (kRate);
            click->noteOn (60, 1.0f, false, 0);
        }
        EXPECT_EQ (renderInto (beyond, 1024).left, renderInto (atEnd, 1024).left) << c.outside;
    }
}
