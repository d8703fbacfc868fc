/*
 * Shares the pinned-bar lists between the message thread and the audio thread through a small spin
 * lock, and hands display data to the interface. The message thread stages a sorted list under the
 * lock and raises a replace flag. Once per block, the audio thread tries the lock once, applies
 * any waiting replace, clear, pin and unpin requests in that order, and then stores the resulting
 * count in pinsInForce. Each applied change bumps pinChangeCounter. The display side writes the
 * shown bar, the lanes and the plan as relaxed atomic stores.
 */
#include "processor/VemlaProcessor.h"

#include <thread>

namespace vemla
{

//==============================================================================
void VemlaProcessor::lockPins() noexcept
{
    auto tryOnce = [this]
    {
        int expected = 0;
        // Acquire on success pairs with the release in unlockPins, so the next holder sees
        // everything written under the lock.
        return pinsLock.compare_exchange_strong (expected, 1, std::memory_order_acquire);
    };

    if (tryOnce())
        return;
    // Twenty immediate retries come before yielding, because holders keep the lock only for short
    // copies.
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
    // A null list counts as empty, and a longer list is cut at maxPins, so stagedPins cannot
    // overflow.
    count = juce::jlimit (0, maxPins, pins != nullptr ? count : 0);

    lockPins();
    stagedPinCount = 0; // a newer list replaces one the audio thread has not taken yet
    for (int i = 0; i < count; ++i)
    {
        // Insert sorted by bar; a second pin of the same bar replaces the first.
        const auto& pin = pins[i];
        // For example, input bars 8, 4, 8 give 8 at slot 0, then 4 shifts it to make [4, 8], then
        // the second 8 overwrites slot 1, leaving two pins.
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
    // This reads only the flags, so most blocks return without touching the lock.
    if (! pinBarRequest.load() && ! unpinRequest.load() && ! clearPinsRequest.load() && ! replacePinsRequest.load())
        return;

    // One try only: the audio thread never waits. Unserved requests wait for a later block.
    int expected = 0;
    if (! pinsLock.compare_exchange_strong (expected, 1, std::memory_order_acquire))
        return;

    // All steps below work on this count, which is published once at the end.
    int count = pinsInForce.load (std::memory_order_relaxed);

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

    // Clear runs after replace, so a load followed by a clear in the same block leaves no pins.
    if (clearPinsRequest.exchange (false) && count >= 1)
    {
        count = 0;
        pinChangeCounter.fetch_add (1);
    }

    if (pinBarRequest.exchange (false) && count < maxPins)
    {
        const int bar = juce::jmax (0, shownBar.bar + 1);

        int i = 0;
        while (i < count && pinnedBars[i].bar < bar)
            ++i;

        // An existing pin on that bar is overwritten in place with the count unchanged; otherwise
        // later entries shift right, and the count < maxPins test guarantees room for the shift.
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
            pinnedBars[i].tracks[t] = shownBar.tracks[t];

        // Stamps only rise, which lets unpin find the newest pin.
        pinStamps[i] = ++pinStampCounter;
        pinChangeCounter.fetch_add (1);
    }

    if (unpinRequest.exchange (false) && count >= 1)
    {
        // Unpin removes the newest pin, not the highest bar: pins on bars 4 and 12 stamped 7 and 5
        // lose bar 4.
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

    pinsInForce.store (count, std::memory_order_relaxed);
    unlockPins();
}

//==============================================================================
float VemlaProcessor::takeTrackActivity (int track) noexcept
{
    if (! juce::isPositiveAndBelow (track, trackCount))
        return 0.0f;
    // The exchange reads and zeroes the value, so each amount of activity reaches only one caller.
    return displayState.activity[track].exchange (0.0f, std::memory_order_relaxed);
}

void VemlaProcessor::publishDisplayState (const Conductor& composer, const BarPattern& shown)
{
    constexpr auto relaxed = std::memory_order_relaxed;

    for (int l = 0; l < vemla::laneCount; ++l)
    {
        const auto& lane = lanes.lane (l);
        displayState.laneLevels[l].store (lane.displayLevel, relaxed);
        displayState.laneSteps[l].store (lane.gridIndex, relaxed);
        displayState.laneRotations[l].store (lane.rotationBump, relaxed);
    }

    for (int t = 0; t < trackCount; ++t)
    {
        const auto& pattern = shown.tracks[t];
        std::uint32_t mask = 0;
        // Only the first 32 steps fit the bits of the mask.
        const int steps = juce::jmin (pattern.stepCount, 32);
        for (int i = 0; i < steps; ++i)
            if (pattern.steps[i].hit != 0)
                mask |= 1u << i;

        displayState.stepMasks[t].store (mask, relaxed);
        displayState.stepCounts[t].store (pattern.stepCount, relaxed);
        displayState.enabled[t].store (shown.enabled[t] != 0, relaxed);
    }

    displayState.bar.store (shown.bar, relaxed);
    displayState.sectionType.store (shown.sectionType, relaxed);
    displayState.energy.store (shown.energy, relaxed);
    displayState.style.store (shown.style, relaxed);
    displayState.nextStyle.store (shown.nextStyle, relaxed);
    displayState.cycleStart.store (shown.cycleStart, relaxed);
    displayState.cycle.store (shown.cycle, relaxed);
    displayState.density.store (shown.density, relaxed);
    displayState.targetDensity.store (shown.targetDensity, relaxed);
    // Since readConductorSettings gives a style from -1 to 16, style + 1 stays below 64, so each
    // seed and style pair gets its own key.
    displayState.settingsKey.store (composer.getSettings().seed * 64 + composer.getSettings().style + 1, relaxed);

    const auto& plan = composer.currentPlan();
    const int sections = juce::jlimit (0, DisplayState::maxSections, (int) plan.count);
    for (int i = 0; i < sections; ++i)
    {
        displayState.sectionTypes[i].store (plan.sections[i].type, relaxed);
        displayState.sectionStarts[i].store (plan.sections[i].start, relaxed);
    }
    displayState.sectionCount.store (sections, relaxed);
    displayState.planLength.store (juce::jmax (1, composer.lastCycleLength()), relaxed);
}

} // namespace vemla
