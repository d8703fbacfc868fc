/*
 * Checks the platform layer on Linux. isoLanguage reads the four locale variables in their order
 * of precedence and answers "sv" only for a Swedish locale, otherwise "en". The folder functions
 * follow a root set by setFolderOverrideForTests and fall back to the usual places under the real
 * home. pathExists sees files and folders alike. LocaleEnvironment clears all four variables per
 * case and restores them when it goes out of scope.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
    /** Sets the locale variables for one test and puts the old ones back afterwards. */
    class LocaleEnvironment
    {
    public:
        // Each value is copied into a std::string before unsetenv, since the pointer getenv
        // returns may be overwritten by later environment changes.
        LocaleEnvironment()
        {
            for (auto* name : names)
            {
                auto* value = std::getenv (name);
                saved.push_back ({ name, value != nullptr, value != nullptr ? value : "" });
                unsetenv (name);
            }
        }

        // Variables that were not set beforehand are removed again rather than left with an empty
        // value.
        ~LocaleEnvironment()
        {
            for (auto& s : saved)
            {
                if (s.wasSet)
                    setenv (s.name, s.value.c_str(), 1);
                else
                    unsetenv (s.name);
            }
        }

        // The last argument 1 overwrites any value already present.
        void set (const char* name, const char* value)  { setenv (name, value, 1); }

    private:
        static constexpr const char* names[] = { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };
        struct Saved { const char* name; bool wasSet; std::string value; };
        std::vector<Saved> saved;
    };

    // A null field leaves that variable unset, while an empty string sets it to "", which the LANG
    // "" case keeps apart from the unset case.
    struct LanguageCase
    {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
}

TEST (Platform, LanguageComesFromTheLocaleEnvironment)
{
    // The expected answers show the order: LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE
    // "sv:en" wins over LANG en_US, but LANGUAGE "sv" with LANG=C gives "en", so a C locale makes
    // LANGUAGE count for nothing. "SV_se" shows the comparison ignores case.
    const LanguageCase cases[] = {
        { nullptr, nullptr,        nullptr,        "sv_SE.UTF-8", "sv" },
        { nullptr, "sv_SE.UTF-8",  nullptr,        "en_US.UTF-8", "sv" },
        { nullptr, "en_GB.UTF-8",  nullptr,        "sv_SE.UTF-8", "en" },
        { nullptr, nullptr,        "sv_FI@euro",   "en_US",       "sv" },
        { nullptr, "C",            nullptr,        "sv_SE.UTF-8", "en" },
        { nullptr, nullptr,        nullptr,        "C.UTF-8",     "en" },
        { nullptr, nullptr,        nullptr,        "POSIX",       "en" },
        { nullptr, nullptr,        nullptr,        "",            "en" },
        { nullptr, nullptr,        nullptr,        nullptr,       "en" },
        { "sv:en", nullptr,        nullptr,        "en_US.UTF-8", "sv" },
        { "sv",    nullptr,        nullptr,        "C",           "en" },
        { "de",    nullptr,        nullptr,        nullptr,       "en" },
        { nullptr, nullptr,        nullptr,        "SV_se",       "sv" },
    };

    for (auto& c : cases)
    {
        // A new guard per case restores the environment before the next case clears it again, so
        // cases never see each other's variables.
        LocaleEnvironment environment;
        if (c.language != nullptr)   environment.set ("LANGUAGE", c.language);
        if (c.lcAll != nullptr)      environment.set ("LC_ALL", c.lcAll);
        if (c.lcMessages != nullptr) environment.set ("LC_MESSAGES", c.lcMessages);
        if (c.lang != nullptr)       environment.set ("LANG", c.lang);

        EXPECT_EQ (vemla::platform::isoLanguage(), juce::String (c.expected))
            << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL=" << (c.lcAll ? c.lcAll : "-")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "-") << " LANG=" << (c.lang ? c.lang : "-");
    }
}

TEST (Platform, FoldersFollowTheTestRoot)
{
    // TemporaryFile names a path that does not yet exist, so createDirectory turns it into an
    // empty folder.
    juce::TemporaryFile tempRoot;
    auto root = tempRoot.getFile();
    ASSERT_TRUE (root.createDirectory());
    vemla::platform::setFolderOverrideForTests (root);

    EXPECT_EQ (vemla::platform::homeFolder(), root);
    EXPECT_EQ (vemla::platform::applicationDataFolder(), root.getChildFile (".config"));
    EXPECT_EQ (vemla::platform::vst3PluginFolders().getFirst(), root.getChildFile (".vst3"));
    EXPECT_EQ (vemla::platform::defaultPluginFolder(), root.getChildFile (".vst3"));

    // Desktop is checked before and after creating the folder, so desktopFolder must look at the
    // disk on each call.
    EXPECT_EQ (vemla::platform::desktopFolder(), root) << "no desktop folder: home stands in";
    ASSERT_TRUE (root.getChildFile ("Desktop").createDirectory());
    EXPECT_EQ (vemla::platform::desktopFolder(), root.getChildFile ("Desktop"));

    // Clearing the override with an empty File returns later calls to the real folders, which the
    // next test relies on.
    vemla::platform::setFolderOverrideForTests ({});
    root.deleteRecursively();
}

TEST (Platform, RealFoldersAreTheUsualLinuxPlaces)
{
    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (vemla::platform::applicationDataFolder(), home.getChildFile (".config"));

    auto folders = vemla::platform::vst3PluginFolders();
    // Only membership is checked, not the order of the returned folders.
    EXPECT_TRUE (folders.contains (home.getChildFile (".vst3")));
    EXPECT_TRUE (folders.contains (juce::File ("/usr/lib/vst3")));
    EXPECT_TRUE (folders.contains (juce::File ("/usr/local/lib/vst3")));
}

TEST (Platform, PathExistsSeesFilesAndBundleFolders)
{
    juce::TemporaryFile file;
    // The temporary path does not exist until replaceWithText writes it.
    EXPECT_FALSE (vemla::platform::pathExists (file.getFile()));
    ASSERT_TRUE (file.getFile().replaceWithText ("x"));
    EXPECT_TRUE (vemla::platform::pathExists (file.getFile()));

    // A folder ending in .vst3 stands for a plugin bundle and must count as existing.
    auto bundle = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vemla-test.vst3");
    ASSERT_TRUE (bundle.createDirectory());
    EXPECT_TRUE (vemla::platform::pathExists (bundle));
    bundle.deleteRecursively();

    // A default-constructed File with an empty path must report false.
    EXPECT_FALSE (vemla::platform::pathExists (juce::File()));
}
