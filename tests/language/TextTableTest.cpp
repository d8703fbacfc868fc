/*
 * Checks the Swedish–English rows returned by textPairs() for the properties callers rely on. Each
 * Swedish text must be unique and no English text may also be a Swedish one. Both sides of every
 * row must be non-empty, valid UTF-8 and share the same run of punctuation and spaces at each end.
 * The table must open with five captions in a fixed order and include the maker texts. The edge
 * helpers compare characters decoded from UTF-8, so multibyte letters are judged as whole
 * characters.
 */
#include "language/TextTable.h"
#include "language/MakerTexts.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace vemla;

namespace
{
    juce::String utf8 (const char* text)  { return juce::String::fromUTF8 (text); }

    // The run of non-letters and non-digits at either end of a text: callers join
    // translated pieces, so both languages must carry the same punctuation and spaces there.
    bool isEdgeCharacter (juce::juce_wchar c)
    {
        // Swedish letters count as letters whatever the process locale says.
        if (c < 128)
            return ! juce::CharacterFunctions::isLetterOrDigit (c);
        // Above ASCII only these four characters count as edge characters, so every other
        // non-ASCII character, such as Å, Ä or Ö, is kept as part of the text.
        return juce::String::fromUTF8 ("·–→…").containsChar (c);
    }

    // Counts edge characters from the front; "  SPELA " gives "  ", and a text made only of edge
    // characters is returned whole.
    juce::String leadingEdge (const juce::String& text)
    {
        int i = 0;
        while (i < text.length() && isEdgeCharacter (text[i]))
            ++i;
        return text.substring (0, i);
    }

    // Counts edge characters back from the end; "  SPELA " gives " ". An empty text gives an empty
    // edge on both sides.
    juce::String trailingEdge (const juce::String& text)
    {
        int i = text.length();
        while (i > 0 && isEdgeCharacter (text[i - 1]))
            --i;
        return text.substring (i);
    }
}

// set::insert reports false in second when the string is already present; std::string compares
// bytes, so texts differing only in case or spacing count as different.
TEST (TextTable, NoSwedishTextOccursTwice)
{
    std::set<std::string> seen;
    for (auto& row : textPairs())
        EXPECT_TRUE (seen.insert (row.swedish).second) << "twice: " << row.swedish;
}

TEST (TextTable, EveryRowHasTextInBothLanguages)
{
    for (auto& row : textPairs())
    {
        ASSERT_NE (row.swedish, nullptr);
        ASSERT_NE (row.english, nullptr) << row.swedish;
        // Trimming first means a row of spaces alone fails, not just an empty one.
        EXPECT_TRUE (utf8 (row.swedish).trim().isNotEmpty());
        EXPECT_TRUE (utf8 (row.english).trim().isNotEmpty()) << row.swedish;
    }
}

TEST (TextTable, EveryRowIsValidUtf8)
{
    for (auto& row : textPairs())
    {
        // strlen stops at the first NUL, so only the bytes up to it are checked.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (row.swedish, (int) std::strlen (row.swedish))) << row.swedish;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (row.english, (int) std::strlen (row.english))) << row.english;
    }
}

TEST (TextTable, EnglishKeepsTheSwedishEdgesOfEveryRow)
{
    for (auto& row : textPairs())
    {
        EXPECT_EQ (leadingEdge (utf8 (row.swedish)), leadingEdge (utf8 (row.english))) << row.swedish;
        EXPECT_EQ (trailingEdge (utf8 (row.swedish)), trailingEdge (utf8 (row.english))) << row.swedish;
    }
}

TEST (TextTable, NoEnglishTextIsAlsoASwedishText)
{
    // Otherwise translating an already translated tree would change it again.
    std::set<std::string> swedish;
    for (auto& row : textPairs())
        swedish.insert (row.swedish);

    for (auto& row : textPairs())
        EXPECT_EQ (swedish.count (row.english), 0u) << row.english;
}

TEST (TextTable, StartsWithTheCaptionsInTheirFixedOrder)
{
    const char* expectedStart[] = { "STEG ", "SLAG", "DJUP", "VEMLAFAVORITER", "FRAS" };
    auto rows = textPairs();
    // Strictly greater, so the table must hold rows beyond the captions; EXPECT_STREQ compares
    // exact bytes, so the trailing space of "STEG " matters.
    ASSERT_GT (rows.size(), std::size (expectedStart));

    for (size_t i = 0; i < std::size (expectedStart); ++i)
        EXPECT_STREQ (rows.begin()[i].swedish, expectedStart[i]);
}

TEST (TextTable, HoldsTheMakersTooltipsAndAboutTexts)
{
    std::set<std::string> swedish;
    for (auto& row : textPairs())
        swedish.insert (row.swedish);

    // Only entries 0, 2 and 4 of aboutBody are required to be rows, each exactly once.
    for (auto* text : { makerTexts::kitBoxTooltip, makerTexts::effectButtonTooltip, makerTexts::aboutMakerLine,
                        makerTexts::aboutTagline, makerTexts::aboutBody[0], makerTexts::aboutBody[2],
                        makerTexts::aboutBody[4] })
        EXPECT_EQ (swedish.count (text), 1u) << text;
}
