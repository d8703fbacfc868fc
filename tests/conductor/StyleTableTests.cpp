/*
 * Tests for the sixteen-row style table. They check the names in order, the descriptions, the
 * pattern and mask strings, the weights, loop lengths, neighbour links, intervals and mute
 * chances. They also check how styleRecordFor resolves an index, with or without a learned style,
 * and that automaticStyleFor derives a row from the seed hash.
 */
#include "conductor/SeedHash.h"
#include "conductor/StepString.h"
#include "conductor/StyleTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vemla;

TEST (StyleTable, HoldsTheSixteenNamesInOrder)
{
    const char* names[] = { "LESS IS MORE", "HYPNOS", "TRUMVERK", "BARA GROOVE", "LOOPMASKIN",
                            "PUNKTERAD DUB", "TUNGT SV\xC3\x84NG", "FASF\xC3\x96RSKJUTNING", "SVENSK LOOP",
                            "INDUSTRI", "SPARSAM", "DIMDUB", "MJUK DUB", "BIRMINGHAM", "SKIVSPELARE",
                            "ACID MINIMAL" };

    for (int r = 0; r < styleRowCount; ++r)
    {
        EXPECT_STREQ (styleTable[r].name, names[r]);
        ASSERT_NE (styleTable[r].description, nullptr);
        EXPECT_GT (std::strlen (styleTable[r].description), 10u);
    }

    EXPECT_STREQ (styleTable[0].description, "126 BPM-reelen: luft mellan varje click");
    EXPECT_STREQ (styleTable[8].description,
                  "Stockholm 90-tal: tighta loopade hats, 3-stegs perc, rullande oktavbas");
}

TEST (StyleTable, PatternsAndMasksAreWellFormed)
{
    for (int r = 0; r < styleRowCount; ++r)
    {
        const auto& s = styleTable[r];
        SCOPED_TRACE (s.name);
        // Every row shares the same accented four-step kick, with an empty kick mask.
        EXPECT_STREQ (s.patterns[Track::kick], "X...x...x...x...");
        EXPECT_STREQ (s.masks[Track::kick], "");

        for (int t = 0; t < trackCount; ++t)
        {
            const auto len = std::strlen (s.patterns[t]);
            EXPECT_GE (len, 3u);
            EXPECT_LE (len, 32u);
            // strspn equal to strlen means the mask holds only '.' and 'x'. Its length must be 0
            // or 16.
            EXPECT_EQ (std::strspn (s.masks[t], ".x"), std::strlen (s.masks[t]));
            EXPECT_TRUE (std::strlen (s.masks[t]) == 0 || std::strlen (s.masks[t]) == 16);
        }
    }

    EXPECT_STREQ (styleTable[11].masks[Track::click], "");
    EXPECT_STREQ (styleTable[13].masks[Track::stab], "");
    EXPECT_STREQ (styleTable[15].masks[Track::stab], "");
}

TEST (StyleTable, WeightsLoopLengthsAndNeighboursAreUsable)
{
    for (int r = 0; r < styleRowCount; ++r)
    {
        const auto& s = styleTable[r];
        SCOPED_TRACE (s.name);
        // The kick has weight 0 in every row.
        EXPECT_EQ (s.trackWeights[Track::kick], 0.0f);

        float kinds = 0.0f;
        for (float w : s.kindWeights)
        {
            EXPECT_GE (w, 0.0f);
            kinds += w;
        }
        // Kind weights are never negative and their sum is positive, so at least one kind can be
        // drawn.
        EXPECT_GT (kinds, 0.0f);

        // Each group starts with a real length of 3 or more. Later entries are either 0 or within
        // 3–32.
        for (const auto& group : s.loopLengths)
        {
            EXPECT_GE (group[0], 3);
            for (int length : group)
                EXPECT_TRUE (length == 0 || (length >= 3 && length <= 32));
        }

        for (int n : s.neighbours)
        {
            EXPECT_GE (n, 0);
            EXPECT_LT (n, styleRowCount);
            // A neighbour is always another valid row, never the row itself.
            EXPECT_NE (n, r);
        }

        for (int semis : s.intervals)
            EXPECT_LE (std::abs (semis), 12);

        EXPECT_GE (s.muteChance, 0.0f);
        EXPECT_LE (s.muteChance, 1.0f);
    }

    // Rows where a track never changes by mutation.
    EXPECT_EQ (styleTable[2].trackWeights[Track::stab], 0.0f);
    EXPECT_EQ (styleTable[4].trackWeights[Track::stab], 0.0f);
    EXPECT_EQ (styleTable[11].trackWeights[Track::click], 0.0f);
}

TEST (StyleTable, LookupWrapsIndicesAndServesTheLearnedStyle)
{
    StyleRecord learned = styleTable[3];
    learned.name = "LÄRD";

    struct Case { int index; bool withLearned; const StyleRecord* expected; };
    // Indices wrap modulo 16: −1 and −17 give row 15, 21 gives 5, and 16 gives 0. With a learned
    // style, index 16 gives the learned record, while 7 still gives row 7. Comparing addresses
    // checks that the exact record is returned, not an equal one.
    const Case cases[] = {
        { -1, false, &styleTable[15] },
        { 21, false, &styleTable[5] },
        { 16, false, &styleTable[0] },
        { 16, true, &learned },
        { 7, true, &styleTable[7] },
        { -17, false, &styleTable[15] },
    };

    for (const auto& c : cases)
        EXPECT_EQ (&styleRecordFor (c.index, c.withLearned ? &learned : nullptr), c.expected) << c.index;
}

TEST (StyleTable, TheAutomaticStyleComesFromTheSeed)
{
    for (int seed = 1; seed < 200; ++seed)
    {
        const int row = automaticStyleFor (seed);
        // The row is the low four bits of seedHash for the seed, 87 and 0, which always lands in
        // 0..15.
        ASSERT_EQ (row, static_cast<int> (seedHash (static_cast<std::uint32_t> (seed), 87, 0) & 15u));
    }
}
