/*
 * Tests Conductor, which turns ConductorSettings into one BarPattern per bar number, and checks
 * that a bar comes out the same whatever order bars are requested in. The helpers build settings
 * and collect bars 0..last in order from a fresh conductor; that list is the reference that jumps,
 * cached answers and setting changes are compared against. Other tests count generated bars to see
 * when the cache is used, tell which setting changes keep the history and which start the song
 * again, and check that locks, pins, styles, mutes and learned styles do what they promise while
 * every value stays in range.
 */
#include "conductor/Conductor.h"
#include "conductor/StepString.h"

#include <gtest/gtest.h>

#include "PatternCompare.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace vemla;

namespace
{
    /** The bars 0..last generated in order by a fresh conductor. */
    std::vector<BarPattern> barsInOrder (const ConductorSettings& settings, int last)
    {
        // A new conductor for each call, so the reference never shares a cache or history with the
        // conductor under test.
        auto conductor = std::make_unique<Conductor>();
        conductor->setSettings (settings);
        std::vector<BarPattern> bars;

        // The bound is inclusive, so the vector holds last + 1 bars and index b is bar b.
        for (int b = 0; b <= last; ++b)
            bars.push_back (conductor->barPattern (b));

        return bars;
    }

    // High kaos, four-bar phrases and a 64-bar song, used wherever a test needs the music to move
    // within a few hundred bars.
    ConductorSettings lively (int seed)
    {
        ConductorSettings s;
        s.seed = seed;
        s.kaos = 0.9f;
        s.phraseBars = 4;
        s.songBars = 64;
        return s;
    }

    // Every other field keeps its default, so two results differ only by kaos.
    ConductorSettings withChaos (float kaos)
    {
        ConductorSettings s;
        s.kaos = kaos;
        return s;
    }
}

TEST (Conductor, GeneratingABarDirectlyEqualsGeneratingUpToIt)
{
    for (int seed : { 1, 126, 4711, 9999 })
    {
        const auto settings = lively (seed);
        const auto inOrder = barsInOrder (settings, 300);

        // Bar 64 equals songBars in lively, and the later bars lie beyond it, so direct generation
        // is checked across the song boundary too.
        for (int bar : { 0, 1, 17, 64, 129, 300 })
        {
            auto direct = std::make_unique<Conductor>();
            direct->setSettings (settings);
            EXPECT_TRUE (sameBar (direct->barPattern (bar), inOrder[(size_t) bar])) << seed << " bar " << bar;
        }
    }
}

TEST (Conductor, JumpingAroundGivesTheSameBars)
{
    const auto settings = lively (321);
    const auto inOrder = barsInOrder (settings, 400);

    auto conductor = std::make_unique<Conductor>();
    conductor->setSettings (settings);
    // The list holds a repeat (3, 3), single steps forward (120, 121), a step back (121 to 119), a
    // jump to 0 and large jumps both ways, so cache hits, continued generation and restarts all
    // occur.
    const int requests[] = { 250, 3, 3, 4, 399, 0, 120, 121, 119, 400, 7, 250, 251, 2 };

    for (int bar : requests)
        EXPECT_TRUE (sameBar (conductor->barPattern (bar), inOrder[(size_t) bar])) << bar;
}

TEST (Conductor, TheSongKeepsEvolvingAndStaysInRange)
{
    const auto bars = barsInOrder (lively (99), 2000);
    int changes = 0;

    // Starting at 1 lets bar 0 serve only as the previous bar for the change count.
    for (size_t b = 1; b < bars.size(); ++b)
    {
        const auto& bar = bars[b];
        ASSERT_EQ (bar.bar, (int) b);
        // The key stays within -5..6, twelve values.
        ASSERT_GE (bar.transposition, -5);
        ASSERT_LE (bar.transposition, 6);
        ASSERT_GE (bar.energy, 0.0f);
        ASSERT_LE (bar.energy, 1.0f);
        // Together with the next check: cycleStart <= bar < cycleStart + cycleLength, so each bar
        // lies inside the cycle it reports.
        ASSERT_LE (bar.cycleStart, bar.bar);
        ASSERT_LT (bar.bar - bar.cycleStart, bar.cycleLength);

        for (int t = 0; t < trackCount; ++t)
        {
            ASSERT_GE (bar.tracks[t].stepCount, 3);
            ASSERT_LE (bar.tracks[t].stepCount, 32);

            for (float m : bar.macro[t])
            {
                ASSERT_GE (m, 0.0f);
                ASSERT_LE (m, 1.0f);
            }
        }

        // One count per track per bar that differs from the bar before, summed over 2000 bars.
        for (int t = 0; t < trackCount; ++t)
            changes += sameTrack (bar.tracks[t], bars[b - 1].tracks[t]) ? 0 : 1;
    }

    EXPECT_GT (changes, 100);
    // Cycle numbers start at 0, so a value above 1 means the song has reached at least its third
    // cycle.
    EXPECT_GT (bars.back().cycle, 1);
}

TEST (Conductor, ANegativeBarGivesBarZero)
{
    Conductor conductor;
    const BarPattern zero = conductor.barPattern (0);

    for (int bar : { -1, -2, -1000 })
    {
        // Emptying the cache makes each negative request go through generation rather than be
        // matched against a cached slot.
        conductor.markCacheEmpty();
        const auto& got = conductor.barPattern (bar);
        EXPECT_EQ (got.bar, 0);
        EXPECT_TRUE (sameBar (got, zero));
    }

    // A fresh conductor asked for -1 first also answers with bar 0, never a slot marker.
    Conductor fresh;
    EXPECT_EQ (fresh.barPattern (-1).bar, 0);
    fresh.markCacheEmpty();
    EXPECT_EQ (fresh.barPattern (-2).bar, 0);
}

TEST (Conductor, AskingForTheSameBarTwiceGeneratesOnce)
{
    Conductor conductor;
    conductor.barPattern (5);
    const auto count = conductor.generatedBarCount();
    // A fresh conductor reaches bar 5 by generating bars 0..5, six in all.
    EXPECT_EQ (count, 6);

    conductor.barPattern (5);
    EXPECT_EQ (conductor.generatedBarCount(), count);

    // Bars 6 and 7 continue from where the generator stands, costing one each: 6 becomes 8.
    conductor.barPattern (6);
    conductor.barPattern (7);
    EXPECT_EQ (conductor.generatedBarCount(), count + 2);

    conductor.barPattern (6); // still cached
    EXPECT_EQ (conductor.generatedBarCount(), count + 2);

    // Bar 3 is no longer cached, so the generator starts again at bar 0 and makes bars 0..3, four
    // more: 8 becomes 12.
    conductor.barPattern (3); // gone from the cache: start again from bar 0
    EXPECT_EQ (conductor.generatedBarCount(), count + 2 + 4);
}

TEST (Conductor, ChangingChaosKeepsTheCacheAndTheHistory)
{
    const auto calm = withChaos (0.1f);
    const auto wild = withChaos (0.95f);

    auto conductor = std::make_unique<Conductor>();
    conductor->setSettings (calm);
    const BarPattern bar9 = conductor->barPattern (9);
    const BarPattern bar10 = conductor->barPattern (10);

    conductor->setSettings (wild);
    // Taken after the kaos change, so the next two checks prove bars 9 and 10 come from the cache
    // without generating anything.
    const auto count = conductor->generatedBarCount();
    EXPECT_TRUE (sameBar (conductor->barPattern (9), bar9));
    EXPECT_TRUE (sameBar (conductor->barPattern (10), bar10));
    EXPECT_EQ (conductor->generatedBarCount(), count);

    // Bar 11 grows from the calm history with the wild value.
    const BarPattern bar11 = conductor->barPattern (11);
    EXPECT_EQ (conductor->generatedBarCount(), count + 1);
    const auto calmBars = barsInOrder (calm, 11);
    // Bar 11 grows from calm bars 0..10 but with the wild kaos, so it differs from bar 11 of an
    // all-calm song.
    EXPECT_FALSE (sameBar (bar11, calmBars[11]));

    // A jump back regenerates with the value in force now.
    const auto wildBars = barsInOrder (wild, 4);
    // Bar 4 is not cached, so the generator restarts at 0 under the wild kaos and matches an
    // all-wild song.
    EXPECT_TRUE (sameBar (conductor->barPattern (4), wildBars[4]));
}

TEST (Conductor, ForgettingTheComposedBarsComposesAsANewConductorWould)
{
    const auto calm = withChaos (0.1f);
    const auto wild = withChaos (0.95f);

    auto conductor = std::make_unique<Conductor>();
    conductor->setSettings (calm);
    const BarPattern calmBar = conductor->barPattern (40);

    conductor->setSettings (wild);
    EXPECT_TRUE (sameBar (conductor->barPattern (40), calmBar)) << "the cached bar stays";

    // Drops the cached bars, so bar 40 is generated again from bar 0 under the current (wild)
    // settings.
    conductor->forgetComposedBars();
    const auto wildBars = barsInOrder (wild, 40);
    EXPECT_TRUE (sameBar (conductor->barPattern (40), wildBars[40]));
    EXPECT_FALSE (sameBar (wildBars[40], calmBar));
}

TEST (Conductor, PlanShapingChangesStartTheSongAgain)
{
    struct Change
    {
        const char* name;
        void (*apply) (ConductorSettings&);
    };

    // Each entry changes one plan-shaping field away from its default; pinSerial changes even
    // though no pins are set.
    const Change changes[] = {
        { "seed", [] (ConductorSettings& s) { s.seed = 127; } },
        { "phrase", [] (ConductorSettings& s) { s.phraseBars = 4; } },
        { "style", [] (ConductorSettings& s) { s.style = 9; } },
        { "pins", [] (ConductorSettings& s) { s.pinSerial = 1; } },
    };

    for (const auto& change : changes)
    {
        ConductorSettings before;
        ConductorSettings after = before;
        change.apply (after);

        auto conductor = std::make_unique<Conductor>();
        conductor->setSettings (before);
        // Bars 4 and 5 leave the generator standing at bar 5 with both bars cached before the
        // settings change.
        conductor->barPattern (4);
        conductor->barPattern (5);

        // The generator already stands at bar 5, yet the new settings must not be served old bars.
        conductor->setSettings (after);
        const auto expected = barsInOrder (after, 5);
        EXPECT_TRUE (sameBar (conductor->barPattern (5), expected[5])) << change.name;
        // Bar 4 is asked after bar 5, so the check also covers a step back under the new settings.
        EXPECT_TRUE (sameBar (conductor->barPattern (4), expected[4])) << change.name;
    }
}

TEST (Conductor, ALockedTrackKeepsItsLoopAndMacros)
{
    // Each track from Track::hat up to the last one is locked in turn, in its own 600-bar song
    // that spans more than one cycle.
    for (int track = Track::hat; track < trackCount; ++track)
    {
        ConductorSettings settings = lively (2024);
        settings.locks[track] = 1;
        const auto bars = barsInOrder (settings, 600);
        ASSERT_GT (bars.back().cycle, 1);

        // The loop the style table gives this track for bar 0's style; a locked track must start
        // on it and never leave it.
        const auto base = parseStepString (styleTable[bars[0].style].patterns[track]);

        for (const auto& bar : bars)
        {
            ASSERT_TRUE (sameTrack (bar.tracks[track], bars[0].tracks[track])) << track << " bar " << bar.bar;
            for (int k = 0; k < macroCount; ++k)
                ASSERT_EQ (bar.macro[track][k], bars[0].macro[track][k]);
            // A locked track is never the one muted.
            ASSERT_NE (bar.mutedTrack, track);
        }

        EXPECT_TRUE (sameTrack (bars[0].tracks[track], base));
    }
}

TEST (Conductor, APinAppliesExactlyAtItsBar)
{
    auto pin = std::make_unique<PinnedBar>();
    pin->bar = 40;
    // One loop per track, of different lengths, so a match at bar 40 can only come from the pin.
    const char* loops[trackCount] = { "x.x.x.x.x.x.x.x.", "OOOOOOOOOOOOOOOO", "x..", "xxxxx", "b.b.b.b.", "X" };
    for (int t = 0; t < trackCount; ++t)
        pin->tracks[t] = parseStepString (loops[t]);

    ConductorSettings settings;
    settings.phraseBars = 16; // bar 40 is no phrase start, so nothing changes the pin there
    settings.pins = pin.get();
    settings.pinCount = 1;
    settings.pinSerial = 1;
    settings.locks[Track::hat] = 1; // locks do not protect against a pin

    // The same settings, including the HAT lock, with only the pin removed.
    ConductorSettings unpinned = settings;
    unpinned.pins = nullptr;
    unpinned.pinCount = 0;
    unpinned.pinSerial = 0;

    const auto pinned = barsInOrder (settings, 60);
    const auto plain = barsInOrder (unpinned, 60);

    // Before bar 40 the pin has no effect at all.
    for (int b = 0; b < 40; ++b)
        EXPECT_TRUE (sameBar (pinned[(size_t) b], plain[(size_t) b])) << b;

    for (int t = 0; t < trackCount; ++t)
    {
        // Bar 39 matches the pin on no track, so the match at bar 40 shows the pin applies exactly
        // at its bar.
        EXPECT_FALSE (sameTrack (pinned[39].tracks[t], pin->tracks[t])) << t;
        EXPECT_TRUE (sameTrack (pinned[40].tracks[t], pin->tracks[t])) << t;
    }

    // After the pin the music grows from the pinned loops: the locked HAT keeps them.
    for (int b = 40; b <= 60; ++b)
        EXPECT_TRUE (sameTrack (pinned[(size_t) b].tracks[Track::hat], pin->tracks[Track::hat])) << b;
}

TEST (Conductor, APinWithABrokenLengthIsHeldToAValidLoop)
{
    auto pin = std::make_unique<PinnedBar>();
    pin->bar = 3;
    // Both lengths lie outside the 3..32 range checked below, one far above it and one below zero.
    pin->tracks[Track::perc].stepCount = 9000;
    pin->tracks[Track::bas].stepCount = -4;

    ConductorSettings settings;
    settings.pins = pin.get();
    settings.pinCount = 1;

    Conductor conductor;
    conductor.setSettings (settings);

    for (int b = 0; b < 100; ++b)
    {
        const auto& bar = conductor.barPattern (b);
        for (int t = 0; t < trackCount; ++t)
        {
            ASSERT_GE (bar.tracks[t].stepCount, 3);
            ASSERT_LE (bar.tracks[t].stepCount, 32);
        }
    }
}

TEST (Conductor, AFixedStyleNeverWandersButTheKeyStillDoes)
{
    ConductorSettings settings = lively (808);
    settings.style = 4;
    const auto bars = barsInOrder (settings, 1500);

    bool keyMoved = false;

    for (const auto& bar : bars)
    {
        // With style fixed at 4, nextStyle stays -1, meaning no migration ever begins.
        ASSERT_EQ (bar.style, 4);
        ASSERT_EQ (bar.nextStyle, -1);
        // Records whether any of the 1501 bars leaves transposition 0.
        keyMoved = keyMoved || bar.transposition != 0;
    }

    EXPECT_TRUE (keyMoved);
}

TEST (Conductor, AWanderingStyleMigratesTrackByTrack)
{
    // Find a seed whose song wanders, then check the migration order: KICK switches in
    // the cycle's first bar, the style comes into force two phrases in, and it ends after five.
    bool sawMigration = false;

    // Seeds 1..39 are tried until one shows a migration; the outer condition ends the search once
    // found.
    for (int seed = 1; seed < 40 && ! sawMigration; ++seed)
    {
        ConductorSettings settings = lively (seed);
        const auto bars = barsInOrder (settings, 700);

        for (size_t b = 1; b < bars.size(); ++b)
        {
            const auto& bar = bars[b];

            // A migration starts where nextStyle becomes non-negative and differs from the
            // previous bar's value.
            if (bar.nextStyle >= 0 && bars[b - 1].nextStyle != bar.nextStyle)
            {
                sawMigration = true;
                const int phrase = settings.phraseBars;
                ASSERT_EQ (bar.bar, bar.cycleStart);
                // Keeps every index below inside the list; the checks use offsets up to 5 phrases.
                ASSERT_LT (b + 5 * phrase, bars.size());
                EXPECT_TRUE (sameTrack (bar.tracks[Track::kick],
                                        parseStepString (styleTable[bar.nextStyle].patterns[Track::kick])));
                // With phrases of 4 bars: the old style holds through b + 7, the new one takes
                // over at b + 8, and nextStyle clears at b + 20.
                EXPECT_EQ (bars[b + 2 * phrase - 1].style, bars[b - 1].style);
                EXPECT_EQ (bars[b + 2 * phrase].style, bar.nextStyle);
                EXPECT_EQ (bars[b + 5 * phrase - 1].nextStyle, bar.nextStyle);
                EXPECT_EQ (bars[b + 5 * phrase].nextStyle, -1);
                // Leaves only the inner loop; sawMigration then stops the seed search.
                break;
            }
        }
    }

    EXPECT_TRUE (sawMigration);
}

TEST (Conductor, TheLearnedStyleIsUsedWhenChosen)
{
    StyleRecord learned = styleTable[10];
    learned.name = "L\xC3\x84RD";
    learned.patterns[Track::hat] = "x.x.x.x.x.x.";

    ConductorSettings settings;
    // Style index 16 selects the learned style when one is given.
    settings.style = 16;
    settings.learnedStyle = &learned;
    settings.locks[Track::hat] = 1;

    Conductor conductor;
    conductor.setSettings (settings);
    const auto& bar = conductor.barPattern (0);
    EXPECT_EQ (bar.style, 16);
    // The HAT is locked, so bar 0 plays the learned record's 12-step HAT loop unchanged.
    EXPECT_TRUE (sameTrack (bar.tracks[Track::hat], parseStepString ("x.x.x.x.x.x.")));

    // Without a learned style, the setting 16 plays row 0.
    settings.learnedStyle = nullptr;
    conductor.setSettings (settings);
    EXPECT_EQ (conductor.barPattern (0).style, 0);
}

TEST (Conductor, TheGeneratorShowsThePlanOfTheCycleItStandsIn)
{
    Conductor conductor;
    conductor.setSettings (lively (55));
    // Bar 0 sits in cycle 0, whose length sets the first plan's total.
    const int firstLength = conductor.barPattern (0).cycleLength;
    EXPECT_EQ (conductor.getCycleIndex(), 0);
    EXPECT_EQ (conductor.currentPlan().total, firstLength);
    EXPECT_EQ (conductor.lastCycleLength(), firstLength);

    // Cycle 0 covers bars 0..firstLength - 1, so this bar lies in cycle 1, where the plan total
    // comes from endlessCycleLength.
    const auto& later = conductor.barPattern (firstLength + 1);
    EXPECT_EQ (later.cycle, 1);
    EXPECT_EQ (conductor.getCycleIndex(), 1);
    EXPECT_EQ (conductor.currentPlan().total, endlessCycleLength (conductor.getSettings()));
    // lastCycleLength follows the cycle of the bar generated last.
    EXPECT_EQ (conductor.lastCycleLength(), later.cycleLength);
}

TEST (Conductor, ALearnedStyleWithMissingOrWildFieldsStillPlays)
{
    StyleRecord learned = styleTable[6];
    learned.name = nullptr;
    learned.description = nullptr;
    // Even tracks get null patterns and odd tracks empty ones; masks are null on tracks 0 and 3
    // and "x" elsewhere.
    for (int t = 0; t < trackCount; ++t)
    {
        learned.patterns[t] = t % 2 == 0 ? nullptr : "";
        learned.masks[t] = t % 3 == 0 ? nullptr : "x";
    }
    // Loop lengths, weights, looseness and an interval are pushed outside any sensible range; 800
    // bars must still be numbered correctly and keep 3..32 steps.
    learned.loopLengths[0][0] = 500;
    learned.loopLengths[2][1] = -7;
    learned.trackWeights[Track::perc] = -3.0f;
    learned.looseness = -1.0f;
    learned.intervals[0] = -128;

    ConductorSettings settings = lively (31);
    settings.style = 16;
    settings.learnedStyle = &learned;

    Conductor conductor;
    conductor.setSettings (settings);

    for (int b = 0; b < 800; ++b)
    {
        const auto& bar = conductor.barPattern (b);
        ASSERT_EQ (bar.bar, b);
        for (int t = 0; t < trackCount; ++t)
        {
            ASSERT_GE (bar.tracks[t].stepCount, 3);
            ASSERT_LE (bar.tracks[t].stepCount, 32);
        }
    }
}

TEST (Conductor, TheSameSettingsGiveTheSameMusicOnEveryBuild)
{
    // A digest of the first 1024 bars of two songs. Any change of arithmetic (evaluation
    // order, fused multiply-add, a different rounding) changes the music and this value.
    auto digest = [] (const ConductorSettings& settings)
    {
        auto conductor = std::make_unique<Conductor>();
        conductor->setSettings (settings);
        // Folds every value into one 64-bit hash with seedHash, starting from 1.
        std::uint64_t h = 1;

        for (int b = 0; b < 1024; ++b)
        {
            const auto& bar = conductor->barPattern (b);
            h = seedHash (h, conductor->fingerprint(), (std::uint64_t) bar.transposition);

            for (int t = 0; t < trackCount; ++t)
            {
                for (int k = 0; k < macroCount; ++k)
                {
                    std::uint32_t bits;
                    // The float's exact bits go into the hash, so a difference in the last bit
                    // changes the digest.
                    std::memcpy (&bits, &bar.macro[t][k], sizeof bits);
                    h = seedHash (h, bits, bar.enabled[t]);
                }

                // Only the steps below stepCount are hashed.
                for (int i = 0; i < bar.tracks[t].stepCount; ++i)
                {
                    const auto& st = bar.tracks[t].steps[i];
                    std::uint32_t offset, probability;
                    std::memcpy (&offset, &st.offset, sizeof offset);
                    std::memcpy (&probability, &st.probability, sizeof probability);
                    // Offset and probability are packed into one 64-bit word, probability in the
                    // upper half.
                    h = seedHash (h, offset ^ ((std::uint64_t) probability << 32), st.velocity);
                }
            }

            std::uint32_t energy, delay;
            std::memcpy (&energy, &bar.energy, sizeof energy);
            std::memcpy (&delay, &bar.stabDelay, sizeof delay);
            // style * 16 + nextStyle + 1 maps nextStyle -1 to 0: style 4 with no migration gives
            // 64, with nextStyle 2 gives 67.
            h = seedHash (h, energy, ((std::uint64_t) delay << 8) ^ (std::uint64_t) (bar.style * 16 + bar.nextStyle + 1));
        }

        return h;
    };

    // Fixed digests for the default settings and for lively(4242).
    EXPECT_EQ (digest (ConductorSettings {}), 6410688689515716418ull);
    EXPECT_EQ (digest (lively (4242)), 11536351176346987940ull);
}

TEST (Conductor, AMuteSilencesOneTrackForExactlyOnePhrase)
{
    int mutedBars = 0;

    for (int seed : { 3, 17, 256 })
    {
        ConductorSettings settings = lively (seed);
        settings.style = 1; // a style that mutes often
        const auto bars = barsInOrder (settings, 800);

        for (const auto& bar : bars)
        {
            if (bar.mutedTrack < 0)
                continue;

            ++mutedBars;
            const int t = bar.mutedTrack;
            // Only HAT, CLICK, PERC and STAB are ever muted, and the muted track is disabled in
            // that bar.
            ASSERT_TRUE (t == Track::hat || t == Track::click || t == Track::perc || t == Track::stab);
            ASSERT_EQ (bar.enabled[t], 0);
            // The bar lies in [muteUntil - phraseBars, muteUntil): with phrases of 4 and muteUntil
            // 20, bars 16..19.
            ASSERT_GE (bar.bar, bar.muteUntil - settings.phraseBars);
            ASSERT_LT (bar.bar, bar.muteUntil);
        }
    }

    EXPECT_GT (mutedBars, 0);
}

TEST (Conductor, AStyleChangeMovesTheMacroBasesNotTheValues)
{
    // BarGenerator is driven directly; setSettings, planFirstPass and reset run in that order
    // before any macro is read.
    BarGenerator generator;
    ConductorSettings settings;
    settings.style = 11;
    generator.setSettings (settings);
    generator.planFirstPass();
    generator.reset();

    EXPECT_EQ (generator.macroValue (Track::stab, 1), styleTable[11].stabEcho);
    generator.setStyle (9);

    EXPECT_EQ (generator.current().style, 9);
    // After setStyle the macro value still holds style 11's stab echo while the base already holds
    // style 9's.
    EXPECT_EQ (generator.macroValue (Track::stab, 1), styleTable[11].stabEcho);
    EXPECT_EQ (generator.macroBase (Track::stab, 1), styleTable[9].stabEcho);
    EXPECT_EQ (generator.macroBase (Track::kick, 3), styleTable[9].drive);
    // The CLICK drive base is derived from the style: drive 0.6 gives 0.3 + 0.3 = 0.6.
    EXPECT_EQ (generator.macroBase (Track::click, 3), 0.3f + 0.5f * styleTable[9].drive);
    EXPECT_EQ (generator.macroBase (Track::bas, 1), styleTable[9].bassResonance);
    EXPECT_EQ (generator.macroBase (Track::hat, 1), styleTable[9].hatTone);
    EXPECT_EQ (generator.macroBase (Track::perc, 2), 0.5f);
}
