#pragma once

#include "conductor/PatternRecords.h"

namespace vemla
{

/*  A step string writes a loop as text, one character per step:
    '.' rest; 'x' (and any character not listed) a plain hit; 'X' accent; 'g' ghost;
    'O' open hat; 'l' late; '3' '5' '7' 'o' 'b' intervals of +3, +7, +10, +12 and -2.
    At most 32 characters are read; a text of fewer than 3 gives a 3-step loop.
*/

/** Parses a step string into a loop. A null text counts as empty. */
TrackPattern parseStepString (const char* text) noexcept;

/** Number of characters of a text that count as steps: 0..32, never reading past 33 bytes. */
int stepTextLength (const char* text) noexcept;

/** Hits among the first `stepCount` steps of a loop. */
int countHits (const TrackPattern& pattern) noexcept;

/** The loop with its step count held to 3..32, so that outside data cannot index past it. */
TrackPattern withSafeStepCount (const TrackPattern& pattern) noexcept;

} // namespace vemla
