/*
 * Tests how a new editor picks its language and how switching stores the choice, each test in a
 * temporary home with the language flags put back afterwards. ScopedSystemLanguage sets the system
 * locale the choice falls back on, and tr ("KAOS") giving "CHAOS" shows that English is in effect.
 */
#include "language/LanguageChoice.h"
#include "language/SettingsFile.h"
#include "language/Translation.h"

#include "LanguageFlagsGuard.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace vemla;
using vemla::test::LanguageFlagsGuard;
using vemla::test::ScopedSystemLanguage;
using vemla::test::TemporaryHome;

TEST (LanguageChoice, NewEditorFollowsTheSystemWhenNothingIsStored)
{
    TemporaryHome home;
    LanguageFlagsGuard flags (false, false);

    {
        ScopedSystemLanguage system ("sv_SE.UTF-8");
        chooseLanguageForNewEditor();
        EXPECT_TRUE (languageChosenFlag);
        EXPECT_EQ (tr ("KAOS"), "KAOS");
    }
    {
        ScopedSystemLanguage system ("en_US.UTF-8");
        chooseLanguageForNewEditor();
        EXPECT_EQ (tr ("KAOS"), "CHAOS");
    }

    // Following the system stores nothing; only a switch writes the file.
    EXPECT_FALSE (settingsFileLocation().exists());
}

TEST (LanguageChoice, SwitchingStoresTheChoiceForTheNextEditor)
{
    TemporaryHome home;
    ScopedSystemLanguage system ("sv_SE.UTF-8");
    LanguageFlagsGuard flags (false, false);

    chooseLanguageForNewEditor();
    ASSERT_TRUE (switchLanguage());
    EXPECT_EQ (readLanguageSetting(), "en");
    EXPECT_EQ (tr ("KAOS"), "CHAOS");

    // Another editor, later: it reads the stored choice.
    englishLanguageFlag() = false;
    chooseLanguageForNewEditor();
    EXPECT_TRUE (englishLanguageFlag());

    ASSERT_TRUE (switchLanguage());
    EXPECT_EQ (readLanguageSetting(), "sv");
    EXPECT_EQ (tr ("KAOS"), "KAOS");
}

TEST (LanguageChoice, FirstSwitchBeforeAnyChoiceGivesEnglish)
{
    TemporaryHome home;
    // English set but not chosen: the first switch still ends in English, now chosen and stored.
    LanguageFlagsGuard flags (false, true);

    ASSERT_TRUE (switchLanguage());

    EXPECT_TRUE (languageChosenFlag);
    EXPECT_TRUE (englishLanguageFlag());
    EXPECT_EQ (readLanguageSetting(), "en");
}

TEST (LanguageChoice, UnwritableSettingsKeepTheSwitchForThisProcess)
{
    TemporaryHome home;
    LanguageFlagsGuard flags (true, false);
    // With a folder at the file's path the write fails and switchLanguage returns false, yet
    // English stays in effect for this process.
    ASSERT_TRUE (settingsFileLocation().createDirectory());   // a folder where the file should be

    EXPECT_FALSE (switchLanguage());
    EXPECT_TRUE (englishInEffect());
}
