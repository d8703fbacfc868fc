#pragma once

#include "conductor/BarGenerator.h"
#include "conductor/ConductorSettings.h"
#include "conductor/PatternRecords.h"

#include <cstdint>

namespace vemla
{

/** The composer the processor owns and asks, during block processing, for the content of
    a bar. It keeps the bar being played and the next one in a two-slot cache, plans the
    song anew when a plan-shaping setting changes, and regenerates from bar 0 after a jump,
    so a bar's content never depends on the path the host took through the song.

    Audio thread only; allocates nothing.
*/
class Conductor
{
public:
    Conductor() noexcept = default;

    /** The content of a bar (a negative bar gives bar 0). The reference stays valid until
        the next call that lands in the same cache slot (slots alternate with the bar index).
    */
    const BarPattern& barPattern (int bar) noexcept;

    /** Makes sure no cached bar is served at the next request; the processor calls this
        when a plan-shaping setting changed since the previous block.
    */
    void markCacheEmpty() noexcept;

    //==============================================================================
    ConductorSettings settings;  // written by the processor every block
    int root = 43;               // MIDI note of the key for BAS and STAB
    float swing = 0.0f;          // the user's swing, read by the block processing
    BarGenerator generator;
    bool planned = false;        // a first-pass plan exists
    BarPattern cache[2];         // slot = bar AND 1
    BarPattern shownBar;         // the bar the block processing is playing, for display and pins
    std::uint8_t positionKnown = 0; // transport bookkeeping of the block processing
    double expectedStep = 0.0;

    static constexpr int emptySlotMarker = -2;
};

} // namespace vemla
