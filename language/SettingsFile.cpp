#include "language/SettingsFile.h"
#include "language/Translation.h"
#include "platform/OutsideData.h"
#include "platform/OutsideXml.h"
#include "platform/Platform.h"

namespace vemla
{
namespace
{
    // The file holds one short key; anything much bigger was not written by us.
    constexpr juce::int64 maxSettingsFileBytes = 64 * 1024;

    // The XML reader recurses once per level; a real settings file has two.
    constexpr int maxElementDepth = 16;

    /** True when the file may be handed to the framework's reader without risk: absent,
        or a small XML text of modest depth. */
    bool isSafeToRead (const juce::File& file)
    {
        if (! file.exists())
            return true;

        const auto bytes = outsideData::readOutsideFile (file, (size_t) maxSettingsFileBytes);
        return bytes.has_value()
            && outsideData::checkedXmlDepth (static_cast<const char*> (bytes->getData()), bytes->getSize(), maxElementDepth) > 0;
    }
}

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "BRASKLUND";
    options.filenameSuffix = ".settings";
    options.folderName = "Torvik";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

   #if JUCE_LINUX || JUCE_BSD
    // The framework would put "Torvik" straight into the home folder here; the user's
    // application-data folder is where such files belong.
    auto dataFolder = platform::applicationDataFolder();
    if (dataFolder != juce::File())
        options.folderName = dataFolder.getChildFile ("Torvik").getFullPathName();
   #endif

    return options;
}

juce::File settingsFileLocation()
{
    return settingsFileOptions().getDefaultFile();
}

juce::String readLanguageSetting()
{
    const auto options = settingsFileOptions();

    if (! isSafeToRead (options.getDefaultFile()))
        return {};

    juce::PropertiesFile settings (options);
    return settings.getValue (languageSettingKey, {});
}

bool writeLanguageSetting (bool english)
{
    const auto options = settingsFileOptions();
    const auto file = options.getDefaultFile();

    // A damaged file holds nothing worth keeping: start a fresh one.
    if (! isSafeToRead (file) && ! file.isDirectory())
        file.deleteFile();

    juce::PropertiesFile settings (options);
    settings.setValue (languageSettingKey, english ? "en" : "sv");
    return settings.saveIfNeeded();
}

bool englishFromLanguageSetting (const juce::String& storedValue)
{
    if (storedValue.isEmpty())
        return ! systemLanguageIsSwedish();

    return storedValue == "en";
}
}
