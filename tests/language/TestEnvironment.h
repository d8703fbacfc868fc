#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace vemla::test
{
    /** Sets an environment variable for one scope (an empty value removes it) and restores
        it after. */
    class ScopedEnvironment
    {
    public:
        ScopedEnvironment (const char* nameToSet, const juce::String& value) : name (nameToSet)
        {
            if (auto* old = std::getenv (name))
                saved = juce::String::fromUTF8 (old), hadValue = true;

            if (value.isEmpty())
                ::unsetenv (name);
            else
                ::setenv (name, value.toRawUTF8(), 1);
        }

        ~ScopedEnvironment()
        {
            if (hadValue)
                ::setenv (name, saved.toRawUTF8(), 1);
            else
                ::unsetenv (name);
        }

    private:
        const char* name;
        juce::String saved;
        bool hadValue = false;

        JUCE_DECLARE_NON_COPYABLE (ScopedEnvironment)
    };

    /** The user's locale as the environment gives it, set in the highest-ranking variable
        that counts and cleared in the others. */
    struct ScopedSystemLanguage
    {
        explicit ScopedSystemLanguage (const char* locale)
            : language ("LANGUAGE", {}), all ("LC_ALL", locale), messages ("LC_MESSAGES", {}), lang ("LANG", {}) {}

        ScopedEnvironment language, all, messages, lang;
    };

    /** A home folder of its own for one test, so no real settings are read or written. The
        name is unique, because tests run in parallel processes that would otherwise pick the
        same free name at once and delete each other's settings. */
    struct TemporaryHome
    {
        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vemla-home-" + juce::Uuid().toString()) };
        ScopedEnvironment homeVariable { "HOME", (folder.createDirectory(), folder.getFullPathName()) };
        ScopedEnvironment configVariable { "XDG_CONFIG_HOME", {} };

        ~TemporaryHome()  { folder.deleteRecursively(); }
    };
}
