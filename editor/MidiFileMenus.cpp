/*
 * Pure helpers behind the MIDI export: the bar-count menu and its ids, the proposed name, and the
 * file the export finally goes to.
 */
#include "editor/MidiFileMenus.h"

#include "language/Translation.h"

namespace vemla
{
    int exportMinutes (int bars, double bpm)
    {
        // Four beats a bar: 64 bars at 128 BPM are 256 beats, or 120 seconds, so 2 minutes.
        return juce::roundToInt ((double) bars * 4.0 * 60.0 / bpm / 60.0);
    }

    juce::PopupMenu buildBarCountMenu (double bpm)
    {
        juce::PopupMenu menu;
        menu.addSectionHeader (tr ("Hur många takter?"));

        for (int i = 0; i < exportBarCountsSize; ++i)
        {
            const int bars = exportBarCounts[i];
            menu.addItem (i + 1, juce::String (bars) + tr (" takter (~") + juce::String (exportMinutes (bars, bpm)) + " min)");
        }

        return menu;
    }

    int exportBarsForMenuId (int id)
    {
        return id >= 1 && id <= exportBarCountsSize ? exportBarCounts[id - 1] : 0;
    }

    juce::String proposedExportFileName (int seed, int bars)
    {
        return "VEMLA_seed" + juce::String (seed) + "_" + juce::String (bars) + "takter.mid";
    }

    juce::File withMidiExtension (const juce::File& chosen)
    {
        return chosen.hasFileExtension ("mid") ? chosen : chosen.withFileExtension (".mid");
    }

    ExportTarget exportTargetFor (const juce::File& chosen)
    {
        if (chosen.getFullPathName().isEmpty())
            return {};

        const auto file = withMidiExtension (chosen);
        // Asks only when adding .mid led to another file that exists: "loop" becomes "loop.mid",
        // and if that exists the dialog never asked about it.
        return { file, file != chosen && file.exists() };
    }
}
