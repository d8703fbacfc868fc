/*
 * Keeps two lists of favourite plugin descriptions, instruments and effects, under separate child
 * elements of one XML file in the application data folder. loadFavourites reads up to
 * maxFavourites valid entries of one kind, saveFavourites replaces only that kind's element and
 * keeps the other, and rememberFavourite moves or adds a description to the front of its list,
 * trims it and saves. With no data folder, saving and remembering do nothing and loading returns
 * an empty list.
 */
#include "rack/Favourites.h"

#include "platform/Platform.h"
#include "platform/OutsideData.h"

namespace vemla
{
    namespace
    {
        // The element name that keeps the two lists apart inside the shared file.
        const char* listTag (bool effects) { return effects ? "FX" : "INSTRUMENT"; }
    }

    juce::File favouritesFile()
    {
        const auto folder = platform::applicationDataFolder();

        // Never fall back to a path from the filesystem root.
        if (folder == juce::File() || folder.getFullPathName().isEmpty())
            return {};

        return folder.getChildFile ("Torvik").getChildFile ("VEMLA").getChildFile ("favoriter.xml");
    }

    juce::OwnedArray<juce::PluginDescription> loadFavourites (bool effects)
    {
        juce::OwnedArray<juce::PluginDescription> list;

        auto root = outsideData::parseXmlFile (favouritesFile());
        // A missing or unparsable file gives an empty list.
        if (root == nullptr)
            return list;

        if (auto* kind = root->getChildByName (listTag (effects)))
        {
            for (auto* entry : kind->getChildIterator())
            {
                // Entries past maxFavourites are ignored; invalid entries are not counted toward
                // it.
                if (list.size() >= maxFavourites)
                    break;

                // An entry without a name or a file could never be loaded again.
                auto description = std::make_unique<juce::PluginDescription>();
                if (description->loadFromXml (*entry)
                    && description->name.isNotEmpty() && description->fileOrIdentifier.isNotEmpty())
                    list.add (description.release());
            }
        }

        return list;
    }

    void saveFavourites (const juce::OwnedArray<juce::PluginDescription>& list, bool effects)
    {
        const auto file = favouritesFile();
        if (file == juce::File())
            return;

        // The file is reread so the other kind's list survives; an unreadable file is replaced by
        // a new root holding only this list.
        auto root = outsideData::parseXmlFile (file);
        if (root == nullptr)
            root = std::make_unique<juce::XmlElement> ("VEMLAFAVORITER");

        if (auto* old = root->getChildByName (listTag (effects)))
            root->removeChildElement (old, true);

        auto* kind = root->createNewChildElement (listTag (effects));
        for (int i = 0; i < juce::jmin (list.size(), maxFavourites); ++i)
            kind->addChildElement (list.getUnchecked (i)->createXml().release());

        // If the folder cannot be created, nothing is written.
        if (! file.getParentDirectory().createDirectory())
            return;

        root->writeTo (file);
    }

    void rememberFavourite (const juce::PluginDescription& description, bool effects)
    {
        if (favouritesFile() == juce::File())
            return;

        auto list = loadFavourites (effects);

        // Walks backwards so a removal doesn't skip the next entry; any entry matching both name
        // and file or identifier is dropped, so remembering one again moves it to the front.
        for (int i = list.size(); --i >= 0;)
        {
            const auto* entry = list.getUnchecked (i);
            if (entry->fileOrIdentifier == description.fileOrIdentifier && entry->name == description.name)
                list.remove (i);
        }

        list.insert (0, new juce::PluginDescription (description));

        // Trimming from the end drops the oldest favourites first.
        while (list.size() > maxFavourites)
            list.removeLast();

        saveFavourites (list, effects);
    }
}
