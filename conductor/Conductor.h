#pragma once

#include "conductor/BarGenerator.h"
#include "conductor/ConductorSettings.h"
#include "conductor/GeneratorSnapshots.h"
#include "conductor/PatternRecords.h"

#include <cstdint>

namespace vemla
{

/** The composer the processor owns and asks, during block processing, for the content of
    a bar. It keeps the bar being played and the next one in a two-slot cache, plans the
    song anew when a plan-shaping setting changes, and after a jump gives the bar exactly as
    regenerating from bar 0 would, so a bar's content never depends on the path the host took
    through the song. Once prepared, it keeps snapshots of the generator along the song, and
    a jump regenerates only from the nearest earlier one.

    prepare runs before playing; everything else is for the audio thread and allocates nothing.
*/
class Conductor
{
public:
    Conductor() noexcept = default;

    /** Sets aside the memory for jump snapshots (not on the audio thread). Without it every
        jump regenerates from the song start.
    */
    void prepare (int snapshotCapacity = GeneratorSnapshots::defaultCapacity);

    /** The content of a bar (a negative bar gives bar 0). The reference stays valid until
        the next call that lands in the same cache slot (slots alternate with the bar index).
    */
    const BarPattern& barPattern (int bar) noexcept;

    /** Makes sure no cached bar is served at the next request; the processor calls this
        when a plan-shaping setting changed since the previous block.
    */
    void markCacheEmpty() noexcept;

    /** Forgets every bar composed so far: the next request plans the song and composes its
        bar from the song start under the settings in force then, as a new conductor would.
    */
    void forgetComposedBars() noexcept;

    /** The settings the next bars are composed with; the processor gives them every block. */
    void setSettings (const ConductorSettings& newSettings) noexcept { settings = newSettings; }
    const ConductorSettings& getSettings() const noexcept { return settings; }

    //==============================================================================
    /** The plan of the pass being played: the first pass, or the endless cycle after it. */
    const SectionPlan& currentPlan() const noexcept { return generator.currentPlan(); }

    /** 0 during the first pass, then the number of the endless cycle. */
    int getCycleIndex() const noexcept { return generator.getCycleIndex(); }

    /** The length in bars of the cycle the latest bar belongs to, at least 1. */
    int lastCycleLength() const noexcept { return generator.lastCycleLength(); }

    /** How many bars were composed since construction; shows whether a bar came from the cache. */
    std::int64_t generatedBarCount() const noexcept { return generator.generatedBarCount(); }

    /** A fingerprint of the latest bar's hits, for checks that compare whole songs. */
    std::uint64_t fingerprint() const noexcept { return generator.fingerprint(); }

    /** The bar a cache slot (bar AND 1) holds, or emptySlotMarker. */
    int cachedBar (int slot) const noexcept { return cache[slot & 1].bar; }

    static constexpr int emptySlotMarker = -2;

private:
    ConductorSettings settings;
    BarGenerator generator;
    bool planned = false;        // a first-pass plan exists
    BarPattern cache[2];         // slot = bar AND 1

    void followSettings() noexcept;
    void moveGeneratorTo (int target) noexcept;

    GeneratorSnapshots snapshots;
    ConductorSettings snapshotSettings;  // the settings every snapshot was made under
    bool historyUnbroken = false;        // every bar the generator made so far was made under them
};

} // namespace vemla
