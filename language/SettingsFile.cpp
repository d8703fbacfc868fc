#include "language/SettingsFile.h"
#include "language/Translation.h"
#include "platform/Platform.h"

#include <cstring>

namespace vemla
{
namespace
{
    // The file holds one short key; anything much bigger was not written by us.
    constexpr juce::int64 maxSettingsFileBytes = 64 * 1024;

    // The XML reader recurses once per level; a real settings file has two.
    constexpr int maxElementDepth = 16;

    /** How deeply the elements of an XML text nest, counted the way a parser would see
        them: quoted attribute values, comments and declarations do not count. */
    int deepestElementNesting (const juce::String& xml)
    {
        int depth = 0, deepest = 0;
        auto p = xml.getCharPointer();

        auto skipPast = [&p] (const char* end)
        {
            const auto length = (int) std::strlen (end);
            while (! p.isEmpty() && p.compareUpTo (juce::CharPointer_ASCII (end), length) != 0)
                ++p;
            for (int i = 0; i < length && ! p.isEmpty(); ++i)
                ++p;
        };

        while (! p.isEmpty())
        {
            if (p.getAndAdvance() != '<')
                continue;

            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)  { skipPast ("-->"); continue; }
            if (*p == '!' || *p == '?')                                   { skipPast (">");   continue; }

            const bool closing = (*p == '/');
            juce::juce_wchar quote = 0, lastMark = 0;

            while (! p.isEmpty())
            {
                const auto c = p.getAndAdvance();

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                else if (! juce::CharacterFunctions::isWhitespace (c))
                {
                    lastMark = c;
                }
            }

            if (closing)
                --depth;
            else if (lastMark != '/')
                deepest = juce::jmax (deepest, ++depth);
        }

        return deepest;
    }

    /** True when the file may be handed to the framework's reader without risk: absent,
        or a small XML text of modest depth. */
    bool isSafeToRead (const juce::File& file)
    {
        if (! file.exists())
            return true;

        if (file.isDirectory() || file.getSize() > maxSettingsFileBytes)
            return false;

        const auto text = file.loadFileAsString();
        return text.trimStart().startsWithChar ('<')
            && deepestElementNesting (text) <= maxElementDepth;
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
