#pragma once

#include <juce_core/juce_core.h>

/** The few operating-system calls the instrument makes outside the framework:
    special folders, the existence of a path and the user's language.

    Each call has its Windows form and a natural counterpart on other systems, so the
    rest of the code never asks the shell or the locale directly.
*/
namespace vemla::platform
{
    /** The user's application-data folder (where "Torvik" keeps its files), or an empty
        File when the system cannot name one. */
    juce::File applicationDataFolder();

    /** The folders in which installed VST3 plug-ins are looked for, most specific first. */
    juce::Array<juce::File> vst3PluginFolders();

    /** Where a plug-in file chooser starts. */
    juce::File defaultPluginFolder();

    /** The user's desktop; the home folder when there is no desktop folder. */
    juce::File desktopFolder();

    /** The user's profile (home) folder, or an empty File when unknown. */
    juce::File homeFolder();

    /** True when the path names an existing file or folder (VST3 plug-ins may be bundles). */
    bool pathExists (const juce::File& path);

    /** The user's language as a lower-case ISO 639 name ("sv", "en"), "en" when unknown. */
    juce::String isoLanguage();

    /** The language the system shows its own texts in, as an ISO 639 name; on systems
        without a separate display language this is isoLanguage(). */
    juce::String displayLanguage();

    /** The ISO 639 name from a POSIX locale text such as "sv_SE.UTF-8" or "en:sv";
        empty for "C", "POSIX" and empty texts. */
    juce::String isoLanguageFromLocaleName (const juce::String& localeName);

    /** Points every folder above into root (home = root, application data = root/.config,
        plug-ins = root/.vst3), so tests never touch the real user's files. An empty File
        restores the real folders. */
    void setFolderOverrideForTests (const juce::File& root);
}
