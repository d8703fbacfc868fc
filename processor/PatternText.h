#pragma once

#include "conductor/PatternRecords.h"

#include <juce_core/juce_core.h>

namespace vemla
{

/** Reads a pattern text (as patternText writes it) back into a loop.

    Lenient, so that a damaged or hand-edited text still gives a valid loop: the step count is
    held to 3..32, a step piece counts only with exactly six fields and an index inside the
    loop, and every value is held to its range. Steps the text does not name stay default.
    Pure: callable on any thread.
*/
vemla::TrackPattern parsePatternText (const juce::String& text);

} // namespace vemla
