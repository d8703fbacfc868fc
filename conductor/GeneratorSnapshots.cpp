#include "conductor/GeneratorSnapshots.h"

#include <algorithm>

namespace vemla
{

void GeneratorSnapshots::allocate (int capacity)
{
    const int size = std::max (2, capacity + (capacity & 1));

    if (static_cast<int> (slots.size()) != size)
    {
        slots.assign (static_cast<std::size_t> (size), BarGenerator::Snapshot {});
        slotOfGridBar.assign (static_cast<std::size_t> (size), 0);
        freeSlots.assign (static_cast<std::size_t> (size), 0);
    }

    clear();
}

void GeneratorSnapshots::clear() noexcept
{
    const int size = static_cast<int> (slots.size());

    // Handed out from the back, so slot 0 is used first.
    for (int i = 0; i < size; ++i)
        freeSlots[static_cast<std::size_t> (i)] = size - 1 - i;

    freeCount = size;
    stored = 0;
    gridSpacing = firstSpacing;
}

const BarGenerator::Snapshot* GeneratorSnapshots::latestAtOrBefore (int bar) const noexcept
{
    if (bar < gridSpacing || stored == 0)
        return nullptr;

    const int k = std::min (bar / gridSpacing, stored);
    return &slots[static_cast<std::size_t> (slotOfGridBar[static_cast<std::size_t> (k - 1)])];
}

int GeneratorSnapshots::nextGridBar() const noexcept
{
    return isAllocated() ? (stored + 1) * gridSpacing : -1;
}

void GeneratorSnapshots::offer (const BarGenerator& generator) noexcept
{
    if (! isAllocated() || generator.currentBar() != nextGridBar())
        return;

    const int slot = freeSlots[static_cast<std::size_t> (--freeCount)];
    generator.saveSnapshot (slots[static_cast<std::size_t> (slot)]);
    slotOfGridBar[static_cast<std::size_t> (stored++)] = slot;

    if (freeCount == 0)
        thinOut();
}

void GeneratorSnapshots::thinOut() noexcept
{
    // Grid bars 2 * spacing, 4 * spacing, ... stay; only slot numbers move, never snapshots,
    // so thinning costs the same however large the snapshots are.
    const int kept = stored / 2;

    for (int k = 0; k < kept; ++k)
    {
        freeSlots[static_cast<std::size_t> (freeCount++)] = slotOfGridBar[static_cast<std::size_t> (2 * k)];
        slotOfGridBar[static_cast<std::size_t> (k)] = slotOfGridBar[static_cast<std::size_t> (2 * k + 1)];
    }

    stored = kept;
    gridSpacing *= 2;
}

} // namespace vemla
