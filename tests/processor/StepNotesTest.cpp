/*
 * Tests the StepNotes functions that turn a StepRecord into what a note plays: its note number for
 * a track and key, its velocity, its delay in steps, whether a probable hit sounds, and its
 * length. hit builds a sounding step with the given velocity, semitone and open flag.
 */
#include "processor/StepNotes.h"

#include <gtest/gtest.h>

using namespace vemla;

namespace
{
vemla::StepRecord hit (int velocity = 100, int semitone = 0, bool open = false)
{
    vemla::StepRecord step;
    step.hit = 1;
    step.velocity = (std::uint8_t) velocity;
    step.semitone = (std::int8_t) semitone;
    step.open = open ? 1 : 0;
    return step;
}
} // namespace

struct NoteNumberCase
{
    int track, semitone;
    bool open;
    int root, transposition, expected;
};

class StepNoteNumbers : public ::testing::TestWithParam<NoteNumberCase> {};

TEST_P (StepNoteNumbers, FollowTheTrackAndKey)
{
    const auto& c = GetParam();
    EXPECT_EQ (stepNoteNumber (hit (100, c.semitone, c.open), c.track, c.root, c.transposition), c.expected);
}

// Each row holds track, semitone, open, root, transposition and expected note. Bass follows the
// key: 43 - 5 + 3 = 41, and stab 43 + 2 + 12 = 57. Bass at 36 - 5 - 24 comes back as 24, and stab
// at 79 + 6 comes back as 84; perc at ±24 gives 51 and 99.
INSTANTIATE_TEST_SUITE_P (Table, StepNoteNumbers, ::testing::Values (
    NoteNumberCase { vemla::Track::kick, 5, false, 43, 3, 36 },
    NoteNumberCase { vemla::Track::hat, 0, false, 43, 0, 42 },
    NoteNumberCase { vemla::Track::hat, 0, true, 43, 0, 46 },
    NoteNumberCase { vemla::Track::click, 0, false, 43, 0, 37 },
    NoteNumberCase { vemla::Track::perc, 7, false, 43, 4, 82 },
    NoteNumberCase { vemla::Track::perc, -24, false, 43, 0, 51 },
    NoteNumberCase { vemla::Track::perc, 24, false, 43, 0, 99 },
    NoteNumberCase { vemla::Track::bas, 3, false, 43, -5, 41 },
    NoteNumberCase { vemla::Track::bas, -24, false, 36, -5, 24 },
    NoteNumberCase { vemla::Track::bas, 24, false, 47, 6, 72 },
    NoteNumberCase { vemla::Track::stab, 12, false, 43, 2, 57 },
    NoteNumberCase { vemla::Track::stab, 0, false, 79, 6, 84 }
));

// Velocity 100 gives 100/127, scaled by 1.1 for hat at energy 1 and by 0.6 for perc at energy 0.
// The result tops out at 1 and never falls below 0.05.
TEST (StepNotes, HatAndPercVelocitiesFollowTheEnergyWithinTheirRange)
{
    EXPECT_FLOAT_EQ (stepVelocity (hit (127), vemla::Track::kick, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ (stepVelocity (hit (100), vemla::Track::hat, 1.0f), 100.0f / 127.0f * 1.1f);
    EXPECT_FLOAT_EQ (stepVelocity (hit (100), vemla::Track::perc, 0.0f), 100.0f / 127.0f * 0.6f);
    EXPECT_FLOAT_EQ (stepVelocity (hit (127), vemla::Track::hat, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (stepVelocity (hit (1), vemla::Track::perc, 0.0f), 0.05f);
}

// With swing 0.5 and swingAdd 0.1, odd hat step 5 is delayed 0.8 × 0.25 at 0.2 and 0.25 at 0.9;
// even step 4 gets no delay. The kick gets only its own offset, and stab on an even step gets only
// stabDelay.
TEST (StepNotes, OddStepsSwingExceptOnKickAndStabCarriesTheBarsDelay)
{
    auto style = vemla::styleTable[6]; // swing 0.5
    vemla::BarPattern bar;
    bar.swingAdd = 0.1f;
    bar.stabDelay = 0.07f;
    auto late = hit();
    late.offset = 0.15f;

    EXPECT_FLOAT_EQ (stepDelayInSteps (hit(), vemla::Track::hat, 4, bar, style, 0.2f), 0.0f);
    EXPECT_FLOAT_EQ (stepDelayInSteps (hit(), vemla::Track::hat, 5, bar, style, 0.2f), 0.8f * 0.25f);
    EXPECT_FLOAT_EQ (stepDelayInSteps (hit(), vemla::Track::hat, 5, bar, style, 0.9f), 0.25f);
    EXPECT_FLOAT_EQ (stepDelayInSteps (late, vemla::Track::kick, 5, bar, style, 0.9f), 0.15f);
    EXPECT_FLOAT_EQ (stepDelayInSteps (hit(), vemla::Track::stab, 6, bar, style, 0.0f), 0.07f);
}

TEST (StepNotes, AProbableHitSoundsTheSameOnEveryRunAndAboutAsOftenAsItSays)
{
    auto half = hit();
    half.probability = 0.5f;
    int sounded = 0;

    for (int s = 0; s < 4000; ++s)
    {
        // The same arguments must give the same answer each time, and over 4000 values about half
        // of them sound.
        const bool first = stepSounds (half, 126, s, 3);
        EXPECT_EQ (first, stepSounds (half, 126, s, 3));
        sounded += first ? 1 : 0;
    }

    EXPECT_NEAR (sounded / 4000.0, 0.5, 0.05);

    auto sure = hit();
    sure.probability = 0.999f;
    EXPECT_TRUE (stepSounds (sure, 126, 7, 1));
}

TEST (StepNotes, LengthsInSteps)
{
    EXPECT_FLOAT_EQ (stepLengthInSteps (vemla::Track::kick, false), 1.0f);
    EXPECT_FLOAT_EQ (stepLengthInSteps (vemla::Track::hat, false), 0.3f);
    EXPECT_FLOAT_EQ (stepLengthInSteps (vemla::Track::hat, true), 1.0f);
    EXPECT_FLOAT_EQ (stepLengthInSteps (vemla::Track::click, false), 0.25f);
    EXPECT_FLOAT_EQ (stepLengthInSteps (vemla::Track::perc, false), 0.25f);
    EXPECT_FLOAT_EQ (stepLengthInSteps (vemla::Track::bas, false), 0.8f);
    EXPECT_FLOAT_EQ (stepLengthInSteps (vemla::Track::stab, false), 1.0f);
}
