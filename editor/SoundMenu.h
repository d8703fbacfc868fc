#pragma once

#include "editor/PluginMenus.h"

namespace vemla
{
    /** One submenu of samples: the key their names start with and its title. */
    struct SoundCategory
    {
        const char* key;     ///< a name's key: "Lp" for loops, else its first character
        const char* title;   ///< Swedish, shown through tr
    };

    constexpr int soundCategoryCount = 11;

    /** The sample submenus of the sound menu, in menu order. No row takes loops ("Lp"). */
    extern const SoundCategory soundCategories[soundCategoryCount];

    /** The key a sample name is sorted by: "Lp" for a loop, else its first character. */
    juce::String soundCategoryKey (const juce::String& sampleName);

    /** What a track's sound menu shows: its sound source, the lists it offers and what sits in
        its instrument position. The sample list and the plug-in lists are copies, so an id
        picked from the menu means the entry that was shown. */
    struct SoundMenuModel
    {
        int track = 0;
        juce::String kitName;
        juce::String soundSource;        ///< the track's sound source text
        bool instrumentLoaded = false;
        juce::String instrumentName;
        bool canUndo = false;            ///< a randomisation of the instrument can be undone
        juce::StringArray sampleNames;   ///< the bank's list, ids 1000 + i index it
        PluginChoices plugins;
    };

    /** The sound menu: the kit's sample, the built-in synth, the acid rows, another sound of
        the same kind, the samples by category, the plug-ins, and with an instrument loaded its
        dice, undo, auto-map and removal. */
    juce::PopupMenu buildSoundMenu (const SoundMenuModel& model);
}
