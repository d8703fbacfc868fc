#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla
{
    constexpr int exportBarCountsSize = 6;

    /** The lengths EXPORT MIDI... offers, menu ids 1..6 in this order. */
    constexpr int exportBarCounts[exportBarCountsSize] = { 64, 128, 256, 512, 1024, 2048 };

    /** How many minutes `bars` bars of 4/4 last at `bpm`, rounded halves to even. */
    int exportMinutes (int bars, double bpm);

    /** The bar-count menu: a header, then "N takter (~M min)" for each count at `bpm`. */
    juce::PopupMenu buildBarCountMenu (double bpm);

    /** The bar count of a bar-count menu id, 0 for any other id (0 = dismissed). */
    int exportBarsForMenuId (int id);

    /** The file name the save dialog proposes: "VEMLA_seed<seed>_<bars>takter.mid". */
    juce::String proposedExportFileName (int seed, int bars);

    /** The chosen file with the extension ".mid": kept when it has it in any case, otherwise
        added or put in place of the one it has. */
    juce::File withMidiExtension (const juce::File& chosen);

    /** Where an export goes, and whether the user must be asked first: the save dialog asked
        about the name typed, so a different, existing file the ".mid" rule led to is not
        overwritten without asking once more. */
    struct ExportTarget
    {
        juce::File file;
        bool askBeforeReplacing = false;
    };

    /** The target for a file the save dialog returned; an empty file for a cancelled dialog. */
    ExportTarget exportTargetFor (const juce::File& chosen);
}
