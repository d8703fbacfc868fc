#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Swedish/English translation of the user interface.

    Every text the user sees is written in Swedish; once the editor has chosen English,
    tr() turns each such text into its English form when it is shown. The language flags
    and the table are process-wide, shared by every plug-in instance in a host process,
    and are only touched on the message thread.
*/
namespace vemla
{
    /** True when the user's system speaks Swedish: the user locale's ISO 639 language,
        else the system's display language. */
    bool systemLanguageIsSwedish();

    /** The process-wide "English is shown" flag. Its first value comes from the system
        language (English unless the system is Swedish); the editor writes it. */
    bool& englishLanguageFlag();

    /** Set once an editor has chosen a language. While it is false nothing is translated,
        so texts made before any editor opened (rack messages, for example) stay Swedish. */
    inline bool languageChosenFlag = false;

    /** True when English texts are being shown: a language has been chosen and it is English. */
    inline bool englishInEffect()   { return languageChosenFlag && englishLanguageFlag(); }

    /** The English form of a Swedish interface text when English is in effect, else the
        text unchanged. White space around a known text survives; unknown texts stay Swedish. */
    juce::String tr (const juce::String& text);

    /** tr() for a UTF-8 literal; a null pointer is the empty text. */
    juce::String tr (const char* utf8Text);

    /** Translates, in place, the texts of a freshly built component tree: button texts,
        label texts, combo box items and their placeholder and current texts, and tooltips.
        Does nothing unless English is in effect; running it twice changes nothing more. */
    void retranslateComponentTree (juce::Component* root);
}
