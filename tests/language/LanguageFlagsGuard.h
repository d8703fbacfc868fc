#pragma once

#include "language/Translation.h"

namespace vemla::test
{
    /** Sets the two process-wide language flags for one test and puts them back after. */
    class LanguageFlagsGuard
    {
    public:
        LanguageFlagsGuard (bool chosen, bool english)
            : savedChosen (languageChosenFlag), savedEnglish (englishLanguageFlag())
        {
            languageChosenFlag = chosen;
            englishLanguageFlag() = english;
        }

        ~LanguageFlagsGuard()
        {
            languageChosenFlag = savedChosen;
            englishLanguageFlag() = savedEnglish;
        }

    private:
        bool savedChosen, savedEnglish;
    };

    /** English in effect, as after an editor chose it. */
    struct EnglishChosen : LanguageFlagsGuard { EnglishChosen() : LanguageFlagsGuard (true, true) {} };
}
