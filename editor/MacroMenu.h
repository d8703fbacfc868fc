#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla
{
    /** What each of M1–M4 drives besides the mapped knob (Swedish, shown through tr). */
    extern const char* const macroRoleNames[4];

    /** The menu of a mapped M button: the mapped parameter's name as its header, then
        "learn anew" (id 1) and "remove the map" (id 2). */
    juce::PopupMenu buildMacroMenu (const juce::String& parameterName);

    /** The status line while M(macro + 1) waits for a knob of the named plug-in. */
    juce::String macroLearnStatus (int macro, const juce::String& instrumentName);
}
