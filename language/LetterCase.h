#pragma once

#include <juce_core/juce_core.h>

namespace vemla
{
    /** Upper and lower case by a fixed table of the Latin-1 letters, independent of the
        process locale, which may not know Å, Ä or Ö: the same text folds the same way on
        every machine. Other characters are kept. */
    juce::String upperCaseText (const juce::String& text);
    juce::String lowerCaseText (const juce::String& text);
}
