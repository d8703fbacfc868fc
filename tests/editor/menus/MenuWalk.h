#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <vector>

namespace vemla::menuTest
{
    /** One item of a built menu, as a user would see it. */
    struct WalkedItem
    {
        juce::String path;      ///< titles of the submenus it sits in, joined by " > "
        juce::String text;
        int id = 0;
        bool enabled = false;
        bool ticked = false;
        bool header = false;
        bool separator = false;
        bool submenu = false;
    };

    /** Every item of the menu and of its submenus, depth first, in menu order. */
    inline void walk (const juce::PopupMenu& menu, const juce::String& path, std::vector<WalkedItem>& out)
    {
        juce::PopupMenu::MenuItemIterator it (menu);

        while (it.next())
        {
            auto& item = it.getItem();
            out.push_back ({ path, item.text, item.itemID, item.isEnabled, item.isTicked,
                             item.isSectionHeader, item.isSeparator, item.subMenu != nullptr });

            if (item.subMenu != nullptr)
                walk (*item.subMenu, path.isEmpty() ? item.text : path + " > " + item.text, out);
        }
    }

    inline std::vector<WalkedItem> walk (const juce::PopupMenu& menu)
    {
        std::vector<WalkedItem> out;
        walk (menu, {}, out);
        return out;
    }

    /** The top level of a menu as lines: "-" a separator, "# text" a header, "> text" a
        submenu (with " (grey)" when disabled), "id text" an item with " [x]" when ticked and
        " (grey)" when disabled. */
    inline juce::StringArray topLevelLines (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;

        for (const auto& item : walk (menu))
        {
            if (item.path.isNotEmpty())
                continue;

            juce::String line;
            if (item.separator)       line = "-";
            else if (item.header)     line = "# " + item.text;
            else if (item.submenu)    line = "> " + item.text;
            else                      line = juce::String (item.id) + " " + item.text;

            if (item.ticked)
                line << " [x]";
            if (! item.enabled && ! item.separator && ! item.header)
                line << " (grey)";

            lines.add (line);
        }

        return lines;
    }

    /** The items (not headers, separators or submenus) of the submenu at `path`. */
    inline std::vector<WalkedItem> itemsIn (const juce::PopupMenu& menu, const juce::String& path)
    {
        std::vector<WalkedItem> items;
        for (const auto& item : walk (menu))
            if (item.path == path && ! item.separator && ! item.header && ! item.submenu)
                items.push_back (item);
        return items;
    }

    /** True when no two items of the whole menu share a non-zero id. */
    inline bool idsAreUnique (const juce::PopupMenu& menu)
    {
        std::set<int> seen;
        for (const auto& item : walk (menu))
            if (item.id != 0 && ! seen.insert (item.id).second)
                return false;
        return true;
    }

    /** The item with the id anywhere in the menu (a default item when there is none). */
    inline WalkedItem findItem (const juce::PopupMenu& menu, int id)
    {
        for (const auto& item : walk (menu))
            if (item.id == id && ! item.submenu)
                return item;
        return {};
    }
}
