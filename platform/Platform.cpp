/*
 * Answers the instrument's folder, path-existence and language questions, using Windows shell and
 * locale calls or JUCE special locations and POSIX environment variables elsewhere. Each folder
 * function first checks the test override, a function-local static File, and when it is set
 * derives its answer from that root instead of the system. On other systems the language comes
 * from languageFromEnvironment, which passes locale texts through isoLanguageFromLocaleName, and
 * an empty answer falls back to "en". The override takes effect from the next call after
 * setFolderOverrideForTests, and an empty File switches back to the system's answers.
 */
#include "platform/Platform.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
#endif

namespace vemla::platform
{
namespace
{
    juce::File& folderOverride()
    {
        // Built on first use; an empty File means no override is set.
        static juce::File root;
        return root;
    }

    bool hasOverride()  { return folderOverride() != juce::File(); }

   #if JUCE_WINDOWS
    juce::File shellFolder (int csidl)
    {
        WCHAR path[MAX_PATH + 1] = {};
        // On failure the caller gets an empty File, which every user here tests against
        // juce::File().
        if (SHGetSpecialFolderPathW (nullptr, path, csidl, FALSE))
            return juce::File (juce::String (path));
        return {};
    }
   #else
    juce::String environmentVariable (const char* name)
    {
        return juce::SystemStats::getEnvironmentVariable (name, {}).trim();
    }

    // The way gettext picks the language of messages: the first of LC_ALL, LC_MESSAGES
    // and LANG that is set names the locale; LANGUAGE refines it unless that locale is C.
    juce::String languageFromEnvironment()
    {
        juce::String locale;
        for (auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        {
            locale = environmentVariable (name);
            if (locale.isNotEmpty())
                break;
        }

        // Example: LANG="sv_SE.UTF-8" gives "sv"; with LANGUAGE="en:sv" only "en" is read and
        // wins; with locale "C" the empty result ignores LANGUAGE, and isoLanguage falls back to
        // "en".
        auto language = isoLanguageFromLocaleName (locale);
        if (language.isEmpty())
            return {};

        auto preferred = isoLanguageFromLocaleName (environmentVariable ("LANGUAGE"));
        return preferred.isNotEmpty() ? preferred : language;
    }
   #endif
}

juce::String isoLanguageFromLocaleName (const juce::String& localeName)
{
    // Only the first ':'-separated entry counts, then the part before any '_', '.', '@' or '-':
    // "en_GB.UTF-8:sv" gives "en", "sr@latin" gives "sr", "C.UTF-8" gives "C" and is refused
    // below.
    auto first = localeName.upToFirstOccurrenceOf (":", false, false).trim();
    auto language = first.upToFirstOccurrenceOf ("_", false, false)
                         .upToFirstOccurrenceOf (".", false, false)
                         .upToFirstOccurrenceOf ("@", false, false)
                         .upToFirstOccurrenceOf ("-", false, false);

    if (language.isEmpty() || language == "C" || language == "POSIX")
        return {};

    // Anything but ASCII letters, such as digits or spaces inside the name, yields an empty result
    // rather than a malformed code.
    if (! language.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        return {};

    return language.toLowerCase();
}

void setFolderOverrideForTests (const juce::File& root)
{
    folderOverride() = root;
}

juce::File homeFolder()
{
    if (hasOverride())
        return folderOverride();

   #if JUCE_WINDOWS
    return shellFolder (CSIDL_PROFILE);
   #else
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
   #endif
}

juce::File applicationDataFolder()
{
    if (hasOverride())
        return folderOverride().getChildFile (".config");

   #if JUCE_WINDOWS
    return shellFolder (CSIDL_APPDATA);
   #else
    auto home = homeFolder();
    // With no home, or a home of "/", no application-data folder is named, so callers get the
    // empty File.
    if (home == juce::File() || home == juce::File ("/"))
        return {};
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #endif
}

juce::Array<juce::File> vst3PluginFolders()
{
    if (hasOverride())
        return { folderOverride().getChildFile (".vst3") };

   #if JUCE_WINDOWS
    juce::Array<juce::File> folders;
    auto programFiles = shellFolder (CSIDL_PROGRAM_FILES);
    if (programFiles != juce::File())
        folders.add (programFiles.getChildFile ("Common Files").getChildFile ("VST3"));
    // Added after the shell-derived folder, so that one stays first; skipped when it equals the
    // folder already in the list.
    folders.addIfNotAlreadyThere (juce::File ("C:\\Program Files\\Common Files\\VST3"));
    return folders;
   #else
    juce::Array<juce::File> folders;
    auto home = homeFolder();
    if (home != juce::File())
        folders.add (home.getChildFile (".vst3"));
    folders.add (juce::File ("/usr/lib/vst3"));
    folders.add (juce::File ("/usr/local/lib/vst3"));
    return folders;
   #endif
}

juce::File defaultPluginFolder()
{
   #if JUCE_WINDOWS
    if (! hasOverride())
        return juce::File ("C:\\Program Files\\Common Files\\VST3");
   #endif
    // Under an override this is root/.vst3; on other systems home/.vst3, or /usr/lib/vst3 when the
    // home folder is empty.
    return vst3PluginFolders().getFirst();
}

juce::File desktopFolder()
{
    if (hasOverride())
    {
        auto desktop = folderOverride().getChildFile ("Desktop");
        // Mirrors the system case: a root without a Desktop directory stands in for the desktop,
        // as home does below.
        return desktop.isDirectory() ? desktop : folderOverride();
    }

   #if JUCE_WINDOWS
    return shellFolder (CSIDL_DESKTOP);
   #else
    auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    return desktop.isDirectory() ? desktop : homeFolder();
   #endif
}

bool pathExists (const juce::File& path)
{
    if (path == juce::File())
        return false;

   #if JUCE_WINDOWS
    // GetFileAttributesW succeeds for folders as well as files, so a VST3 bundle directory counts
    // as existing.
    return GetFileAttributesW (path.getFullPathName().toWideCharPointer()) != INVALID_FILE_ATTRIBUTES;
   #else
    return path.exists();
   #endif
}

juce::String isoLanguage()
{
   #if JUCE_WINDOWS
    WCHAR name[256] = {};
    // The length of 255 leaves the buffer's last character zero; when the call fails the answer is
    // "en".
    if (GetLocaleInfoW (LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, name, 255) > 0)
        return juce::String (name).toLowerCase();
    return "en";
   #else
    auto language = languageFromEnvironment();
    return language.isNotEmpty() ? language : juce::String ("en");
   #endif
}

juce::String displayLanguage()
{
   #if JUCE_WINDOWS
    return juce::SystemStats::getDisplayLanguage();
   #else
    // JUCE's own answer here changes the process locale; the environment says the same.
    return isoLanguage();
   #endif
}
}
