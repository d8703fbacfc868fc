#include "conductor/Conductor.h"

#include <algorithm>

namespace vemla
{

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

        // Bars cached under the old settings belong to another song.
        markCacheEmpty();
    }

    // Chaos, energy and locks reach the generator without re-planning.
    generator.setSettings (settings);

    if (target != generator.currentBar())
    {
        // A generator that was just reset already stands before bar 0.
        const bool justReset = generator.currentBar() < 0;

        if (target != generator.currentBar() + 1 && ! justReset)
            generator.reset();

        while (generator.currentBar() < target)
            generator.generateNext();
    }

    slot = generator.current();
    return slot;
}

void Conductor::markCacheEmpty() noexcept
{
    cache[0].bar = emptySlotMarker;
    cache[1].bar = emptySlotMarker;
}

} // namespace vemla
