#include "processor/VemlaProcessor.h"

#include <thread>

//==============================================================================
void VemlaProcessor::lockPins() noexcept
{
    auto tryOnce = [this]
    {
        int expected = 0;
        return pinsLock.compare_exchange_strong (expected, 1, std::memory_order_acquire);
    };

    if (tryOnce())
        return;
    for (int i = 0; i < 20; ++i)
        if (tryOnce())
            return;
    while (! tryOnce())
        std::this_thread::yield();
}

void VemlaProcessor::unlockPins() noexcept
{
    pinsLock.exchange (0, std::memory_order_release);
}

void VemlaProcessor::requestPinReplacement (const PinnedBar* pins, int count)
{
    count = juce::jlimit (0, maxPins, pins != nullptr ? count : 0);

    lockPins();
    stagedPinCount = 0; // a newer list replaces one the audio thread has not taken yet
    for (int i = 0; i < count; ++i)
    {
        // Insert sorted by bar; a second pin of the same bar replaces the first.
        const auto& pin = pins[i];
        int at = 0;
        while (at < stagedPinCount && stagedPins[at].bar < pin.bar)
            ++at;

        if (at < stagedPinCount && stagedPins[at].bar == pin.bar)
        {
            stagedPins[at] = pin;
            continue;
        }

        for (int j = stagedPinCount; j > at; --j)
            stagedPins[j] = stagedPins[j - 1];
        stagedPins[at] = pin;
        ++stagedPinCount;
    }
    replacePinsRequest.store (true);
    unlockPins();
}

void VemlaProcessor::handlePinRequests()
{
    if (! pinBarRequest.load() && ! unpinRequest.load() && ! clearPinsRequest.load() && ! replacePinsRequest.load())
        return;

    // One try only: the audio thread never waits. Unserved requests wait for a later block.
    int expected = 0;
    if (! pinsLock.compare_exchange_strong (expected, 1, std::memory_order_acquire))
        return;

    int count = pinCount.load (std::memory_order_relaxed);

    // A whole list from the message thread (a restored state) comes first.
    if (replacePinsRequest.exchange (false))
    {
        for (int i = 0; i < stagedPinCount; ++i)
        {
            pinnedBars[i] = stagedPins[i];
            pinStamps[i] = ++pinStampCounter;
        }
        count = stagedPinCount;
        stagedPinCount = 0;
        pinChangeCounter.fetch_add (1);
    }

    if (clearPinsRequest.exchange (false) && count >= 1)
    {
        count = 0;
        pinChangeCounter.fetch_add (1);
    }

    if (pinBarRequest.exchange (false) && count < maxPins)
    {
        const int bar = juce::jmax (0, conductor.shownBar.bar + 1);

        int i = 0;
        while (i < count && pinnedBars[i].bar < bar)
            ++i;

        if (! (i < count && pinnedBars[i].bar == bar))
        {
            for (int j = count; j > i; --j)
            {
                pinnedBars[j] = pinnedBars[j - 1];
                pinStamps[j] = pinStamps[j - 1];
            }
            ++count;
        }

        pinnedBars[i].bar = bar;
        for (int t = 0; t < trackCount; ++t)
            pinnedBars[i].tracks[t] = conductor.shownBar.tracks[t];

        pinStamps[i] = ++pinStampCounter;
        pinChangeCounter.fetch_add (1);
    }

    if (unpinRequest.exchange (false) && count >= 1)
    {
        int latest = 0;
        for (int i = 1; i < count; ++i)
            if (pinStamps[i] > pinStamps[latest])
                latest = i;

        for (int i = latest + 1; i < count; ++i)
        {
            pinnedBars[i - 1] = pinnedBars[i];
            pinStamps[i - 1] = pinStamps[i];
        }
        --count;
        pinChangeCounter.fetch_add (1);
    }

    pinCount.store (count, std::memory_order_relaxed);
    unlockPins();
}

//==============================================================================
void VemlaProcessor::publishDisplayState (int currentStep)
{
    constexpr auto relaxed = std::memory_order_relaxed;

    for (int l = 0; l < vemla::laneCount; ++l)
    {
        const auto& lane = lanes.lane (l);
        display.laneLevels[l].store (lane.displayLevel, relaxed);
        display.laneSteps[l].store (lane.gridIndex, relaxed);
        display.laneRotations[l].store (lane.rotationBump, relaxed);
    }

    const auto& shown = conductor.shownBar;
    for (int t = 0; t < trackCount; ++t)
    {
        const auto& pattern = shown.tracks[t];
        std::uint32_t mask = 0;
        const int steps = juce::jmin (pattern.stepCount, 32);
        for (int i = 0; i < steps; ++i)
            if (pattern.steps[i].hit != 0)
                mask |= 1u << i;

        display.stepMasks[t].store (mask, relaxed);
        display.stepCounts[t].store (pattern.stepCount, relaxed);
        display.enabled[t].store (shown.enabled[t] != 0, relaxed);
    }

    display.currentStep.store (currentStep, relaxed);
    display.bar.store (shown.bar, relaxed);
    display.sectionType.store (shown.sectionType, relaxed);
    display.energy.store (shown.energy, relaxed);
    display.style.store (shown.style, relaxed);
    display.nextStyle.store (shown.nextStyle, relaxed);
    display.cycleStart.store (shown.cycleStart, relaxed);
    display.cycle.store (shown.cycle, relaxed);
    display.density.store (shown.density, relaxed);
    display.targetDensity.store (shown.targetDensity, relaxed);
    display.settingsKey.store (conductor.settings.seed * 64 + conductor.settings.style + 1, relaxed);

    const auto& plan = conductor.generator.currentPlan();
    const int sections = juce::jlimit (0, DisplayState::maxSections, (int) plan.count);
    for (int i = 0; i < sections; ++i)
    {
        display.sectionTypes[i].store (plan.sections[i].type, relaxed);
        display.sectionStarts[i].store (plan.sections[i].start, relaxed);
    }
    display.sectionCount.store (sections, relaxed);
    display.planLength.store (juce::jmax (1, conductor.generator.lastCycleLength()), relaxed);
}
