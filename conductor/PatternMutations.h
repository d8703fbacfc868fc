#pragma once

#include "conductor/PatternRecords.h"
#include "conductor/SeedHash.h"
#include "conductor/StyleTable.h"

namespace vemla
{

/** Hits of a loop scaled to 16 steps, halves rounded up. */
int scaledHits (const TrackPattern& pattern) noexcept;

/** Summed scaled hits of HAT, CLICK, PERC, BAS and STAB (KICK does not count). */
int densityOf (const TrackPattern (&tracks)[trackCount]) noexcept;

/** Changes a loop's length to n (held to 3..32). New steps start as rests; a loop left
    without any hit gets one on step 0.
*/
void resizeTrack (TrackPattern& pattern, int stepCount) noexcept;

/** Adds a hit where the track's style mask allows one, or removes a hit, depending on how
    full the track is. STAB keeps at most 2 hits, BAS 6 and never adds on the beat.
*/
void toggleStep (TrackPattern& pattern, int track, const StyleRecord& style, StreamState& stream) noexcept;

/** How far a loop has strayed from its base: 3 for a different length, plus one per step
    whose hit or pitch differs.
*/
int patternDistance (const TrackPattern& current, const TrackPattern& base) noexcept;

/** Rotates a loop by one step (+1 moves step i to i + 1). */
void rotateTrack (TrackPattern& pattern, int shift) noexcept;

/** Tries up to 16 times to find a hit step; -1 when none is found. */
int pickHitStep (const TrackPattern& pattern, StreamState& stream) noexcept;

/** True when a style mask allows a hit on step i; an empty or missing mask allows nothing. */
bool maskAllows (const char* mask, int step) noexcept;

} // namespace vemla
