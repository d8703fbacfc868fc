/*
 * Turns one tick's readings from the processor into panel decisions, and lists the areas a tick
 * repaints. TickReadings::take gathers the values on the message thread. PanelTicker::tick
 * compares them with what its own fields remember from the previous tick, then overwrites that
 * memory, so each call depends on the one before. liveAreas needs no state and clips the header,
 * arrangement and pattern areas to the panel.
 */
#include "editor/PanelTicker.h"

#include "processor/VemlaProcessor.h"

namespace vemla
{
TickReadings TickReadings::take (VemlaProcessor& processor)
{
    TickReadings readings;
    auto& rack = processor.rack();

    for (int t = 0; t < (int) readings.activity.size(); ++t)
    {
        readings.activity[(size_t) t] = processor.takeTrackActivity (t);
        // Stays true once any of the six slots fetched with false has a learnMacro of 0 or more.
        readings.learnPending = readings.learnPending || rack.getSlot (t, false).learnMacro.load() >= 0;
    }

    readings.loadedKitIndex = processor.loadedKitIndex();
    readings.ideaCount = processor.ideaCount();
    readings.currentIdea = processor.currentIdeaIndex();
    readings.rackCounter = rack.changeCounter.load();
    readings.learnCounter = rack.completedLearns.load();
    const auto& display = processor.display();
    readings.pinCount = display.pinCount.load (std::memory_order_relaxed);
    for (int t = 0; t < (int) readings.trackEnabled.size(); ++t)
    {
        readings.trackEnabled[(size_t) t] = display.enabled[t].load (std::memory_order_relaxed);
        readings.trackStepCounts[(size_t) t] = display.stepCounts[t].load (std::memory_order_relaxed);
    }
    return readings;
}

TickOutcome PanelTicker::tick (const TickReadings& in)
{
    TickOutcome out;

    for (size_t t = 0; t < meters.size(); ++t)
        meters[t] = juce::jmax (meters[t] * meterFall, in.activity[t]);

    ++ticks;

    // lastKitIndexSeen starts at -2, which even the default reading of -1 differs from, so the
    // first tick always refreshes the strips.
    if (in.loadedKitIndex != lastKitIndexSeen)
    {
        lastKitIndexSeen = in.loadedKitIndex;
        out.refreshStrips = true;
    }

    out.previousIdeaEnabled = in.currentIdea > 0;
    out.nextIdeaEnabled = in.currentIdea + 1 < in.ideaCount;

    // Only a completed learn is reported here; every other change of the rack (a plug-in
    // loaded or removed, M1-M4 mapped by name) leaves its own report in the status line.
    const auto learns = (std::int64_t) in.learnCounter;
    // On the first tick the stored value is -1, so the counter is only recorded. Learns already
    // counted when the panel opens are never reported. The widened uint32 can never equal -1.
    out.showLearnCompleted = lastLearnCounterSeen >= 0 && learns != lastLearnCounterSeen;
    lastLearnCounterSeen = learns;

    const auto counter = (std::int64_t) in.rackCounter;
    // The first tick also lands here, because the counter starts at -1.
    if (counter != lastRackCounterSeen)
    {
        lastRackCounterSeen = counter;
        out.refreshStrips = true;
    }
    else if (in.learnPending || ticks % ticksPerIdleRefresh == 0)
    {
        // The counter is unchanged here. The strips refresh on every tick while a learn waits, and
        // otherwise on ticks 30, 60 and so on, since ticks was already incremented.
        out.refreshStrips = true;
    }

    out.unpinEnabled = in.pinCount > 0;

    for (size_t t = 0; t < out.trackNameChanged.size(); ++t)
        out.trackNameChanged[t] = ! trackRowsSeen || in.trackEnabled[t] != lastTrackEnabled[t]
                                                  || in.trackStepCounts[t] != lastTrackStepCounts[t];
    trackRowsSeen = true;
    lastTrackEnabled = in.trackEnabled;
    lastTrackStepCounts = in.trackStepCounts;
    return out;
}

LiveAreas liveAreas (juce::Rectangle<int> bounds, juce::Rectangle<int> header, juce::Rectangle<int> arrangement,
                     const std::array<juce::Rectangle<int>, 6>& patternAreas) noexcept
{
    LiveAreas live;
    const auto add = [&] (juce::Rectangle<int> area)
    {
        // Parts outside the bounds are dropped. With at most eight inputs, count never overruns
        // the eight-slot array.
        const auto clipped = area.getIntersection (bounds);
        if (! clipped.isEmpty())
            live.areas[(size_t) live.count++] = clipped;
    };

    add (header);
    add (arrangement);
    for (const auto& pattern : patternAreas)
        add (pattern);
    return live;
}
}
