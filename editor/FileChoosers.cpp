/*
 * Describes how each of the panel's file choosers opens, and launches them. The three settings
 * builders choose a title, start location, file pattern and browser flags. launchChooser builds a
 * juce::FileChooser from those settings in a slot the caller owns and opens it asynchronously. The
 * slot keeps the chooser alive until the callback runs.
 */
#include "editor/FileChoosers.h"

#include "editor/MidiFileMenus.h"
#include "language/Translation.h"
#include "platform/Platform.h"
#include "processor/KitTable.h"

namespace vemla
{
    namespace
    {
        // zenity and kdialog open either files or folders, never both.
       #if JUCE_LINUX || JUCE_BSD
        constexpr bool nativeDialogPicksFilesAndFolders = false;
       #else
        constexpr bool nativeDialogPicksFilesAndFolders = true;
       #endif

        // Tries the default plug-in folder first, then each VST3 folder the platform lists,
        // skipping empty File values and paths that are not folders. If none of them exists, it
        // falls back to the home folder.
        juce::File pluginStartFolder()
        {
            auto folders = platform::vst3PluginFolders();
            folders.insert (0, platform::defaultPluginFolder());

            for (auto& folder : folders)
                if (folder != juce::File() && folder.isDirectory())
                    return folder;

            return platform::homeFolder();
        }
    }

    ChooserSettings pluginChooserSettings (int track, bool position)
    {
        ChooserSettings settings;
        settings.title = tr (position ? "Välj effekt för " : "Välj plugin för ") + tr (trackName (track));
        settings.initialLocation = pluginStartFolder();
        settings.patterns = "*.vst3";
        settings.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::canSelectDirectories;
        // False on Linux and BSD, where the framework's own browser is used so that one dialog can
        // pick either a file or a bundle folder.
        settings.nativeDialog = nativeDialogPicksFilesAndFolders;
        return settings;
    }

    ChooserSettings midiExportChooserSettings (int seed, int bars)
    {
        auto folder = platform::desktopFolder();
        // An empty File from desktopFolder means there is no desktop, so the home folder is used
        // instead.
        if (folder == juce::File())
            folder = platform::homeFolder();

        ChooserSettings settings;
        settings.title = tr ("Spara MIDI");
        // The start location is a file rather than a folder, so the save dialog proposes the name
        // built for this seed and bar count.
        settings.initialLocation = folder.getChildFile (proposedExportFileName (seed, bars));
        settings.patterns = "*.mid";
        settings.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;
        return settings;
    }

    ChooserSettings midiLoopsChooserSettings()
    {
        ChooserSettings settings;
        settings.title = tr ("Välj MIDI-loopar att lära av");
        settings.initialLocation = platform::homeFolder();
        settings.patterns = "*.mid;*.midi";
        settings.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::canSelectMultipleItems;
        return settings;
    }

    void launchChooser (std::unique_ptr<juce::FileChooser>& slot, const ChooserSettings& settings,
                        std::function<void (const juce::FileChooser&)> onFinished)
    {
        // Resetting before make_unique destroys the old chooser before the new one is constructed,
        // so two choosers never exist at once, not even briefly.
        slot.reset();
        slot = std::make_unique<juce::FileChooser> (settings.title, settings.initialLocation, settings.patterns,
                                                    settings.nativeDialog);
        // launchAsync returns at once; the callback later receives the chooser, whose results are
        // empty if the user cancels.
        slot->launchAsync (settings.flags, std::move (onFinished));
    }
}
