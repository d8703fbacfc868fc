#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The user's small settings file, shared by every instance and both deliverables.
    It holds one key, the chosen language.
*/
namespace vemla
{
    /** The key of the chosen language: "en" for English, "sv" for Swedish. */
    inline constexpr const char* languageSettingKey = "sprak";

    /** Where and how the settings file is kept: "BRASKLUND.settings" in the folder "Torvik"
        of the user's application-data folder (~/.config/Torvik on Linux), XML, written at
        most three seconds after a change and at once when asked. */
    juce::PropertiesFile::Options settingsFileOptions();

    /** The settings file the options above point at. */
    juce::File settingsFileLocation();

    /** The stored language value, or an empty text when there is none or the file cannot be
        read safely (missing, unreadable, not a settings file, oversized, too deeply nested). */
    juce::String readLanguageSetting();

    /** Stores the language choice and writes the file at once. A damaged file is replaced.
        Returns false when the file could not be written; the choice then lasts only for
        this process. */
    bool writeLanguageSetting (bool english);

    /** The language a new editor shows for a stored value: no value follows the system
        language; "en" (exactly) is English; any other value, "EN" included, is Swedish. */
    bool englishFromLanguageSetting (const juce::String& storedValue);
}
