#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vemla
{
    /** The favourites file shared by every instance of both deliverables:
        <application data>/Torvik/VEMLA/favoriter.xml. An empty File when the system names
        no application-data folder; favourites are then neither read nor written. */
    juce::File favouritesFile();

    /** Most favourites kept per kind. */
    constexpr int maxFavourites = 12;

    /** The remembered effect ("FX") or instrument ("INSTRUMENT") plug-ins, most recent
        first; empty when the file is missing or unreadable. */
    juce::OwnedArray<juce::PluginDescription> loadFavourites (bool effects);

    /** Replaces the list of one kind in the file, leaving the other kind as it was. */
    void saveFavourites (const juce::OwnedArray<juce::PluginDescription>& list, bool effects);

    /** Puts a plug-in at the top of its kind's list (once) and keeps at most twelve. */
    void rememberFavourite (const juce::PluginDescription& description, bool effects);
}
