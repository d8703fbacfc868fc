/*
 * Tests the settings file that stores the language choice: its PropertiesFile options and its
 * place under the temporary home, round trips through writeLanguageSetting and
 * readLanguageSetting, and how bad, oversized, special or misplaced files read as no choice and
 * are replaced. Each SettingsFileTest gets its own TemporaryHome, and writeRaw puts any bytes at
 * the expected path. The LanguageSetting tests check englishFromLanguageSetting and
 * systemLanguageIsSwedish under locales set by ScopedSystemLanguage.
 */
#include "language/SettingsFile.h"
#include "language/Translation.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vemla;

namespace
{
    using vemla::test::ScopedSystemLanguage;

    /** A home folder of its own for each test, so no real settings are read or written. */
    class SettingsFileTest : public ::testing::Test
    {
    protected:
        vemla::test::TemporaryHome temporaryHome;
        // Declared after temporaryHome because members are built in declaration order; the other
        // order would bind the reference to an object not yet built.
        const juce::File& home = temporaryHome.folder;

        juce::File expectedFile() const
        {
            // Built from the names the options are checked against below: folder Torvik,
            // application BRASKLUND, suffix .settings.
            return home.getChildFile (".config").getChildFile ("Torvik").getChildFile ("BRASKLUND.settings");
        }

        void writeRaw (const void* data, size_t size)
        {
            // An assertion in a void helper only returns from the helper; the calling test goes
            // on.
            ASSERT_TRUE (expectedFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (expectedFile().replaceWithData (data, size));
        }

        // Writes the text's UTF-8 bytes, without a terminating zero.
        void writeRaw (const juce::String& text)  { writeRaw (text.toRawUTF8(), text.getNumBytesAsUTF8()); }
    };

    juce::String settingsXml (const juce::String& languageValue)
    {
        // A well-formed file in the framework's XML properties layout, with the choice under the
        // key "sprak".
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"sprak\" val=\""
             + languageValue + "\"/>\n</PROPERTIES>\n";
    }
}

TEST_F (SettingsFileTest, OptionsNameTheFileAndHowItIsWritten)
{
    const auto options = settingsFileOptions();

    EXPECT_EQ (options.applicationName, "BRASKLUND");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    // Only the end is checked, so the folder name may have something before Torvik.
    EXPECT_TRUE (options.folderName.endsWith ("Torvik"));
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);
}

TEST_F (SettingsFileTest, FileLivesInTheApplicationDataFolder)
{
    EXPECT_EQ (settingsFileLocation(), expectedFile());
    EXPECT_EQ (settingsFileOptions().getDefaultFile(), expectedFile());
}

TEST_F (SettingsFileTest, ChoiceSurvivesARoundTrip)
{
    // A fresh home has no file, which reads as an empty value.
    EXPECT_TRUE (readLanguageSetting().isEmpty());

    ASSERT_TRUE (writeLanguageSetting (true));
    EXPECT_TRUE (expectedFile().existsAsFile());
    EXPECT_EQ (readLanguageSetting(), "en");

    ASSERT_TRUE (writeLanguageSetting (false));
    EXPECT_EQ (readLanguageSetting(), "sv");

    auto xml = juce::parseXML (expectedFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));

    // Read back with the framework's own reader, showing the file is an ordinary properties file.
    juce::PropertiesFile settings (settingsFileOptions());
    EXPECT_EQ (settings.getValue ("sprak"), "sv");
}

TEST_F (SettingsFileTest, OtherKeysOfAnIntactFileAreKept)
{
    {
        juce::PropertiesFile settings (settingsFileOptions());
        settings.setValue ("annat", "kvar");
        // saveIfNeeded writes at once instead of after the 3000 ms delay.
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    // Writing the language must keep keys it does not own.
    ASSERT_TRUE (writeLanguageSetting (true));

    juce::PropertiesFile settings (settingsFileOptions());
    EXPECT_EQ (settings.getValue ("annat"), "kvar");
    EXPECT_EQ (settings.getValue ("sprak"), "en");
}

TEST_F (SettingsFileTest, BadFilesReadAsNoChoiceAndAreReplacedOnWriting)
{
    juce::MemoryBlock garbage (4096);
    // The fixed seed gives the same 4096 random bytes in every run.
    juce::Random random (12345);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    juce::MemoryOutputStream huge;
    // A valid file holding "en", padded with comments past 8 MiB, so it must be refused for its
    // size alone.
    huge << settingsXml ("en").upToLastOccurrenceOf ("</PROPERTIES>", false, false);
    while (huge.getDataSize() < 8 * 1024 * 1024)
        huge << "<!-- padding padding padding padding padding padding padding padding -->\n";
    huge << "</PROPERTIES>\n";

    juce::String deep ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"sprak\" val=\"en\"/>");
    // 20000 open tags make 60000 bytes: nesting far too deep that still passes a size check.
    deep << juce::String::repeatedString ("<a>", 20000);  // small enough to pass the size check

    juce::String hidden ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"sprak\" val=\"en\"/>");
    // Each <a x='/>'> opens an element whose quoted attribute holds "/>", so a scan that ignores
    // quotes would see it closed; 5000 of them nest 5000 deep.
    hidden << juce::String::repeatedString ("<a x='/>'>", 5000);

    struct Case { const char* name; juce::MemoryBlock content; };
    const Case cases[] =
    {
        { "empty", {} },
        { "garbage", garbage },
        { "huge", huge.getMemoryBlock() },
        { "deeply nested", juce::MemoryBlock (deep.toRawUTF8(), deep.getNumBytesAsUTF8()) },
        { "nesting hidden in quotes", juce::MemoryBlock (hidden.toRawUTF8(), hidden.getNumBytesAsUTF8()) },
        { "another XML root", juce::MemoryBlock ("<FOO sprak=\"en\"/>", 17) },
        { "truncated", juce::MemoryBlock (settingsXml ("en").toRawUTF8(), 60) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeRaw (c.content.getData(), c.content.getSize());

        // Every case must read as no choice, and a write then replaces it with a small valid file
        // under 1024 bytes.
        EXPECT_TRUE (readLanguageSetting().isEmpty());

        ASSERT_TRUE (writeLanguageSetting (true));
        EXPECT_EQ (readLanguageSetting(), "en");
        EXPECT_LT (expectedFile().getSize(), 1024);
    }
}

TEST_F (SettingsFileTest, AnEndlessOrSilentFileInPlaceOfTheSettingsIsNeverRead)
{
    // A device reports no size and never ends; a FIFO makes a reader wait for a writer.
    for (const bool fifo : { false, true })
    {
        SCOPED_TRACE (fifo ? "FIFO" : "/dev/zero");
        const auto file = expectedFile();
        file.deleteFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());

        // The FIFO gets owner read and write only; the symbolic link to /dev/zero replaces
        // anything already at the path.
        if (fifo)
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        else
            ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true));

        // Reading must return empty without waiting on the FIFO or reading /dev/zero forever.
        EXPECT_TRUE (readLanguageSetting().isEmpty());

        ASSERT_TRUE (writeLanguageSetting (true));
        EXPECT_EQ (readLanguageSetting(), "en");
        // After the write a regular file stands where the link or FIFO was.
        EXPECT_TRUE (file.existsAsFile());
    }
}

TEST_F (SettingsFileTest, OddValuesAreReadAsTheyAre)
{
    // Values come back as stored: no case folding and no trimming.
    for (auto value : { "EN", "english", "sv", " en" })
    {
        SCOPED_TRACE (value);
        writeRaw (settingsXml (value));
        EXPECT_EQ (readLanguageSetting(), juce::String (value));
    }
}

TEST_F (SettingsFileTest, AFolderInPlaceOfTheFileNeitherCrashesNorIsLost)
{
    // A folder with something inside sits at the file's path, so it cannot be removed as an empty
    // folder.
    ASSERT_TRUE (expectedFile().getChildFile ("inside").createDirectory());

    EXPECT_TRUE (readLanguageSetting().isEmpty());
    EXPECT_FALSE (writeLanguageSetting (true));
    // The failed write must leave the folder and its content in place.
    EXPECT_TRUE (expectedFile().getChildFile ("inside").isDirectory());
}

TEST_F (SettingsFileTest, StoredChoiceOutweighsTheSystemLanguage)
{
    {
        ScopedSystemLanguage system ("sv_SE.UTF-8");
        // Nothing stored on a Swedish system: not English.
        EXPECT_FALSE (englishFromLanguageSetting (readLanguageSetting()));
        ASSERT_TRUE (writeLanguageSetting (true));
        EXPECT_TRUE (englishFromLanguageSetting (readLanguageSetting()));
    }
    {
        ScopedSystemLanguage system ("en_GB.UTF-8");
        ASSERT_TRUE (writeLanguageSetting (false));
        EXPECT_FALSE (englishFromLanguageSetting (readLanguageSetting()));

        writeRaw (settingsXml ("EN"));
        // "EN" is a stored value other than "en", so it means Swedish even on an English system.
        EXPECT_FALSE (englishFromLanguageSetting (readLanguageSetting()));

        writeRaw (juce::String ("garbage"));
        // An unreadable file reads as an empty value, so the English system language decides.
        EXPECT_TRUE (englishFromLanguageSetting (readLanguageSetting()));
    }
}

TEST (LanguageSetting, StoredValueDecidesElseTheSystemLanguage)
{
    struct Case { const char* stored; const char* systemLocale; bool english; };
    const Case cases[] =
    {
        { "",        "sv_SE.UTF-8", false },
        { "",        "en_GB.UTF-8", true },
        { "",        "de_DE",       true },
        { "",        "C",           true },
        { "en",      "sv_SE.UTF-8", true },
        { "sv",      "en_US.UTF-8", false },
        { "EN",      "en_US.UTF-8", false },
        { "english", "en_US.UTF-8", false },
        { " en",     "en_US.UTF-8", false },
    };

    for (auto& c : cases)
    {
        ScopedSystemLanguage system (c.systemLocale);
        EXPECT_EQ (englishFromLanguageSetting (c.stored), c.english) << "'" << c.stored << "' on " << c.systemLocale;
    }
}

TEST (LanguageSetting, SystemLanguageIsSwedishFollowsTheLocale)
{
    {
        ScopedSystemLanguage system ("sv_FI.UTF-8");
        // Swedish as spoken in Finland counts: the language part decides, not the region.
        EXPECT_TRUE (systemLanguageIsSwedish());
    }
    {
        ScopedSystemLanguage system ("nb_NO.UTF-8");
        // Norwegian Bokmål does not count as Swedish.
        EXPECT_FALSE (systemLanguageIsSwedish());
    }
}
