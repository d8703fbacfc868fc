/*
 * Checks the macro rules, which lower-cased parameter names are excluded and how names are
 * lower-cased, for any locale. It also checks how chooseAutoMapParameters fills the four macro
 * slots from a candidate list while leaving already-mapped slots alone, and how macroWindowAround
 * places a window around a value. named() builds candidates with the first flag set and the other
 * two clear, the one combination the skip test shows being chosen. nothingMapped stands for four
 * empty slots. The last test switches to English with a guard, showing that the word lists of the
 * shown language decide both keyword matches and exclusions.
 */
#include <gtest/gtest.h>

#include "language/Translation.h"
#include "rack/MacroRules.h"

using namespace vemla;

namespace
{
    // Builds strings from UTF-8 bytes so the escaped multi-byte letters in these tests become
    // single characters.
    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

    juce::Array<MacroCandidate> named (std::initializer_list<const char*> names)
    {
        juce::Array<MacroCandidate> list;
        for (auto* n : names)
            list.add ({ utf8 (n), true, false, false });
        return list;
    }

    // -1 in a slot means no parameter is mapped to that macro, so all four slots here are empty.
    const std::array<int, 4> nothingMapped { -1, -1, -1, -1 };
}

// Names are passed in already lower-cased. Whole words and phrases are excluded ("out", "out
// gain", "route out 2"), while names that merely contain an excluded word ("outline", "utter") are
// not.
TEST (MacroRules, ExcludedNamesFollowTheWordList)
{
    struct Case { const char* lowerCaseName; bool excluded; };
    const Case cases[] = {
        { "output", true }, { "out", true }, { "ut", true }, { "outline", false },
        { "out gain", true }, { "dry/wet mix", true }, { "master volume", true },
        { "volym", true }, { "niv\xc3\xa5", true }, { "bypass", true }, { "midi cc", true },
        { "program", true }, { "seed", true }, { "filter cutoff", false }, { "utter", false },
        { "resonance", false }, { "route out 2", true }, { "tempo sync", true },
    };

    for (auto& c : cases)
        EXPECT_EQ (isExcludedParameterName (utf8 (c.lowerCaseName)), c.excluded) << c.lowerCaseName;
}

// Capitalised Swedish letters must fold to their lower-case forms as well as ASCII, so
// lower-casing cannot depend on the process locale.
TEST (MacroRules, LowerCasingFoldsSwedishLettersWhateverTheLocale)
{
    EXPECT_EQ (lowerCaseParameterName (utf8 ("SVANS L\xc3\x84NGD \xc3\x85\xc3\x96")), utf8 ("svans l\xc3\xa4ngd \xc3\xa5\xc3\xb6"));
    EXPECT_EQ (lowerCaseParameterName ("Filter Cutoff 2"), "filter cutoff 2");
}

// The result lists only the new choices, with -1 where a slot was already mapped or nothing
// matched. For example, with {0,-1,2,-1} mapped and four names, parameters 0 and 2 are not reused,
// giving {-1,1,-1,3}. With M1 already on 7, "Freq" falls to M2 and yields {-1,0,-1,-1}. With
// nothing mapped, M1 is tried first and takes it.
TEST (MacroRules, AutoMapTakesTheFirstKeywordThenTheLowestIndex)
{
    struct Case
    {
        std::initializer_list<const char*> names;
        std::array<int, 4> mapped;
        std::array<int, 4> expected;
        const char* why;
    };

    const Case cases[] = {
        { { "Filter", "Filter Cutoff" }, nothingMapped, { 1, -1, -1, -1 }, "cutoff is tried before filter" },
        { { "Dry/Wet Mix", "FX Send" }, nothingMapped, { -1, -1, -1, 1 }, "mix and wet never select" },
        { { "Freq" }, { 7, -1, -1, -1 }, { -1, 0, -1, -1 }, "q finds Freq when M1 is taken" },
        { { "Freq" }, nothingMapped, { 0, -1, -1, -1 }, "M1 takes Freq first" },
        { { "Cutoff", "Reso", "Decay", "Depth" }, { 0, -1, 2, -1 }, { -1, 1, -1, 3 }, "existing maps stay and keep their indices" },
        { { "Output", "Out", "Outline" }, nothingMapped, { -1, -1, -1, -1 }, "no keyword" },
        { { "Tone", "Tone 2" }, nothingMapped, { 0, -1, -1, -1 }, "a parameter is mapped once" },
        { { "Svans L\xc3\x84NGD" }, nothingMapped, { -1, -1, 0, -1 }, "Swedish keyword in capitals" },
        { { "Master Cutoff" }, nothingMapped, { -1, -1, -1, -1 }, "excluded word wins over keyword" },
    };

    for (auto& c : cases)
        EXPECT_EQ (chooseAutoMapParameters (named (c.names), c.mapped), c.expected) << c.why;
}

// Only "Cutoff D" has the first flag set and the other two clear, so it alone is eligible and
// lands in M1 as index 3.
TEST (MacroRules, AutoMapSkipsDiscreteMetaAndFixedParameters)
{
    juce::Array<MacroCandidate> list;
    list.add ({ "Cutoff A", false, false, false });
    list.add ({ "Cutoff B", true, true, false });
    list.add ({ "Cutoff C", true, false, true });
    list.add ({ "Cutoff D", true, false, false });

    EXPECT_EQ (chooseAutoMapParameters (list, nothingMapped), (std::array<int, 4> { 3, -1, -1, -1 }));
}

// The window is the value ±0.35 clamped to 0..1. For 0.9 that is 0.55 to min(1.25, 1) = 1.0, for
// 0.1 it is max(-0.25, 0) = 0 to 0.45, and 0.5 stays centred at 0.15..0.85.
TEST (MacroRules, TheWindowIsHeldInsideZeroToOne)
{
    struct Case { float value, low, high; };
    const Case cases[] = { { 0.9f, 0.55f, 1.0f }, { 0.1f, 0.0f, 0.45f }, { 0.5f, 0.15f, 0.85f } };

    for (auto& c : cases)
    {
        const auto map = macroWindowAround (4, c.value, c.value);
        EXPECT_EQ (map.parameterIndex, 4);
        EXPECT_NEAR (map.low, c.low, 1e-6f);
        EXPECT_NEAR (map.high, c.high, 1e-6f);
        EXPECT_FLOAT_EQ (map.lastSent, c.value);
    }
}

namespace
{
    /** Shows English for one test and puts the language flags back afterwards. */
    struct EnglishShown
    {
        // Both flags are saved before being overwritten, so the destructor restores whatever state
        // the test started with.
        EnglishShown() : wasChosen (languageChosenFlag), wasEnglish (englishLanguageFlag())
        {
            languageChosenFlag = true;
            englishLanguageFlag() = true;
        }

        ~EnglishShown()
        {
            languageChosenFlag = wasChosen;
            englishLanguageFlag() = wasEnglish;
        }

        bool wasChosen, wasEnglish;
    };
}

// Before the guard, the Swedish name matches the keyword of the third macro (index 2) and the
// Swedish word is excluded. Once English is shown, that name no longer matches, "Length" does, and
// only "level" excludes.
TEST (MacroRules, WordsAreComparedInTheLanguageShown)
{
    EXPECT_EQ (chooseAutoMapParameters (named ({ "Svans L\xc3\xa4ngd" }), nothingMapped)[2], 0);
    EXPECT_TRUE (isExcludedParameterName (utf8 ("niv\xc3\xa5 1")));

    EnglishShown english;
    EXPECT_EQ (chooseAutoMapParameters (named ({ "Svans L\xc3\xa4ngd" }), nothingMapped)[2], -1);
    EXPECT_EQ (chooseAutoMapParameters (named ({ "Length" }), nothingMapped)[2], 0);
    EXPECT_FALSE (isExcludedParameterName (utf8 ("niv\xc3\xa5 1")));
    EXPECT_TRUE (isExcludedParameterName ("level 1"));
}
