#pragma once

#include "editor/PluginMenus.h"
#include "editor/SoundMenu.h"
#include "processor/VemlaProcessor.h"

#include <functional>
#include <memory>

namespace vemla
{
    /** The menus of the track strips (the sound button, FX, M1–M4) and the plug-in file
        choosers: each menu is built from what is loaded at the click, shown at its button,
        and the choice is carried out through the processor's track sounds and the host rack,
        with a short report in the status line. Message thread only.

        The panel owns it, with the one file chooser slot and the status and refresh
        actions it lends. Menu and chooser callbacks that arrive after it is gone do nothing.
    */
    class TrackMenus
    {
    public:
        TrackMenus (VemlaProcessor& processor, HostRack& rack, std::unique_ptr<juce::FileChooser>& chooserSlot,
                    std::function<void (const juce::String&)> setStatus, std::function<void()> refreshStrips);
        ~TrackMenus();

        //==============================================================================
        /** What the track's menus would show now. */
        SoundMenuModel soundMenuModel (int track) const;
        EffectMenuModel effectMenuModel (int track) const;

        /** Builds the menu and shows it at the clicked button; returns at once. */
        void showSoundMenu (int track, juce::Component& button);
        void showEffectMenu (int track, juce::Component& button);

        /** A click on M(macro + 1): arms a learn when the map is free, else shows its menu. */
        void showMacroMenu (int track, int macro, juce::Component& button);

        //==============================================================================
        /** Carries out a sound-menu id; `shown` is the model the menu was built from. */
        void handleSoundMenuResult (int track, const SoundMenuModel& shown, int result);
        void handleEffectMenuResult (int track, const EffectMenuModel& shown, int result);

        /** The ids both plug-in menus share (favourites, suggestions, knob dice, undo,
            auto-map); true when the id was one of them. */
        bool handlePluginMenuResult (int track, bool position, const PluginChoices& shown, int result);

        void handleMacroMenuResult (int track, int macro, int result);

        //==============================================================================
        /** Opens the plug-in file chooser of the position; a chosen file is loaded. */
        void choosePluginFile (int track, bool position);

        /** Loads a plug-in file into a position and reports how it went. */
        void loadPluginFile (int track, bool position, const juce::File& file);

    private:
        /** Shows a menu at its button; the handler runs only while this object lives. */
        template <typename Handler>
        void showMenu (juce::PopupMenu menu, juce::Component& button, Handler handler);

        void report (const juce::String& text) const;
        void refresh() const;
        void unloadInstrumentIfLoaded (int track);
        juce::String trackSoundReport (int track) const;

        VemlaProcessor& processor;
        HostRack& rack;
        std::unique_ptr<juce::FileChooser>& chooser;
        std::function<void (const juce::String&)> setStatus;
        std::function<void()> refreshStrips;

        JUCE_DECLARE_WEAK_REFERENCEABLE (TrackMenus)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackMenus)
    };
}
