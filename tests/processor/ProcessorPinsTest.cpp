#include "support/ProcessorHarness.h"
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
    h.playHead.ppq = (bar - 1) * 4.0 + 1.0;
    h.render (256);
    h.processor->requestPin();
    h.render (256);
}

std::vector<int> pinnedBars (const VemlaProcessor& p)
{
    std::vector<int> bars;
    for (int i = 0; i < p.pinCount(); ++i)
        bars.push_back (ProcessorProbe::pinnedBars (p)[i].bar);
    return bars;
}
} // namespace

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

TEST (ProcessorPins, PinningTheSameBarAgainReplacesItWithANewerStamp)
{
    ProcessorHarness h (false);
    pinBar (h, 6);
    pinBar (h, 3);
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
    ASSERT_EQ (shown.bar, 9);
    const auto& pin = ProcessorProbe::pinnedBars (*h.processor)[0];
    for (int t = 0; t < 6; ++t)
    {
        EXPECT_EQ (pin.tracks[t].stepCount, shown.tracks[t].stepCount);
        for (int s = 0; s < 32; ++s)
            EXPECT_EQ (pin.tracks[t].steps[s].hit, shown.tracks[t].steps[s].hit);
    }
}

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
    h.playHead.ppq = 13.0;
    h.render (256);

    h.processor->lockPins();
    h.processor->requestPin();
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
    ASSERT_EQ (bars.size(), 31u);
    EXPECT_TRUE (std::is_sorted (bars.begin(), bars.end()));
    EXPECT_EQ (bars.back(), 100);
}

TEST (ProcessorDisplay, PublishesTheShownBarAndTheLanes)
{
    ProcessorHarness h (false);
    h.playHead.ppq = 40.0;
    h.render (512);
    auto& d = h.processor->display();
    const auto& shown = ProcessorProbe::shownBar (*h.processor);
    EXPECT_EQ (d.bar.load(), 10);
    EXPECT_TRUE (d.playing.load());
    EXPECT_EQ (d.currentStep.load(), 160);
    EXPECT_EQ (d.settingsKey.load(), 126 * 64 + 0);
    EXPECT_LE (d.sectionCount.load(), 64);
    EXPECT_GE (d.planLength.load(), 1);
    for (int t = 0; t < 6; ++t)
    {
        std::uint32_t mask = 0;
        for (int s = 0; s < std::min (32, shown.tracks[t].stepCount); ++s)
            if (shown.tracks[t].steps[s].hit)
                mask |= 1u << s;
        EXPECT_EQ (d.stepMasks[t].load(), mask);
        EXPECT_EQ (d.stepCounts[t].load(), shown.tracks[t].stepCount);
    }
}
