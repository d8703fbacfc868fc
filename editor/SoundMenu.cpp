/*
 * Builds a track's sound menu. It offers the kit sound, the own synth, the acid patch rows,
 * samples grouped by category, plug-ins and, with an instrument loaded, the instrument's actions.
 * Ticks mark the current soundSource, but only when no plug-in instrument is loaded. Each sample's
 * item id is its index in model.sampleNames, so a pick maps back to that name.
 */
#include "editor/SoundMenu.h"

#include "editor/MenuIds.h"
#include "language/Translation.h"
#include "processor/KitTable.h"
#include "processor/TrackSoundSource.h"
#include "voices/AcidPatchTable.h"
#include "voices/SampleBank.h"

namespace vemla
{
    // Keys are single letters compared with soundCategoryKey. A name starting with "Lp" gets the
    // key "Lp", which matches none of these, so such samples appear in no submenu.
    const SoundCategory soundCategories[soundCategoryCount] = {
        { "K", "Kickar" },
        { "H", "Hats och cymbaler" },
        { "C", "Clap och snare" },
        { "P", "Perc" },
        { "B", "Bas" },
        { "S", "Stabs och ackord" },
        { "L", "Leads" },
        { "T", "Texturer" },
        { "V", "Röster" },
        { "X", "FX" },
        { "F", "Smedja" },
    };

    juce::String soundCategoryKey (const juce::String& sampleName)
    {
        // For example, "Kick01" gives "K" and "LpPad" gives "Lp".
        return sampleName.startsWith ("Lp") ? juce::String ("Lp") : sampleName.substring (0, 1);
    }

    namespace
    {
        juce::PopupMenu acidRowMenu (const SoundMenuModel& model)
        {
            juce::PopupMenu rows;

            for (int row = 0; row < kNumAcidPatches; ++row)
            {
                // For row 3 the prefix is acidPrefix plus "3:". The colon keeps row 1 from
                // matching a row 12 source.
                const auto prefix = TrackSoundSource::acidPrefix + juce::String (row) + ":";
                rows.addItem (menuIds::firstAcidRow + row, juce::String::fromUTF8 (acidPatchTable[row].name), true,
                              ! model.instrumentLoaded && model.soundSource.startsWith (prefix));
            }

            return rows;
        }

        void addSampleCategories (juce::PopupMenu& menu, const SoundMenuModel& model)
        {
            const auto& names = model.sampleNames;

            for (const auto& category : soundCategories)
            {
                juce::PopupMenu samples;

                // The id uses the index in the full names list, not the position within the
                // category. Every category scans the whole list.
                for (int i = 0; i < names.size(); ++i)
                    if (soundCategoryKey (names[i]) == category.key)
                        samples.addItem (menuIds::firstSample + i, sampleDisplayName (names[i]), true,
                                         ! model.instrumentLoaded && model.soundSource == names[i]);

                menu.addSubMenu (tr (category.title), samples);
            }
        }
    }

    juce::PopupMenu buildSoundMenu (const SoundMenuModel& model)
    {
        juce::PopupMenu menu;
        // When a plug-in instrument is loaded, none of the sound items below is ticked.
        const bool ownSound = ! model.instrumentLoaded;

        menu.addSectionHeader (tr (trackName (model.track)) + tr ("  ·  kit ") + model.kitName);
        // Ticked only when no sound source is set.
        menu.addItem (menuIds::fromKit, tr ("Från kitet"), true, ownSound && model.soundSource.isEmpty());
        menu.addItem (menuIds::ownSynth, tr ("VEMLAs synt"), true,
                      ownSound && model.soundSource == TrackSoundSource::syntText);
        menu.addSubMenu (tr ("Gamla VEMLA-synten"), acidRowMenu (model));
        menu.addItem (menuIds::randomSound, tr ("Slumpa ett nytt ljud av samma sort"));

        menu.addSeparator();
        addSampleCategories (menu, model);

        menu.addSeparator();
        addPluginSubmenus (menu, model.plugins);
        menu.addItem (menuIds::loadFile, tr ("Ladda VST3/AU..."));

        if (model.instrumentLoaded)
        {
            menu.addSeparator();
            menu.addItem (menuIds::nudgeKnobs, tr ("Knuffa pluggens rattar lite"));
            menu.addItem (menuIds::randomiseKnobs, tr ("Slumpa pluggens rattar vilt"));
            menu.addItem (menuIds::undoRandomise, tr ("Ångra slumpen"), model.canUndo);
            menu.addItem (menuIds::autoMapMacros, tr ("Koppla M1–M4 automatiskt"));
            // The item's text ends with the loaded instrument's name.
            menu.addItem (menuIds::removePlugin, tr ("Ta bort pluggen ") + model.instrumentName);
        }

        return menu;
    }
}
