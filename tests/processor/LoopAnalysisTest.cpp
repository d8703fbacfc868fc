/*
 * Checks the loop analysis on hand-built note lists and step strings. shortestRepeat folds a
 * pattern to its shortest whole repeat, and trackGridsOf with loopLengthOf finds how long a
 * track's loop is. learnTrack turns a track grid into a pattern with accents, ghosts and a weight,
 * and swingShiftOf with loosenessOf measure timing. notesOn builds the input by repeating one
 * bar's steps over several bars, all on note 36.
 */
#include "conductor/PatternRecords.h"
#include "processor/LoopAnalysis.h"

#include <gtest/gtest.h>

using namespace vemla;

namespace
{
/** Notes of one track on the given steps of every bar, on time and at one velocity. */
std::vector<HeardNote> notesOn (int track, std::initializer_list<int> steps, int bars, int velocity = 100)
{
    std::vector<HeardNote> notes;

    for (int bar = 0; bar < bars; ++bar)
        for (int step : steps)
        {
            HeardNote n;
            n.step = bar * stepsPerBar + step;
            n.track = track;
            n.note = 36;
            n.velocity = velocity;
            notes.push_back (n);
        }

    return notes;
}
} // namespace

TEST (LoopAnalysis, ALoopIsWrittenAtTheLengthOfItsRepeat)
{
    // Each row pairs a pattern with the text it should be written as. A repeat is taken only when
    // it tiles the whole pattern, so "x..x..x..x.." becomes "x..", while "x.x.x", five steps long,
    // stays whole.
    const std::pair<const char*, const char*> table[] {
        { "x...x...x...x...", "x...x...x...x..." },                                 // a bar stays a bar
        { "x.......x.......x.......x.......", "x.......x......." },                 // two like bars become one
        { "x.......x.......x.......x...x...", "x.......x.......x.......x...x..." },
        { "x..x..x..x..", "x.." },
        { "x.x.x", "x.x.x" },
    };

    for (const auto& [pattern, written] : table)
        EXPECT_EQ (shortestRepeat (pattern), juce::String (written)) << pattern;
}

TEST (LoopAnalysis, TheBarIsTakenWhenItExplainsTheTrackAndAnOddLoopWhenItAloneDoes)
{
    const auto bars = trackGridsOf (notesOn (Track::kick, { 0, 4, 8, 12 }, 4), 4);
    EXPECT_EQ (loopLengthOf (bars[(size_t) Track::kick]), stepsPerBar);

    std::vector<HeardNote> everyThird;
    // A hit on every third step over 64 steps does not fit a 16-step bar, so the analysis is
    // expected to settle on a 3-step loop instead.
    for (int s = 0; s < 4 * stepsPerBar; s += 3)
        everyThird.push_back ({ s, 0.0f, Track::perc, 10, 40, 100 });

    const auto grids = trackGridsOf (everyThird, 4);
    EXPECT_EQ (loopLengthOf (grids[(size_t) Track::perc]), 3);
    EXPECT_EQ (learnTrack (grids[(size_t) Track::perc], Track::perc, 0.0f).pattern, "x..");
}

TEST (LoopAnalysis, AccentsGhostsAndSilentTracksAreLearnedFromTheGrid)
{
    // Velocity 70 on the off-beats and velocity 120 on step 0 are expected to come back as ghosts
    // g and an accent X.
    auto notes = notesOn (Track::hat, { 2, 6, 10, 14 }, 2, 70);
    const auto accents = notesOn (Track::hat, { 0 }, 2, 120);
    notes.insert (notes.end(), accents.begin(), accents.end());

    const auto grids = trackGridsOf (notes, 2);
    const auto hat = learnTrack (grids[(size_t) Track::hat], Track::hat, 0.0f);
    EXPECT_EQ (hat.pattern, "X.g...g...g...g.");
    EXPECT_EQ (hat.mask.length(), hat.pattern.length());

    const auto silent = learnTrack (grids[(size_t) Track::kick], Track::kick, 0.0f);
    EXPECT_EQ (silent.pattern, "................");
    EXPECT_EQ (silent.weight, 0.0f);
}

TEST (LoopAnalysis, OddStepsPlayedLateAreSwing)
{
    // Every step sounds, and the odd ones carry 0.2 in the second field, so swing should read 0.2.
    // Looseness is still expected to be 0.05, even though each note sits exactly where that swing
    // puts it.
    std::vector<HeardNote> notes;
    for (int s = 0; s < 2 * stepsPerBar; ++s)
        notes.push_back ({ s, (s & 1) != 0 ? 0.2f : 0.0f, Track::hat, 10, 42, 90 });

    EXPECT_NEAR (swingShiftOf (notes), 0.2f, 1.0e-6f);
    EXPECT_FLOAT_EQ (loosenessOf (notes, 0.2f), 0.05f);
}
