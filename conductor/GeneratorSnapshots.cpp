#include "conductor/GeneratorSnapshots.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace vemla
{

// A slot is written over with a fresh snapshot whenever it is reused, never destroyed.
static_assert (std::is_trivially_destructible_v<BarGenerator::Snapshot>);

void GeneratorSnapshots::allocate (int capacity)
{
    const int size = std::max (2, capacity + (capacity & 1));

    if (slotCount != size)
    {
        // Plain new, not make_unique, which would zero (and so touch) every slot.
        slots.reset (new Slot[static_cast<std::size_t> (size)]);
        slotCount = size;
        slotOfGridBar.assign (static_cast<std::size_t> (size), 0);
        freeSlots.assign (static_cast<std::size_t> (size), 0);
    }

    clear();
}

void GeneratorSnapshots::clear() noexcept
{
    const int size = slotCount;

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
    const Slot& slot = slots[static_cast<std::size_t> (slotOfGridBar[static_cast<std::size_t> (k - 1)])];
    return std::launder (reinterpret_cast<const BarGenerator::Snapshot*> (slot.bytes));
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
    auto* snapshot = ::new (static_cast<void*> (slots[static_cast<std::size_t> (slot)].bytes)) BarGenerator::Snapshot;
    generator.saveSnapshot (*snapshot);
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
