#pragma once

#include <juce_core/juce_core.h>

namespace vemla
{
    /** The name the header and the arrangement strip show for a style index: a row of the
        style table for indices below 16 (wrapped into 0..15, so -1 is row 15), otherwise the
        learned style's name, or the translated "LÄRD" when it has none. */
    juce::String styleDisplayName (int style, const juce::String& learnedName);
}
