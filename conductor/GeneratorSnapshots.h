#pragma once

#include "conductor/BarGenerator.h"

#include <memory>
#include <vector>

namespace vemla
{

/** The generator's state at evenly spaced bars of one song, so that a jump regenerates only
    from the nearest earlier snapshot instead of from the song start. The set is bounded:
    when it is full, every other snapshot is dropped and the spacing doubles, so a very long
    song keeps a coarser grid rather than more memory.

    Snapshots are kept in order from the first grid bar on, with no gaps: a bar is offered
    only when the generator has made every bar before it under the same settings. Whoever
    changes a setting that shapes generation clears the set.

    allocate runs before playing; everything else is for the audio thread and allocates nothing.
    The room is set aside at once but only written as snapshots are stored, so a song of an
    ordinary length keeps just the few megabytes it uses in memory.
*/
class GeneratorSnapshots
{
public:
    static constexpr int defaultCapacity = 8192;
    static constexpr int firstSpacing = 16;

    /** Sets aside room for a number of snapshots (at least 2, rounded to an even count). */
    void allocate (int capacity);

    bool isAllocated() const noexcept { return slotCount > 0; }

    /** Forgets every snapshot and starts again from the finest spacing. */
    void clear() noexcept;

    /** The latest snapshot at or before a bar, or nullptr when there is none. */
    const BarGenerator::Snapshot* latestAtOrBefore (int bar) const noexcept;

    /** The bar whose snapshot is taken next, or -1 when nothing is allocated. */
    int nextGridBar() const noexcept;

    /** Keeps a snapshot of the generator's last bar when it is the next grid bar; that bar
        must be finished and made from an unbroken history under the present settings.
    */
    void offer (const BarGenerator& generator) noexcept;

    int count() const noexcept { return stored; }
    int spacing() const noexcept { return gridSpacing; }

private:
    void thinOut() noexcept;

    // Raw room for one snapshot: allocating these writes nothing, so the pages of slots
    // never used are never touched.
    struct Slot
    {
        alignas (BarGenerator::Snapshot) unsigned char bytes[sizeof (BarGenerator::Snapshot)];
    };

    std::unique_ptr<Slot[]> slots;
    int slotCount = 0;
    std::vector<int> slotOfGridBar; // grid bar k (at (k + 1) * spacing) lives in this slot
    std::vector<int> freeSlots;
    int freeCount = 0;
    int stored = 0;
    int gridSpacing = firstSpacing;
};

} // namespace vemla
