#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vemla
{
    /** How one of the panel's file choosers opens: its title, where it starts, the files it
        lists and what may be picked (juce::FileBrowserComponent flags). */
    struct ChooserSettings
    {
        juce::String title;
        juce::File initialLocation;
        juce::String patterns;
        int flags = 0;
        bool nativeDialog = true;
    };

    /** The chooser for a plug-in file of a track's instrument (position false) or effect
        position. A VST3 plug-in may be a bundle folder, so folders can be picked as well as
        files; where the system's own dialog can pick only one of the two (Linux), the
        framework's dialog is used. It starts in the first plug-in folder that exists. */
    ChooserSettings pluginChooserSettings (int track, bool position);

    /** The save chooser of a MIDI export, proposing its file on the desktop (the home folder
        when there is none). */
    ChooserSettings midiExportChooserSettings (int seed, int bars);

    /** The chooser of one or more MIDI loops to learn a style from, starting in the home folder. */
    ChooserSettings midiLoopsChooserSettings();

    /** Opens a chooser in `slot`, first deleting (and so closing) the one held before, so the
        panel never has more than one open. The chooser stays in the slot when finished. */
    void launchChooser (std::unique_ptr<juce::FileChooser>& slot, const ChooserSettings& settings,
                        std::function<void (const juce::FileChooser&)> onFinished);
}
