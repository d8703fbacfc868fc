/*
 * Tests for the single-track mutation helpers and for BarGenerator's thinning and whole-bar
 * mutation. Each test builds tracks from step strings and takes its randomness from seedStream
 * keyed by a loop counter, so each iteration sees a different draw that still replays exactly. The
 * generator tests go through PinnedGenerator, which pins the given loops onto bar 1 and advances
 * there before a test thins or mutates current().
 */
#include "conductor/BarGenerator.h"
#include "conductor/PatternMutations.h"
#include "conductor/StepString.h"

#include <gtest/gtest.h>

#include "PatternCompare.h"

using namespace vemla;

TEST (PatternMutations, ResizingHoldsTheLengthAndKeepsOneHit)
{
    // Each case gives the source text, the length asked for, the resulting stepCount after
    // clamping, and the hit count afterwards.
    struct Case { const char* text; int to; int stepCount; int hits; };
    // 40 is clamped down to 32 and 1 is raised to 3. An all-rest track comes back with one hit,
    // and a track whose only hit lies past the new end gets a hit at step 0 instead.
    const Case cases[] = {
        { "x...............", 40, 32, 1 },
        { "x...............", 1, 3, 1 },
        { "................", 8, 8, 1 },
        { "....x...........", 4, 4, 1 }, // the only hit falls outside: step 0 takes one
        { "x.x.x.x.", 12, 12, 4 },
    };

    for (const auto& c : cases)
    {
        auto p = parseStepString (c.text);
        resizeTrack (p, c.to);
        EXPECT_EQ (p.stepCount, c.stepCount) << c.text;
        EXPECT_EQ (countHits (p), c.hits) << c.text;

        // Every source has rests from step 8 on, so any hit there after growing would have come
        // from the resize itself.
        for (int i = 8; i < p.stepCount; ++i)
            EXPECT_EQ (p.steps[i].hit, 0) << c.text; // grown steps start as rests
    }

    // Even resizing to the same length gives an all-rest track its single hit, at step 0 with
    // velocity 90.
    auto empty = parseStepString ("........");
    resizeTrack (empty, 8);
    EXPECT_EQ (empty.steps[0].hit, 1);
    EXPECT_EQ (empty.steps[0].velocity, 90);
}

TEST (PatternMutations, RotatingAFiveStepLoopMovesTheLastStepToTheFirst)
{
    // 'X' is an accented hit with velocity 124. Rotating by 1 wraps step 4 of this 5-step loop to
    // step 0 and keeps its velocity, and -1 moves it back.
    auto p = parseStepString ("....X");
    rotateTrack (p, 1);
    EXPECT_EQ (p.steps[0].hit, 1);
    EXPECT_EQ (p.steps[0].velocity, 124);
    EXPECT_EQ (countHits (p), 1);

    rotateTrack (p, -1);
    EXPECT_EQ (p.steps[4].hit, 1);
}

TEST (PatternMutations, BassNeverGainsAHitOnTheBeat)
{
    StyleRecord style = styleTable[3];
    // The mask is opened on every step, so only the bass rule can keep hits off the beat.
    style.masks[Track::bas] = "xxxxxxxxxxxxxxxx";

    for (std::uint64_t k = 0; k < 3000; ++k)
    {
        auto p = parseStepString (".x..............");
        auto stream = seedStream (1, 2, k);
        toggleStep (p, Track::bas, style, stream);

        // i visits 0, 4, 8 and 12, the steps on the beat, and the source has no hit on any of
        // them.
        for (int i = 0; i < 16; i += 4)
            ASSERT_EQ (p.steps[i].hit, 0) << k;
    }
}

TEST (PatternMutations, StabKeepsAtMostTwoHits)
{
    int removed = 0;

    for (std::uint64_t k = 0; k < 500; ++k)
    {
        // Two hits: a toggle only ever removes one (or finds none in its tries).
        auto p = parseStepString ("x.....x.........");
        auto stream = seedStream (4, 5, k);
        toggleStep (p, Track::stab, styleTable[5], stream);
        ASSERT_LE (countHits (p), 2);
        // Hits left plus original hits lost must equal 2. This holds only if the toggle left the
        // pattern alone or removed exactly one of steps 0 and 6. Adding a hit, or swapping one,
        // breaks the sum.
        ASSERT_EQ (countHits (p) + (p.steps[0].hit ? 0 : 1) + (p.steps[6].hit ? 0 : 1), 2);
        removed += countHits (p) == 1 ? 1 : 0;

        // With a single hit the toggle may add one, but the total still may not pass two.
        auto single = parseStepString ("......x.........");
        stream = seedStream (4, 6, k);
        toggleStep (single, Track::stab, styleTable[5], stream);
        ASSERT_LE (countHits (single), 2);
    }

    // More than 400 of the 500 draws must remove a hit, so removal is the usual outcome when two
    // hits are present.
    EXPECT_GT (removed, 400);
}

TEST (PatternMutations, AddedHitsFollowTheMaskAndHaveSoftVelocities)
{
    for (std::uint64_t k = 0; k < 1000; ++k)
    {
        auto p = parseStepString ("x...............");
        auto stream = seedStream (8, 8, k);
        toggleStep (p, Track::hat, styleTable[0], stream); // one hit: always adds

        // Step 0 is skipped because it holds the original hit, whose velocity 100 lies outside the
        // soft range.
        for (int i = 1; i < 16; ++i)
        {
            if (p.steps[i].hit)
            {
                ASSERT_EQ (styleTable[0].masks[Track::hat][i], 'x');
                ASSERT_GE (p.steps[i].velocity, 58);
                ASSERT_LE (p.steps[i].velocity, 84);
            }
        }
    }

    // An empty mask allows nothing.
    auto p = parseStepString ("................");
    auto stream = seedStream (1, 1, 1);
    // Row 11's click mask is empty, and the track has no hit to remove, so the toggle can leave
    // only silence.
    toggleStep (p, Track::click, styleTable[11], stream);
    EXPECT_EQ (countHits (p), 0);
}

TEST (PatternMutations, DistanceCountsLengthHitsAndPitches)
{
    const auto base = parseStepString ("x...x...x...x...");
    EXPECT_EQ (patternDistance (base, base), 0);
    // One added hit, or one changed pitch at step 4 (digit '3' gives 3 semitones), each cost 1.
    // Cutting the loop to 13 steps costs 3, and a 17-step loop with an extra hit at step 16 costs
    // 4.
    EXPECT_EQ (patternDistance (parseStepString ("x...x...x...x.x."), base), 1);
    EXPECT_EQ (patternDistance (parseStepString ("x...3...x...x..."), base), 1);
    EXPECT_EQ (patternDistance (parseStepString ("x...x...x...x"), base), 3);
    EXPECT_EQ (patternDistance (parseStepString ("x...x...x...x...x"), base), 4);
}

TEST (PatternMutations, DensityCountsScaledHitsOfAllButKick)
{
    BarPattern bar;
    bar.tracks[Track::kick] = parseStepString ("xxxxxxxxxxxxxxxx");
    bar.tracks[Track::hat] = parseStepString ("x.x.x.x.x.x.x.x.");  // 8
    bar.tracks[Track::perc] = parseStepString ("x..");              // (1 + 16) / 3 = 5
    bar.tracks[Track::bas] = parseStepString ("x....");             // (2 + 16) / 5 = 3
    for (int t : { Track::click, Track::stab })
        bar.tracks[t] = parseStepString ("................");
    // 8 + 5 + 3 from hat, perc and bass, with click and stab empty. The kick's 16 hits are left
    // out entirely.
    EXPECT_EQ (densityOf (bar.tracks), 16);
}

namespace
{
    /** A generator that stands at bar 1 with the given loops (placed there by a pin). */
    struct PinnedGenerator
    {
        // settings keeps the address of the member pin, so the object is used where it is built.
        // Settings are applied before planFirstPass and reset, and the two generateNext calls
        // bring current() to bar 1, the pinned bar.
        explicit PinnedGenerator (const char* const (&loops)[trackCount], float kaos = 0.0f)
        {
            pin.bar = 1;
            for (int t = 0; t < trackCount; ++t)
                pin.tracks[t] = parseStepString (loops[t]);

            settings.phraseBars = 16;
            settings.kaos = kaos;
            settings.pins = &pin;
            settings.pinCount = 1;
            generator.setSettings (settings);
            generator.planFirstPass();
            generator.reset();
            generator.generateNext();
            generator.generateNext();
        }

        PinnedBar pin;
        ConductorSettings settings;
        BarGenerator generator;
    };
}

TEST (PatternMutations, ThinningSparesKickBassStabAndEveryTracksLastHit)
{
    const char* const loops[trackCount] = { "xxxxxxxxxxxxxxxx", "xx.xx.xx.xx.xx.x", "x...x.x.",
                                            "x..", "xxx.xxx.........", "x.....x........." };

    for (std::uint64_t k = 0; k < 50; ++k)
    {
        PinnedGenerator g (loops);
        const BarPattern before = g.generator.current();
        auto stream = seedStream (3, 3, k);
        // Energy 0 with kaos 0 gives the lowest target, 9, as the next test also shows.
        g.generator.thinToDensity (0.0f, stream);
        const BarPattern& after = g.generator.current();

        EXPECT_EQ (after.targetDensity, 9);
        // Kick, bass and stab are never thinned. The other tracks may lose hits but keep at least
        // their last one, and perc always ends with exactly one.
        for (int t : { Track::kick, Track::bas, Track::stab })
            EXPECT_TRUE (sameTrack (after.tracks[t], before.tracks[t]));
        for (int t : { Track::hat, Track::click, Track::perc })
            EXPECT_GE (countHits (after.tracks[t]), 1);
        EXPECT_EQ (countHits (after.tracks[Track::perc]), 1);
    }
}

TEST (PatternMutations, ThinningAimsAtEnergyAndChaos)
{
    const char* const loops[trackCount] = { "x...", "x...", "x...", "x...", "x...", "x..." };

    struct Case { float kaos; float energy; int target; };
    // The target rises with both kaos and energy: 9 when both are 0, 30 when both are 1, and 18
    // and 20 for the two mixes.
    const Case cases[] = { { 1.0f, 1.0f, 30 }, { 0.0f, 0.0f, 9 }, { 0.25f, 0.5f, 18 }, { 0.35f, 0.6f, 20 } };

    for (const auto& c : cases)
    {
        PinnedGenerator g (loops, c.kaos);
        auto stream = seedStream (1, 1, 1);
        g.generator.thinToDensity (c.energy, stream);
        EXPECT_EQ (g.generator.current().targetDensity, c.target) << c.kaos << " " << c.energy;
    }
}

TEST (PatternMutations, WithEveryChangeableTrackLockedAMutationDrawsNothing)
{
    const char* const loops[trackCount] = { "x...", "x.x.", "x...", "x...", "x...", "x..." };
    PinnedGenerator g (loops);

    ConductorSettings locked = g.settings;
    // The loop starts at Track::hat, so only the tracks from hat on are locked; kick is expected
    // never to change in any case.
    for (int t = Track::hat; t < trackCount; ++t)
        locked.locks[t] = 1;
    g.generator.setSettings (locked);

    const BarPattern before = g.generator.current();
    auto stream = seedStream (9, 9, 9);
    // A copy of the stream state shows afterwards whether mutate consumed any random draw.
    const auto untouched = stream;
    g.generator.mutate (stream, 1.0f, true, false);

    EXPECT_EQ (stream, untouched);
    EXPECT_TRUE (sameBar (g.generator.current(), before));
}

TEST (PatternMutations, AMutationChangesAtMostOneTrack)
{
    const char* const loops[trackCount] = { "X...x...x...x...", "..x...x...x...x.", "....x.......x...",
                                            "x.x..", ".x....x....x....", "......x........." };

    for (std::uint64_t k = 0; k < 300; ++k)
    {
        PinnedGenerator g (loops, 0.7f);
        const BarPattern before = g.generator.current();
        auto stream = seedStream (6, 6, k);
        g.generator.mutate (stream, 0.7f, true, false);

        // changed counts the tracks that differ after one mutate call. Over 300 seeds it must
        // never exceed one, and kick must never be the one.
        int changed = 0;
        for (int t = 0; t < trackCount; ++t)
            changed += sameTrack (before.tracks[t], g.generator.current().tracks[t]) ? 0 : 1;

        EXPECT_LE (changed, 1);
        EXPECT_TRUE (sameTrack (before.tracks[Track::kick], g.generator.current().tracks[Track::kick]));
    }
}
