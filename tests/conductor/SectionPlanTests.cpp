/*
 * Tests for the section planner. planSections lays out one cycle of a song as contiguous, typed
 * sections aligned to phrases. locateCycle and locateSection map a bar number to its cycle and to
 * the section and offset within it, and sectionEnergy gives each section's energy at a point t
 * through it. settingsWith fills only seed, phraseBars, songBars and evighet, which it sets to 1
 * or 0 from endless.
 */
#include "conductor/SectionPlan.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vemla;

namespace
{
    ConductorSettings settingsWith (int seed, int phrase, int song, bool endless = true)
    {
        ConductorSettings s;
        s.seed = seed;
        s.phraseBars = phrase;
        s.songBars = song;
        s.evighet = endless ? 1 : 0;
        return s;
    }
}

// 4 phrase lengths, 5 song lengths, 58 seeds (1, 8, …, 400) and cycles 0 to 3 give 4640 plans to
// check.
TEST (SectionPlan, PlansHoldTheirShapeForEverySeedPhraseAndSongLength)
{
    const int phrases[] = { 4, 8, 16, 32 };
    const int songs[] = { 64, 128, 192, 256, 512 };

    for (int phrase : phrases)
    {
        for (int song : songs)
        {
            for (int seed = 1; seed <= 400; seed += 7)
            {
                const auto s = settingsWith (seed, phrase, song);

                for (int cycle = 0; cycle < 4; ++cycle)
                {
                    SectionPlan plan;
                    planSections (s, cycle, plan);
                    SCOPED_TRACE (testing::Message() << "phrase " << phrase << " song " << song
                                                     << " seed " << seed << " cycle " << cycle);

                    ASSERT_GE (plan.count, 2);
                    ASSERT_LE (plan.count, 63);

                    int position = 0;

                    // The sections must tile the plan from bar 0 without gaps, each a whole number
                    // of phrases long. An intro may appear only as the very first section of cycle
                    // 0.
                    for (int i = 0; i < plan.count; ++i)
                    {
                        const auto& section = plan.sections[i];
                        ASSERT_EQ (section.start, position);
                        ASSERT_GT (section.length, 0);
                        ASSERT_EQ (section.start % phrase, 0);
                        ASSERT_EQ (section.length % phrase, 0);
                        ASSERT_GE (section.type, SectionType::intro);
                        ASSERT_LE (section.type, SectionType::release);
                        ASSERT_EQ (section.type == SectionType::intro, cycle == 0 && i == 0);
                        position += section.length;
                    }

                    ASSERT_EQ (plan.total, position);

                    // Cycle 0 is the song itself: at least max(4 phrases, songBars) long, closed
                    // by a release, with an intro of 16 bars or more. Later cycles are the endless
                    // continuation, and each is exactly endlessCycleLength long.
                    if (cycle == 0)
                    {
                        EXPECT_GE (plan.total, std::max (4 * phrase, song));
                        EXPECT_EQ (plan.sections[plan.count - 1].type, SectionType::release);
                        EXPECT_GE (plan.sections[0].length, 16);
                    }
                    else
                    {
                        EXPECT_EQ (plan.total, endlessCycleLength (s));
                    }
                }
            }
        }
    }
}

TEST (SectionPlan, TheDefaultSongOpensWithAnIntroAndClosesWithARelease)
{
    const auto s = settingsWith (126, 8, 128);
    SectionPlan plan;
    planSections (s, 0, plan);

    EXPECT_EQ (plan.sections[0].type, SectionType::intro);
    // With 8-bar phrases the intro spans two or three phrases.
    EXPECT_TRUE (plan.sections[0].length == 16 || plan.sections[0].length == 24);
    EXPECT_EQ (plan.sections[plan.count - 1].type, SectionType::release);

    for (int i = 0; i < plan.count; ++i)
        EXPECT_EQ (plan.sections[i].start % 8, 0);
}

TEST (SectionPlan, LongPhrasesInAShortSongStretchTheSong)
{
    for (int seed = 1; seed < 60; ++seed)
    {
        SectionPlan plan;
        // With 32-bar phrases, a 64-bar song must still reach 4 × 32 = 128 bars. The intro is two
        // or three phrases (64 or 96) and the release at least one phrase.
        planSections (settingsWith (seed, 32, 64), 0, plan);
        EXPECT_TRUE (plan.sections[0].length == 64 || plan.sections[0].length == 96);
        EXPECT_GE (plan.sections[plan.count - 1].length, 32);
        EXPECT_GE (plan.total, 128);
    }
}

TEST (SectionPlan, ADropLastsAtLeastOnePhrase)
{
    int drops = 0;

    for (int seed = 1; seed < 100; ++seed)
    {
        SectionPlan plan;
        planSections (settingsWith (seed, 16, 256), 0, plan);

        for (int i = 0; i < plan.count; ++i)
        {
            // With 16-bar phrases every drop is exactly one phrase, and the loop over 99 seeds
            // must meet at least one drop.
            if (plan.sections[i].type == SectionType::drop)
            {
                EXPECT_EQ (plan.sections[i].length, 16);
                ++drops;
            }
        }
    }

    EXPECT_GT (drops, 0);
}

TEST (SectionPlan, EachCycleHasItsOwnReproduciblePlan)
{
    const auto s = settingsWith (77, 8, 128);

    // Each section is flattened to a type and a length, so two plans compare equal only if their
    // whole shape matches.
    auto layout = [&s] (int cycle)
    {
        SectionPlan plan;
        planSections (s, cycle, plan);
        std::vector<int> shape;

        for (int i = 0; i < plan.count; ++i)
        {
            shape.push_back (plan.sections[i].type);
            shape.push_back (plan.sections[i].length);
        }

        return shape;
    };

    int distinct = 0;

    for (int cycle = 1; cycle <= 10; ++cycle)
    {
        EXPECT_EQ (layout (cycle), layout (cycle));
        // Cycle 1 compared with itself adds 0, so at least one of cycles 2 to 10 must differ from
        // cycle 1.
        distinct += layout (cycle) != layout (1) ? 1 : 0;
    }

    EXPECT_GT (distinct, 0);
}

TEST (SectionPlan, WithoutTheEndlessModeTheSongRepeatsFromTheEndOfTheIntro)
{
    // The plan is built by hand: intro over bars 0–15, groove over 16–79, release over 80–135.
    SectionPlan plan;
    plan.count = 3;
    plan.sections[0] = { SectionType::intro, 0, 16 };
    plan.sections[1] = { SectionType::groove, 16, 64 };
    plan.sections[2] = { SectionType::release, 80, 56 };
    plan.total = 136;

    const auto s = settingsWith (1, 8, 128, false);

    struct Case { int bar; int position; };
    // Without endless mode, bars past 135 loop back to bar 16, with a period of 136 − 16 = 120.
    // For example, bar 1000 lies 864 bars past the end, 864 mod 120 = 24, so it lands at position
    // 16 + 24 = 40, which is 1000 − 8 × 120. The cycle stays 0 throughout.
    const Case cases[] = { { 0, 0 }, { 135, 135 }, { 136, 16 }, { 255, 135 }, { 256, 16 }, { 1000, 1000 - 120 * 8 } };

    for (const auto& c : cases)
    {
        const auto where = locateCycle (c.bar, plan, s);
        EXPECT_EQ (where.cycle, 0);
        EXPECT_EQ (where.planLength, 136);
        EXPECT_EQ (c.bar - where.cycleStart, c.position) << c.bar;
    }

    EXPECT_EQ (locateSection (plan, 16).type, SectionType::groove);
    EXPECT_EQ (locateSection (plan, 135).type, SectionType::release);
    // 135 − 80 = 55 bars into the release.
    EXPECT_EQ (locateSection (plan, 135).offset, 55);
}

TEST (SectionPlan, InTheEndlessModeTheFirstBarAfterTheSongOpensCycleOne)
{
    const auto s = settingsWith (5, 8, 128);
    SectionPlan plan;
    planSections (s, 0, plan);
    const int n = endlessCycleLength (s);

    // In endless mode the bar right after the song opens cycle 1. Cycle k then starts at total +
    // (k − 1) × n, so total + 3n + 5 falls in cycle 4, five bars in.
    const auto first = locateCycle (plan.total, plan, s);
    EXPECT_EQ (first.cycle, 1);
    EXPECT_EQ (first.cycleStart, plan.total);
    EXPECT_EQ (first.planLength, n);

    const auto later = locateCycle (plan.total + 3 * n + 5, plan, s);
    EXPECT_EQ (later.cycle, 4);
    EXPECT_EQ (later.cycleStart, plan.total + 3 * n);

    EXPECT_EQ (locateCycle (plan.total - 1, plan, s).cycle, 0);
}

TEST (SectionPlan, EnergyFollowsTheSectionsOrTheFixedSetting)
{
    ConductorSettings s;

    struct Case { int type; float t; float energy; };
    // Energy follows the section type and the position t within it, for example an intro rising
    // from 0.15 at t = 0 to 0.5 at t = 1. Type 9, outside intro..release, gives 0.5.
    const Case cases[] = {
        { SectionType::intro, 0.0f, 0.15f },   { SectionType::intro, 1.0f, 0.5f },
        { SectionType::groove, 0.5f, 0.66f },  { SectionType::tension, 1.0f, 0.98f },
        { SectionType::tension, 0.5f, 0.71f }, { SectionType::drop, 0.3f, 0.34f },
        { SectionType::release, 0.5f, 0.4f },  { 9, 0.5f, 0.5f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (sectionEnergy (c.type, c.t, s), c.energy, 1.0e-5f) << c.type;

    // With energyAuto off the fixed setting is used for every type, and a setting of 1.3 comes
    // back as 1.0.
    s.energyAuto = 0;
    s.energy = 1.3f;

    for (int type = 0; type < 5; ++type)
        EXPECT_EQ (sectionEnergy (type, 0.4f, s), 1.0f);
}
