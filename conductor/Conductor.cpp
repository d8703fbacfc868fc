#include "conductor/Conductor.h"

#include <algorithm>

namespace vemla
{

void Conductor::prepare (int snapshotCapacity)
{
    snapshots.allocate (snapshotCapacity);
    snapshotSettings = generator.getSettings();
    historyUnbroken = generator.currentBar() < 0;
}

const BarPattern& Conductor::barPattern (int bar) noexcept
{
    // Clamped before the lookup, so the empty-slot markers can never be asked for and served.
    const int target = std::max (bar, 0);
    BarPattern& slot = cache[target & 1];

    const bool sameSong = planned && settingsMatch (settings, generator.getSettings());

    if (sameSong && slot.bar == target)
        return slot;

    if (! sameSong)
    {
        generator.setSettings (settings);
        generator.planFirstPass();
        generator.reset();
        planned = true;

        // Bars cached or kept under the old settings belong to another song.
        markCacheEmpty();
        snapshots.clear();
        snapshotSettings = settings;
        historyUnbroken = true;
    }

    followSettings();

    if (target != generator.currentBar())
        moveGeneratorTo (target);

    slot = generator.current();
    return slot;
}

void Conductor::followSettings() noexcept
{
    // Chaos, energy and locks reach the generator without re-planning; from here on the bars
    // grow from a history made under other settings, which no snapshot may capture.
    if (! generatesAlike (settings, snapshotSettings))
    {
        snapshots.clear();
        snapshotSettings = settings;
        historyUnbroken = generator.currentBar() < 0;
    }

    generator.setSettings (settings);
}

void Conductor::moveGeneratorTo (int target) noexcept
{
    const int current = generator.currentBar();
    const auto* nearest = snapshots.latestAtOrBefore (target);

    if (target == current + 1)
    {
        // The next bar always grows from the bar before it, whatever settings made that one.
    }
    else if (nearest != nullptr && (target < current || ! historyUnbroken || nearest->bar() > current))
    {
        generator.restoreSnapshot (*nearest);
        historyUnbroken = true;
    }
    else if (target < current || ! historyUnbroken)
    {
        generator.reset();
        historyUnbroken = true;
    }

    // Skip the finishing touches of bars nobody reads; a snapshot's bar must be finished.
    while (generator.currentBar() < target)
    {
        const int next = generator.currentBar() + 1;

        if (next == target || (historyUnbroken && next == snapshots.nextGridBar()))
            generator.generateNext();
        else
            generator.skipNext();

        if (historyUnbroken)
            snapshots.offer (generator);
    }
}

void Conductor::markCacheEmpty() noexcept
{
    cache[0].bar = emptySlotMarker;
    cache[1].bar = emptySlotMarker;
}

void Conductor::forgetComposedBars() noexcept
{
    planned = false;
    markCacheEmpty();
}

} // namespace vemla
