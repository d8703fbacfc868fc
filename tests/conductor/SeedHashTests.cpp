/*
 * Tests for the seeded random helpers. finalise is checked against a known splitmix64 output, and
 * seedHash must mix every input and its order. Streams from seedStream must start odd and never
 * reach zero under nextState. drawUnit, drawBelow, drawBits and weightedPick must keep their
 * results in range, and weightedPick must also follow its weights.
 */
#include "conductor/SeedHash.h"

#include <gtest/gtest.h>

#include <bitset>

using namespace vemla;

TEST (SeedHash, FinaliseGivesThePublishedFirstSplitmixOutputForSeedZero)
{
    // splitmix64 seeded with 0 first returns finalise(0 + golden).
    EXPECT_EQ (finalise (0x9E3779B97F4A7C15ull), 0xE220A8397B1DCDAFull);
}

TEST (SeedHash, NeighbouringSeedsDifferInManyBits)
{
    const auto a = seedHash (seedWord (1), 87, 0);
    const auto b = seedHash (seedWord (2), 87, 0);
    // Seeds 1 and 2 must differ in more than 16 of the 64 bits, and repeating the same inputs must
    // give the same hash.
    EXPECT_GT (std::bitset<64> (a ^ b).count(), 16u);
    EXPECT_EQ (a, seedHash (seedWord (1), 87, 0));
}

TEST (SeedHash, EveryInputChangesTheHash)
{
    const auto base = seedHash (5, 6, 7);
    EXPECT_NE (base, seedHash (6, 6, 7));
    EXPECT_NE (base, seedHash (5, 7, 7));
    EXPECT_NE (base, seedHash (5, 6, 8));
    // Swapping the first and last arguments must change the hash, so the inputs are not combined
    // symmetrically.
    EXPECT_NE (seedHash (1, 2, 3), seedHash (3, 2, 1));
}

TEST (SeedHash, StreamsOpenOddAndNeverReachZero)
{
    for (std::uint64_t i = 0; i < 200; ++i)
    {
        auto s = seedStream (seedWord (126), 119, i);
        // 200 streams, each stepped 200 times, must never produce a zero state.
        ASSERT_EQ (s & 1u, 1u);

        for (int k = 0; k < 200; ++k)
        {
            nextState (s);
            ASSERT_NE (s, 0u);
        }
    }
}

TEST (SeedHash, DrawUnitStaysBelowOne)
{
    auto s = seedStream (1, 2, 3);

    for (int i = 0; i < 100000; ++i)
    {
        const float u = drawUnit (s);
        ASSERT_GE (u, 0.0f);
        ASSERT_LT (u, 1.0f);
    }

    // The largest possible draw is 1 - 2^-24, which is still below 1 in float.
    EXPECT_LT (static_cast<float> (0xFFFFFFu) * 0x1.0p-24f, 1.0f);
}

TEST (SeedHash, DrawBelowAndDrawBitsStayInRange)
{
    auto s = seedStream (9, 9, 9);

    for (int i = 0; i < 10000; ++i)
    {
        ASSERT_LT (drawBelow (s, 7), 7);
        ASSERT_GE (drawBelow (s, 7), 0);
        ASSERT_LE (drawBits (s, 3), 3);
    }
}

struct PickCase
{
    float weights[6];
    // Alongside the index expected, draws records whether the call must advance the stream.
    int expected; // -2 = any positive-weight index
    bool draws;
};

TEST (SeedHash, WeightedPickFollowsTheWeights)
{
    // All-zero or all-non-positive weights give -1 without touching the stream. A single positive
    // weight always wins but still consumes a draw, even a tiny one such as 0.001 at index 5.
    const PickCase cases[] = {
        { { 0, 0, 0, 0, 0, 0 }, -1, false },
        { { -1, -2, 0, -0.5f, 0, -3 }, -1, false },
        { { 0, 0, 0, 2.5f, 0, 0 }, 3, true },
        { { -5, 0, 1, 0, 0, 0 }, 2, true },
        { { 0, 0, 0, 0, 0, 0.001f }, 5, true },
        { { 4, 0, 0, 0, 0, -9 }, 0, true },
    };

    for (const auto& c : cases)
    {
        for (std::uint64_t k = 0; k < 50; ++k)
        {
            auto s = seedStream (3, 4, k);
            const auto before = s;
            EXPECT_EQ (weightedPick (s, c.weights), c.expected);
            EXPECT_EQ (s != before, c.draws);
        }
    }
}

TEST (SeedHash, WeightedPickTreatsNegativeWeightsAsZeroInTheWalk)
{
    const float weights[6] = { -10.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    int counts[6] {};

    for (std::uint64_t k = 0; k < 4000; ++k)
    {
        auto s = seedStream (7, 7, k);
        ++counts[weightedPick (s, weights)];
    }

    EXPECT_EQ (counts[0] + counts[2] + counts[4] + counts[5], 0);
    // The two weights of 1 should split 4000 picks about evenly, within 200 of 2000 each, and the
    // negative weight gets none.
    EXPECT_NEAR (counts[1], 2000, 200);
    EXPECT_NEAR (counts[3], 2000, 200);
}
