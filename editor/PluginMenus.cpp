/*
 * Builds the plug-in parts of the popup menus from a copied PluginChoices. read snapshots the
 * favourites and the rack's suggestions. addPluginSubmenus turns them into two submenus whose item
 * ids encode the list index. buildEffectMenu adds these submenus to a track's FX menu.
 */
#include "editor/PluginMenus.h"

#include "editor/MenuIds.h"
#include "language/Translation.h"
#include "processor/KitTable.h"
#include "rack/Favourites.h"
#include "rack/HostRack.h"

namespace vemla
{
    PluginChoices PluginChoices::read (const HostRack& rack, bool position)
    {
        PluginChoices choices;

        // Each description is copied by value, so the menu keeps its own list.
        for (auto* description : loadFavourites (position))
            choices.favourites.add (*description);

        choices.suggestions = rack.findSuggestedPlugins (position);
        return choices;
    }

    juce::String pluginFileDisplayName (const juce::String& path)
    {
        return juce::File::createFileWithoutCheckingPath (path).getFileNameWithoutExtension();
    }

    void addPluginSubmenus (juce::PopupMenu& menu, const PluginChoices& choices)
    {
        juce::PopupMenu favourites;
        // Only the first familySize entries are shown, so ids stay inside their family. Item i
        // maps back to index i of the same PluginChoices.
        for (int i = 0; i < juce::jmin (choices.favourites.size(), menuIds::familySize); ++i)
            favourites.addItem (menuIds::firstFavourite + i, choices.favourites.getReference (i).name);

        juce::PopupMenu suggestions;
        for (int i = 0; i < juce::jmin (choices.suggestions.size(), menuIds::familySize); ++i)
            suggestions.addItem (menuIds::firstSuggestion + i, pluginFileDisplayName (choices.suggestions[i]));

        // The third argument greys out a submenu whose list is empty.
        menu.addSubMenu (tr ("Favoriter"), favourites, ! choices.favourites.isEmpty());
        menu.addSubMenu (tr ("BRASKLUND"), suggestions, ! choices.suggestions.isEmpty());
    }

    juce::PopupMenu buildEffectMenu (const EffectMenuModel& model)
    {
        juce::PopupMenu menu;

        // The header is the translated track name, followed by the separator and the effect's name
        // when an effect is loaded.
        auto header = tr ("EFFEKT PÅ ") + tr (trackName (model.track));
        if (model.effectLoaded)
            header << tr ("  ·  ") << model.effectName;

        menu.addSectionHeader (header);
        addPluginSubmenus (menu, model.plugins);
        menu.addItem (menuIds::loadFile, tr ("Ladda effekt (VST3/AU)..."));

        if (model.effectLoaded)
        {
            menu.addSeparator();
            menu.addItem (menuIds::showWindow, tr ("VISA"));
            menu.addItem (menuIds::nudgeKnobs, tr ("Knuffa rattarna lite"));
            menu.addItem (menuIds::randomiseKnobs, tr ("Slumpa rattarna vilt"));
            // Greyed out unless model.canUndo is set.
            menu.addItem (menuIds::undoRandomise, tr ("Ångra slumpen"), model.canUndo);
            menu.addItem (menuIds::removePlugin, tr ("Ta bort effekten"));
        }

        return menu;
    }
}
