/*
 * Keeps the process-wide language flags and the stored setting in step: a new editor takes the
 * stored or system choice, and the button flips it and stores it.
 */
#include "language/LanguageChoice.h"
#include "language/SettingsFile.h"
#include "language/Translation.h"

namespace vemla
{
void chooseLanguageForNewEditor()
{
    englishLanguageFlag() = englishFromLanguageSetting (readLanguageSetting());
    languageChosenFlag = true;
}

bool switchLanguage()
{
    const auto english = languageChosenFlag ? ! englishLanguageFlag() : true;

    englishLanguageFlag() = english;
    languageChosenFlag = true;

    return writeLanguageSetting (english);
}
}
