/*
 * Tests the processor's bar pins and the display snapshot it publishes, driving it with
 * ProcessorHarness blocks and reading private state through ProcessorProbe. Pin, unpin and clear
 * requests are flags that a rendered block takes, so every request is followed by a render before
 * anything is checked. pinBar puts the play head one quarter note into the bar before its target,
 * so the request pins the target. The display tests rebuild the expected bar with their own
 * Conductor under the processor's current settings, then compare each published field through
 * expectDisplayShows.
 */
#include "support/ProcessorHarness.h"
#include "conductor/PatternCompare.h"
#include "ProcessorProbe.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vemla;

using testing_support::ProcessorHarness;

namespace
{
/** Plays a block inside the bar before `bar`, so that a pin request pins `bar`. */
void pinBar (ProcessorHarness& h, int bar)
{
    // Example: bar 10 gives ppq 37, which lies in bar 9 (37 / 4 = 9.25). The first render moves
    // the play head there before the request is made.
    h.playHead.ppq = (bar - 1) * 4.0 + 1.0;
    h.render (256);
    h.processor->requestPin();
    // The request is only a flag until this second block, which is where the audio thread takes
    // it.
    h.render (256);
}

/** Expects the display to show this bar, made under these settings, as the shown bar. */
void expectDisplayShows (const DisplayState& d, Conductor& composer, const BarPattern& bar)
{
    const auto& settings = composer.getSettings();
    EXPECT_EQ (d.bar.load(), bar.bar);
    EXPECT_EQ (d.style.load(), bar.style);
    EXPECT_EQ (d.nextStyle.load(), bar.nextStyle);
    EXPECT_EQ (d.sectionType.load(), bar.sectionType);
    EXPECT_EQ (d.energy.load(), bar.energy);
    EXPECT_EQ (d.cycleStart.load(), bar.cycleStart);
    EXPECT_EQ (d.density.load(), bar.density);
    EXPECT_EQ (d.key.load(), 43 + bar.transposition);
    // The settings key packs seed and style as seed * 64 + style + 1. For example, seed 126 with
    // style 0 gives 8065.
    EXPECT_EQ (d.settingsKey.load(), settings.seed * 64 + settings.style + 1);
    // The published section count is capped at 64, even when the plan holds more sections.
    EXPECT_EQ (d.sectionCount.load(), std::min (64, (int) composer.currentPlan().count));
    EXPECT_EQ (d.planLength.load(), composer.lastCycleLength());
    for (int t = 0; t < 6; ++t)
    {
        // Bit s is set when step s hits. A 32-bit mask holds only the first 32 steps, so longer
        // tracks are cut off there.
        std::uint32_t mask = 0;
        for (int s = 0; s < std::min (32, bar.tracks[t].stepCount); ++s)
            if (bar.tracks[t].steps[s].hit)
                mask |= 1u << s;
        EXPECT_EQ (d.stepMasks[t].load(), mask) << t;
        EXPECT_EQ (d.stepCounts[t].load(), bar.tracks[t].stepCount) << t;
        EXPECT_EQ (d.enabled[t].load(), bar.enabled[t] != 0) << t;
    }
}

// Copies the bar numbers of the first pinCount pins in stored order, so a comparison checks both
// which bars are pinned and how they are sorted.
std::vector<int> pinnedBars (const VemlaProcessor& p)
{
    std::vector<int> bars;
    for (int i = 0; i < p.pinCount(); ++i)
        bars.push_back (ProcessorProbe::pinnedBars (p)[i].bar);
    return bars;
}
} // namespace

// The bars are pinned out of order (12, 4, 8) yet stored sorted. Each unpin removes the most
// recently pinned bar, first 8 and then 4, not the last one in sort order.
TEST (ProcessorPins, PinsStaySortedAndUndoTakesTheLatest)
{
    ProcessorHarness h (false);
    for (int bar : { 12, 4, 8 })
        pinBar (h, bar);
    EXPECT_EQ (pinnedBars (*h.processor), (std::vector<int> { 4, 8, 12 }));

    h.processor->requestUnpin();
    h.render (256);
    EXPECT_EQ (pinnedBars (*h.processor), (std::vector<int> { 4, 12 }));

    h.processor->requestUnpin();
    h.render (256);
    EXPECT_EQ (pinnedBars (*h.processor), (std::vector<int> { 12 }));
}

// Pinning bar 6 again replaces the old pin instead of adding a second one, and it counts as
// exactly one change. It also makes bar 6 the latest pin, so the undo leaves only bar 3.
TEST (ProcessorPins, PinningTheSameBarAgainReplacesItWithANewerStamp)
{
    ProcessorHarness h (false);
    pinBar (h, 6);
    pinBar (h, 3);
    // Read after the first two pins, so only the re-pin is counted.
    const int counter = ProcessorProbe::pinChangeCounter (*h.processor).load();
    pinBar (h, 6);
    EXPECT_EQ (pinnedBars (*h.processor), (std::vector<int> { 3, 6 }));
    EXPECT_EQ (ProcessorProbe::pinChangeCounter (*h.processor).load(), counter + 1);

    h.processor->requestUnpin(); // the re-pinned bar 6 is now the latest
    h.render (256);
    EXPECT_EQ (pinnedBars (*h.processor), (std::vector<int> { 3 }));
}

TEST (ProcessorPins, APinHoldsTheBarItWasTakenFrom)
{
    ProcessorHarness h (false);
    pinBar (h, 10);
    const auto& shown = ProcessorProbe::shownBar (*h.processor);
    // With the play head at ppq 37 the processor shows bar 9. The pin filed for bar 10 must carry
    // that bar's step counts and all 32 hit flags of each of the 6 tracks.
    ASSERT_EQ (shown.bar, 9);
    const auto& pin = ProcessorProbe::pinnedBars (*h.processor)[0];
    for (int t = 0; t < 6; ++t)
    {
        EXPECT_EQ (pin.tracks[t].stepCount, shown.tracks[t].stepCount);
        for (int s = 0; s < 32; ++s)
            EXPECT_EQ (pin.tracks[t].steps[s].hit, shown.tracks[t].steps[s].hit);
    }
}

// Once 32 bars are pinned, a further request is used up without effect. The count stays 32, no pin
// is pushed out (the highest is still bar 32), and unpin still works afterwards.
TEST (ProcessorPins, ThirtyTwoPinsIsTheLimit)
{
    ProcessorHarness h (false);
    for (int bar = 1; bar <= 32; ++bar)
        pinBar (h, bar);
    ASSERT_EQ (h.processor->pinCount(), 32);

    pinBar (h, 40);
    EXPECT_EQ (h.processor->pinCount(), 32);
    EXPECT_FALSE (ProcessorProbe::pinBarRequest (*h.processor).load()) << "the request is used up";
    EXPECT_EQ (pinnedBars (*h.processor).back(), 32);

    h.processor->requestUnpin();
    h.render (256);
    EXPECT_EQ (h.processor->pinCount(), 31);
}

TEST (ProcessorPins, BeforeAnythingPlayedTheFirstBarIsPinned)
{
    ProcessorHarness h (false);
    // Stopped before any block has played, a pin request pins bar 0.
    h.playHead.playing = false;
    h.processor->requestPin();
    h.render (256);
    EXPECT_EQ (pinnedBars (*h.processor), (std::vector<int> { 0 }));
}

TEST (ProcessorPins, ClearingDropsAllPinsAndAnEmptyClearChangesNothing)
{
    ProcessorHarness h (false);
    const int before = ProcessorProbe::pinChangeCounter (*h.processor).load();
    ProcessorProbe::clearPinsRequest (*h.processor) = true;
    h.render (256);
    // A clear with no pins leaves the change counter where it was. With pins present, the clear
    // empties the list.
    EXPECT_EQ (ProcessorProbe::pinChangeCounter (*h.processor).load(), before);

    pinBar (h, 2);
    pinBar (h, 5);
    ProcessorProbe::clearPinsRequest (*h.processor) = true;
    h.render (256);
    EXPECT_EQ (h.processor->pinCount(), 0);
}

TEST (ProcessorPins, RequestsWaitWhileTheLockIsHeldAndAreServedAfter)
{
    ProcessorHarness h (false);
    // ppq 13 lies in bar 3, so the waiting request pins bar 4 once it is served.
    h.playHead.ppq = 13.0;
    h.render (256);

    h.processor->lockPins();
    h.processor->requestPin();
    // While the pins are locked, each block skips the request and leaves the flag set, rather than
    // waiting or dropping it.
    for (int block = 0; block < 5; ++block)
        h.render (256);
    EXPECT_EQ (h.processor->pinCount(), 0);
    EXPECT_TRUE (ProcessorProbe::pinBarRequest (*h.processor).load());

    h.processor->unlockPins();
    h.render (256);
    EXPECT_EQ (pinnedBars (*h.processor), (std::vector<int> { 4 }));
}

TEST (ProcessorPins, AReplacedListReachesTheAudioThreadSortedAndCapped)
{
    ProcessorHarness h (false);
    std::vector<PinnedBar> list (40);
    for (int i = 0; i < 40; ++i)
        list[(size_t) i].bar = 100 - i * 2;
    list[1].bar = 100; // a second pin of one bar keeps only the later one

    h.processor->requestPinReplacement (list.data(), (int) list.size());
    EXPECT_EQ (h.processor->pinCount(), 0) << "nothing changes before the audio thread takes it";
    h.render (256);

    const auto bars = pinnedBars (*h.processor);
    // 31 matches taking the first 32 entries (100, 100, then 96 down to 38) and keeping one pin of
    // bar 100.
    ASSERT_EQ (bars.size(), 31u);
    EXPECT_TRUE (std::is_sorted (bars.begin(), bars.end()));
    EXPECT_EQ (bars.back(), 100);
}

TEST (ProcessorDisplay, PublishesTheShownBarAndTheLanes)
{
    ProcessorHarness h (false);
    // ppq 40 is bar 10 (40 / 4), and it is step 160 at four steps per quarter note.
    h.playHead.ppq = 40.0;
    h.render (512);
    auto& d = h.processor->display();
    const auto& shown = ProcessorProbe::shownBar (*h.processor);
    EXPECT_EQ (d.bar.load(), 10);
    EXPECT_TRUE (d.playing.load());
    EXPECT_EQ (d.currentStep.load(), 160);
    // By the settings key formula in expectDisplayShows, this expects seed 126 and style + 1 = 0,
    // that is, a settings style of -1.
    EXPECT_EQ (d.settingsKey.load(), 126 * 64 + 0);
    EXPECT_LE (d.sectionCount.load(), 64);
    EXPECT_GE (d.planLength.load(), 1);
    for (int t = 0; t < 6; ++t)
    {
        std::uint32_t mask = 0;
        for (int s = 0; s < std::min (32, shown.tracks[t].stepCount); ++s)
            if (shown.tracks[t].steps[s].hit)
                mask |= 1u << s;
        // This is the same mask rule as in expectDisplayShows: only hit steps among the first 32
        // set a bit.
        EXPECT_EQ (d.stepMasks[t].load(), mask);
        EXPECT_EQ (d.stepCounts[t].load(), shown.tracks[t].stepCount);
    }
}

TEST (ProcessorDisplay, BeforeThePlayItShowsWhatTheSettingsGiveWhereTheSongStands)
{
    const struct { float stil; float seed; double ppq; } table[] {
        { 0.0f, 126.0f, 0.0 },     // AUTO: the seed picks the style
        { 0.0f, 4711.0f, 0.0 },
        { 5.0f, 126.0f, 0.0 },     // the fifth row of the style table
        { 12.0f, 300.0f, 66.0 },   // a host standing in bar 16
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.stil) + " " + juce::String (row.seed) + " " + juce::String (row.ppq));
        ProcessorHarness h (false);
        h.playHead.playing = false;
        h.playHead.ppq = row.ppq;
        h.set ("stil", row.stil);
        h.set ("seed", row.seed);
        h.render (256);

        Conductor reference;
        reference.setSettings (h.processor->readConductorSettings());
        // (int) (ppq / 4.0) gives the bar the song stands in. For example, 66 / 4 = 16.5, which is
        // bar 16.
        const auto& bar = reference.barPattern ((int) (row.ppq / 4.0));
        const auto& d = h.processor->display();
        EXPECT_FALSE (d.playing.load());
        expectDisplayShows (d, reference, bar);
        // A fixed style value n shows as style n - 1. For example, 5 shows as 4 and 12 as 11.
        if (row.stil > 0.0f)
            EXPECT_EQ (d.style.load(), (int) row.stil - 1);
    }
}

TEST (ProcessorDisplay, StoppedItFollowsEveryChangeOfTheSettingsWhereTheSongStands)
{
    ProcessorHarness h (false);
    // Plays 8 quarter notes before stopping, so the stopped display has to leave the played
    // position and move to where the host now stands.
    h.renderSpan (ProcessorHarness::samplesForQuarterNotes (8.0, 126.0), { 512 });
    h.playHead.playing = false;
    h.playHead.ppq = 160.0;     // the host moves to bar 40 while stopped

    const struct { const char* what; const char* id; float value; } changes[] {
        { "style", "stil", 3.0f },
        { "chaos", "kaos", 1.0f },
        { "energy", "energiAuto", 0.0f },
        { "lock", "las3", 1.0f },
    };
    // One block after stopping, before any change, gives the baseline for bar 40 that the first
    // change is compared against.
    h.render (256);
    Conductor atStart;
    atStart.setSettings (h.processor->readConductorSettings());
    auto before = atStart.barPattern (40);
    expectDisplayShows (h.processor->display(), atStart, before);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        h.set (change.id, change.value);
        h.render (256);

        Conductor reference;
        reference.setSettings (h.processor->readConductorSettings());
        const auto bar = reference.barPattern (40);
        expectDisplayShows (h.processor->display(), reference, bar);
        EXPECT_EQ (h.processor->display().bar.load(), 40);
        EXPECT_FALSE (sameBar (bar, before)) << "the change shows in the bar";
        // Each change is compared with the bar under the previous settings, not the first ones, so
        // every single change on its own must alter the bar.
        before = bar;
    }
}
