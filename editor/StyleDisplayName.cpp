/*
 * Names a style index: a style-table row below learnedStyleIndex, wrapped so -1 gives the last
 * row; otherwise the learned name or a translated fallback.
 */
#include "editor/StyleDisplayName.h"
#include "conductor/StyleTable.h"
#include "language/Translation.h"

namespace vemla
{
juce::String styleDisplayName (int style, const juce::String& learnedName)
{
    if (style < learnedStyleIndex)
        return juce::String::fromUTF8 (styleTable[((style % styleRowCount) + styleRowCount) % styleRowCount].name);

    return learnedName.isNotEmpty() ? learnedName : tr ("LÄRD");
}
}
