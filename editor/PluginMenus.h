#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla
{
    class HostRack;

    /** The plug-ins a menu offers for one position (instrument or effect): the favourites and
        the installed suggestions. Copied when the menu is built, so that the item a user picks
        loads exactly the plug-in that was shown, whatever changes the lists meanwhile. */
    struct PluginChoices
    {
        juce::Array<juce::PluginDescription> favourites;   ///< most recent first
        juce::StringArray suggestions;                     ///< bundle paths, in list order

        /** The lists as they are now; position false = instrument, true = effect. */
        static PluginChoices read (const HostRack& rack, bool position);
    };

    /** The name a plug-in file is shown by: its file name without folder and extension. */
    juce::String pluginFileDisplayName (const juce::String& path);

    /** Adds the "Favoriter" and "BRASKLUND" submenus (ids 3000 + i and 4000 + i), each greyed
        out when its list is empty. */
    void addPluginSubmenus (juce::PopupMenu& menu, const PluginChoices& choices);

    /** What the FX menu of a track shows. */
    struct EffectMenuModel
    {
        int track = 0;
        bool effectLoaded = false;
        juce::String effectName;
        bool canUndo = false;            ///< a randomisation of the effect can be undone
        PluginChoices plugins;
    };

    /** The FX menu: header, plug-in submenus, "load effect", and with an effect loaded its
        window, dice, undo and removal. Nothing is ticked. */
    juce::PopupMenu buildEffectMenu (const EffectMenuModel& model);
}
