/*
 * Text helpers for the M1–M4 macro buttons: the role each macro drives, the two-item menu of a
 * mapped button, and the status line shown while a macro waits to learn a knob.
 */
#include "editor/MacroMenu.h"

#include "editor/MenuIds.h"
#include "language/Translation.h"

namespace vemla
{
    const char* const macroRoleNames[4] = { "öppenhet (följer energin)", "klang 1", "klang 2", "klang 3" };

    juce::PopupMenu buildMacroMenu (const juce::String& parameterName)
    {
        juce::PopupMenu menu;
        menu.addSectionHeader (parameterName);
        menu.addItem (menuIds::relearnMacro, tr ("Koppla om (LÄR)"));
        menu.addItem (menuIds::removeMacro, tr ("Ta bort koppling"));
        return menu;
    }

    juce::String macroLearnStatus (int macro, const juce::String& instrumentName)
    {
        // macro is zero-based, so macro 0 reads as M1; the plug-in name is inserted without
        // translation.
        return tr ("LÄR M") + juce::String (macro + 1) + tr (": vrid nu en ratt i ") + instrumentName
             + tr (" (VISA öppnar fönstret).");
    }
}
