/*
 * Tests PanelTicker, which turns one TickReadings snapshot per timer tick into what the panel
 * should update. Those updates are meter levels, the idea arrows, the unpin switch, whether to
 * refresh the track strips, whether to report a completed learn, and which track names to mark.
 * Each test starts from quiet() and calls tick repeatedly, because the ticker keeps state between
 * calls: the last seen counters, kit index and track readings, and the tick count. The last test
 * checks liveAreas, which clips the header, strip and pattern rectangles to the panel bounds and
 * drops the empty ones.
 */
#include "editor/PanelTicker.h"

#include <gtest/gtest.h>

using namespace vemla;

namespace
{
    // No activity, with a nonzero kit index and rack counter, so tests can change them from a
    // known value: kit 3 to 9, rack counter 7 to 8.
    TickReadings quiet()
    {
        TickReadings in;
        in.loadedKitIndex = 3;
        in.rackCounter = 7;
        return in;
    }
}

TEST (PanelTicker, AHitSetsTheMeterAndItFallsByTheFactorPerTick)
{
    PanelTicker ticker;
    auto in = quiet();
    in.activity[2] = 1.0f;
    // A hit sets its own track's meter straight to the activity value; the other tracks stay at
    // zero.
    ticker.tick (in);
    EXPECT_EQ (ticker.meterLevels()[2], 1.0f);
    EXPECT_EQ (ticker.meterLevels()[0], 0.0f);

    in.activity[2] = 0.0f;
    float expected = 1.0f;
    // With no activity each tick multiplies the level by 0.82. After 30 ticks that gives 0.82^30,
    // about 0.0026, under the 0.004 bound. Thirty ticks of the 33 ms timer is about one second.
    for (int i = 0; i < 30; ++i)
    {
        ticker.tick (in);
        expected *= 0.82f;
        EXPECT_FLOAT_EQ (ticker.meterLevels()[2], expected);
    }
    EXPECT_LT (ticker.meterLevels()[2], 0.004f) << "about silent after a second";

    in.activity[2] = 1.0f;
    ticker.tick (in);
    EXPECT_EQ (ticker.meterLevels()[2], 1.0f) << "a new hit jumps at once";
}

TEST (PanelTicker, IdeaArrowsFollowTheCurrentIdea)
{
    // Previous is enabled only when current is above 0, and next only when current is below count
    // minus 1. So count 0 with current -1, and count 1 with current 0, disable both arrows.
    const struct { int count; int current; bool previous; bool next; } table[] {
        { 0, -1, false, false }, { 3, 0, false, true }, { 3, 1, true, true }, { 3, 2, true, false }, { 1, 0, false, false },
    };
    for (const auto& row : table)
    {
        // A fresh ticker for each row, so no state from an earlier row carries over.
        PanelTicker ticker;
        auto in = quiet();
        in.ideaCount = row.count;
        in.currentIdea = row.current;
        const auto out = ticker.tick (in);
        EXPECT_EQ (out.previousIdeaEnabled, row.previous) << row.current << " of " << row.count;
        EXPECT_EQ (out.nextIdeaEnabled, row.next) << row.current << " of " << row.count;
    }
}

TEST (PanelTicker, UnpinOnlyWhileABarIsPinned)
{
    PanelTicker ticker;
    auto in = quiet();
    EXPECT_FALSE (ticker.tick (in).unpinEnabled);
    in.pinCount = 1;
    EXPECT_TRUE (ticker.tick (in).unpinEnabled);
}

TEST (PanelTicker, FirstTickRefreshesWithoutAStatusText)
{
    PanelTicker ticker;
    // With no earlier readings the first tick refreshes the strips, but it does not treat the
    // starting learn counter as a completed learn.
    const auto out = ticker.tick (quiet());
    EXPECT_TRUE (out.refreshStrips);
    EXPECT_FALSE (out.showLearnCompleted);
}

TEST (PanelTicker, StripsRefreshOnKitOrRackChangesWhileLearningAndEveryThirtiethTick)
{
    PanelTicker ticker;
    auto in = quiet();
    ticker.tick (in);

    std::vector<unsigned int> idleRefreshes;
    // The first tick made the count 1. With nothing changing, only the ticks whose count reaches
    // 30 and 60 refresh, so idle refreshes fall on multiples of 30.
    for (int i = 0; i < 60; ++i)
        if (ticker.tick (in).refreshStrips)
            idleRefreshes.push_back (ticker.tickCount());
    EXPECT_EQ (idleRefreshes, (std::vector<unsigned int> { 30, 60 }));

    // Changing the kit index from 3 to 9 refreshes once; the next tick with the same index does
    // not.
    in.loadedKitIndex = 9;
    EXPECT_TRUE (ticker.tick (in).refreshStrips) << "kit reloaded";
    EXPECT_FALSE (ticker.tick (in).refreshStrips);

    // A rack counter step alone, from 7 to 8, refreshes the strips but reports no learn, because
    // the learn counter did not move.
    in.rackCounter = 8;
    const auto loaded = ticker.tick (in);
    EXPECT_TRUE (loaded.refreshStrips) << "plug-in loaded";
    EXPECT_FALSE (loaded.showLearnCompleted) << "a load keeps its own report";

    // While learnPending is set, the strips refresh on every tick whatever the counters do.
    in.learnPending = true;
    EXPECT_TRUE (ticker.tick (in).refreshStrips);
    EXPECT_TRUE (ticker.tick (in).refreshStrips) << "every tick while a learn waits";
}

TEST (PanelTicker, ACompletedLearnIsReportedOnce)
{
    PanelTicker ticker;
    auto in = quiet();
    ticker.tick (in);

    in.learnPending = true;
    EXPECT_FALSE (ticker.tick (in).showLearnCompleted);

    in.learnPending = false;   // the learn took a knob and moved both counters
    in.rackCounter = 8;
    in.learnCounter = 1;
    // A learn is reported when the learn counter moves from its last seen value. The same readings
    // one tick later report nothing, because the ticker has taken 1 as the new baseline.
    const auto done = ticker.tick (in);
    EXPECT_TRUE (done.showLearnCompleted);
    EXPECT_TRUE (done.refreshStrips);
    EXPECT_FALSE (ticker.tick (in).showLearnCompleted);
}

TEST (PanelTicker, OtherRackChangesWhileALearnWaitsAreNoLearn)
{
    // A load, an unload or an auto-map on any track moves the change counter alone.
    for (const bool stillPending : { true, false })
    {
        PanelTicker ticker;
        auto in = quiet();
        in.learnPending = true;
        ticker.tick (in);

        in.learnPending = stillPending;   // false: the learning plug-in itself was removed
        in.rackCounter = 8;
        // Only the rack counter moved, so whether or not the learn still waits, the strips refresh
        // and no learn is reported.
        const auto out = ticker.tick (in);
        EXPECT_FALSE (out.showLearnCompleted) << stillPending;
        EXPECT_TRUE (out.refreshStrips) << stillPending;
    }
}

TEST (PanelTicker, LearnsCompletedBeforeThePanelWereNotReported)
{
    PanelTicker ticker;
    auto in = quiet();
    // The first tick takes the learn counter as its baseline, so a count of 5 already reached
    // before the panel existed is not reported.
    in.learnCounter = 5;
    EXPECT_FALSE (ticker.tick (in).showLearnCompleted);
}

TEST (PanelTicker, ACounterThatWrapsIsStillAChange)
{
    PanelTicker ticker;
    auto in = quiet();
    // Stepping from the largest unsigned value to 0 must still count as a change, so the ticker
    // compares for inequality rather than for an increase.
    in.rackCounter = 0xFFFFFFFFu;
    ticker.tick (in);
    in.rackCounter = 0;
    EXPECT_TRUE (ticker.tick (in).refreshStrips);
}

TEST (PanelTicker, TrackNamesAreMarkedOnTheFirstTickAndWhenTheirTrackChanges)
{
    PanelTicker ticker;
    auto in = quiet();
    in.trackEnabled = { true, true, true, true, true, true };
    in.trackStepCounts = { 16, 16, 16, 13, 16, 16 };
    const std::array<bool, 6> all { true, true, true, true, true, true }, none {};
    // Every track name is marked on the first tick; a second, unchanged tick marks none.
    EXPECT_EQ (ticker.tick (in).trackNameChanged, all) << "first tick";
    EXPECT_EQ (ticker.tick (in).trackNameChanged, none);

    const struct { const char* what; int track; bool enabled; int steps; } table[] {
        { "PERC shortened", 3, true, 3 },
        { "HAT switched off", 1, false, 16 },
        { "STAB lengthened", 5, true, 32 },
        { "HAT back on", 1, true, 16 },
    };
    for (const auto& row : table)
    {
        // The rows build on each other. Each row changes one track's enabled flag or step count,
        // and only that track is marked, only on the tick of the change.
        in.trackEnabled[(size_t) row.track] = row.enabled;
        in.trackStepCounts[(size_t) row.track] = row.steps;
        auto expected = none;
        expected[(size_t) row.track] = true;
        EXPECT_EQ (ticker.tick (in).trackNameChanged, expected) << row.what;
        EXPECT_EQ (ticker.tick (in).trackNameChanged, none) << row.what << ", a tick later";
    }
}

TEST (LiveAreas, HeaderStripAndPatternsClippedToThePanel)
{
    // The panel is 1260 by 820. The six pattern rectangles are 46 high and stacked downward from y
    // 162.
    const juce::Rectangle<int> bounds { 0, 0, 1260, 820 };
    std::array<juce::Rectangle<int>, 6> patterns;
    for (int t = 0; t < 6; ++t)
        patterns[(size_t) t] = { 140, 162 + 46 * t, 508, 46 };

    // The header comes first and the strip second, then the six patterns in order, making eight
    // areas.
    const auto live = liveAreas (bounds, { 14, 14, 1232, 64 }, { 14, 86, 1232, 58 }, patterns);
    ASSERT_EQ (live.count, 8);
    EXPECT_EQ (live.areas[0], juce::Rectangle<int> (14, 14, 1232, 64));
    EXPECT_EQ (live.areas[1], juce::Rectangle<int> (14, 86, 1232, 58));
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ (live.areas[(size_t) t + 2], patterns[(size_t) t]);

    // Pattern 5, at y 800 with height 46, would end at 846, so clipping to the 820-high panel
    // leaves height 20. Pattern 4, at x 2000, clips to nothing. Together with the empty strip
    // argument that leaves six areas, and pattern 5 moves to index 5.
    patterns[5] = { 140, 800, 508, 46 };
    patterns[4] = { 2000, 10, 50, 50 };
    const auto clipped = liveAreas (bounds, { 14, 14, 1232, 64 }, {}, patterns);
    ASSERT_EQ (clipped.count, 6) << "empty areas are left out";
    EXPECT_EQ (clipped.areas[5], juce::Rectangle<int> (140, 800, 508, 20));
}
