#pragma once

/** The editor's two language decisions, kept beside the flags and the settings file they
    touch so that every editor in the process decides the same way. Message thread only.
*/
namespace vemla
{
    /** Decides the language for a newly opened editor: the stored choice when there is one,
        else the system language; from here on texts are translated when that is English. */
    void chooseLanguageForNewEditor();

    /** The language button's action: flips the language (to English when none was chosen
        yet) and stores the choice at once. Returns false when the choice could not be
        stored; it then lasts only for this process. */
    bool switchLanguage();
}
