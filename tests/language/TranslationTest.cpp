/*
 * Checks tr() under the three settings of LanguageFlagsGuard that the tests use: with (false,
 * true) and (true, false) every text comes back unchanged, and with (true, true) each Swedish row
 * maps to its English text. A lookup first tries the whole text and then the trimmed text, keeping
 * the surrounding white space. Unknown texts, English texts and differently cased texts pass
 * through, and a null pointer gives an empty string.
 */
#include "language/Translation.h"
#include "language/TextTable.h"
#include "LanguageFlagsGuard.h"

#include <gtest/gtest.h>

using namespace vemla;
using vemla::test::LanguageFlagsGuard;

namespace
{
    juce::String utf8 (const char* text)  { return juce::String::fromUTF8 (text); }
}

TEST (Translation, NothingIsTranslatedUntilALanguageIsChosen)
{
    LanguageFlagsGuard flags (false, true);

    // Both the const char* and the juce::String forms of tr are exercised.
    EXPECT_EQ (tr ("KAOS"), "KAOS");
    EXPECT_EQ (tr (juce::String ("KAOS")), "KAOS");
    EXPECT_EQ (tr (utf8 ("SVÄNG")), utf8 ("SVÄNG"));
}

TEST (Translation, SwedishChosenLeavesEveryTextAlone)
{
    LanguageFlagsGuard flags (true, false);

    for (auto& row : textPairs())
        EXPECT_EQ (tr (row.swedish), utf8 (row.swedish));
}

TEST (Translation, EnglishChosenTranslatesEveryRow)
{
    LanguageFlagsGuard flags (true, true);

    for (auto& row : textPairs())
    {
        EXPECT_EQ (tr (row.swedish), utf8 (row.english)) << row.swedish;
        // The juce::String form must agree with the pointer form for every row.
        EXPECT_EQ (tr (utf8 (row.swedish)), utf8 (row.english)) << row.swedish;
    }
}

TEST (Translation, WhiteSpaceAroundAKnownTextSurvives)
{
    LanguageFlagsGuard flags (true, true);

    struct Case { const char* swedish; const char* english; };
    // " STEG" traces as: no whole-text row, trimmed to "STEG", which maps to "STEPS", and the
    // leading space is put back. "KAOS 3" trims to itself and has no row, so it is returned as
    // given.
    const Case cases[] =
    {
        { "KAOS", "CHAOS" },
        { "KAOS ", "CHAOS " },
        { "  SPELA ", "  PLAY " },
        { "\tALLA\n", "\tALL\n" },
        { " Nytt ljud av samma sort på ", " New sound of the same kind on " },
        { "GNISTA: nytt ljud på ", "SPARK: new sound on " },
        { "STEG ", "STEP " },       // a row of its own, found whole
        { " STEG", " STEPS" },      // found only once trimmed
        { "KAOS 3", "KAOS 3" },     // no row matches the whole or the trimmed text
        { "kaos", "kaos" },         // case matters
        { "   ", "   " },
        { "", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (tr (utf8 (c.swedish)), utf8 (c.english)) << "'" << c.swedish << "'";
}

TEST (Translation, NullTextIsEmptyInEitherLanguage)
{
    {
        LanguageFlagsGuard flags (true, true);
        // The null result is empty whether or not translation is active.
        EXPECT_TRUE (tr ((const char*) nullptr).isEmpty());
    }
    {
        LanguageFlagsGuard flags (false, false);
        EXPECT_TRUE (tr ((const char*) nullptr).isEmpty());
    }
}

TEST (Translation, UnknownTextsStaySwedish)
{
    LanguageFlagsGuard flags (true, true);

    EXPECT_EQ (tr (utf8 ("Järnverket")), utf8 ("Järnverket"));
    // "CHAOS" is the English side of a row, and English texts are never Swedish rows, so it is not
    // translated again.
    EXPECT_EQ (tr ("CHAOS"), "CHAOS");
}
