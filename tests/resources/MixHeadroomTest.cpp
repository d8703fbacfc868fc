#include "conductor/StyleTable.h"
#include "tools/MixRender.h"

#include <gtest/gtest.h>

// A minute of every style at default settings, played through the processor like a host
// plays it: the bank's levels leave the output saturator in its linear range nearly always.
TEST (MixHeadroom, EveryStyleLeavesTheOutputSaturatorMostlyLinear)
{
    for (int row = 0; row < vemla::styleRowCount; ++row)
    {
        const auto figures = mixcheck::render (row + 1, 0, 60.0);
        EXPECT_LT (figures.squashedShare, 0.01) << vemla::styleTable[row].name << " with " << figures.kit;
        EXPECT_GT (figures.loudnessLufs, -30.0) << vemla::styleTable[row].name << ": nearly silent";
    }
}

// Each drum track played alone: the kick leads, the hats, clicks and percussion sit under it.
TEST (MixHeadroom, TheKickLeadsTheDrumsInTheDefaultMix)
{
    for (const int row : { 3, 9 })
    {
        const double kick = mixcheck::render (row + 1, 0, 30.0, 0).loudnessLufs;
        for (int track = 1; track <= 3; ++track)
            EXPECT_GT (kick, mixcheck::render (row + 1, 0, 30.0, track).loudnessLufs + 2.0)
                << vemla::styleTable[row].name << " track " << track;
    }
}
