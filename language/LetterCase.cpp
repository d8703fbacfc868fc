/*
 * Folds letter case one character at a time through two fixed Latin-1 mappings, so both public
 * functions share one loop and differ only in the mapping passed in.
 */
#include "language/LetterCase.h"

namespace vemla
{
    namespace
    {
        // Latin-1 capitals À..Þ (except ×) lie 0x20 below their small letters à..þ (except ÷).
        juce::juce_wchar upperCaseLetter (juce::juce_wchar c)
        {
            // ÿ (0xFF) is left out because its capital lies outside Latin-1, and ß (0xDF) falls in
            // neither range, so both pass through unchanged; ä (0xE4) becomes Ä (0xC4).
            if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
                return c - 0x20;
            return c;
        }

        juce::juce_wchar lowerCaseLetter (juce::juce_wchar c)
        {
            if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                return c + 0x20;
            return c;
        }

        template <typename Fold>
        juce::String foldLetters (const juce::String& text, Fold fold)
        {
            juce::String result;
            result.preallocateBytes (text.getNumBytesAsUTF8() + 1);

            for (auto p = text.getCharPointer(); ! p.isEmpty();)
                result += juce::String::charToString (fold (p.getAndAdvance()));

            return result;
        }
    }

    juce::String upperCaseText (const juce::String& text)  { return foldLetters (text, upperCaseLetter); }
    juce::String lowerCaseText (const juce::String& text)  { return foldLetters (text, lowerCaseLetter); }
}
