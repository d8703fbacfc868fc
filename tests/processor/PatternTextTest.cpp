/*
 * Tests the compact text form of a track pattern, written by patternText and read by
 * parsePatternText, and the LearnedStyle record that keeps such texts in its own buffers. A text
 * is a step count followed by one semicolon-separated entry per hit: step, velocity, open flag,
 * probability in percent, offset in thousandths and signed semitone. Writer tests pin exact
 * strings, a parameterised table drives the reader through clamps and malformed entries, and a
 * round trip through parseStepString ties the two together. The LearnedStyle tests check that the
 * style's pointers stay on the record's own buffers through copies, assignment and copyFrom, and
 * that derived fields follow from the saved texts.
 */
#include "conductor/StepString.h"
#include "processor/LearnedStyle.h"
#include "processor/PatternText.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vemla;

namespace
{
// Only hit is set; every other field keeps the TrackPattern default, which the writer emits as
// 100,0,100,0,0. Indices past stepCount are still stored, which
// HitsBeyondTheStepCountAreNotWritten relies on.
vemla::TrackPattern patternWithHits (int stepCount, std::initializer_list<int> hitSteps)
{
    vemla::TrackPattern pattern;
    pattern.stepCount = stepCount;

    for (int i : hitSteps)
        pattern.steps[i].hit = 1;

    return pattern;
}

// Float fields are compared exactly, so a round trip has to reproduce the very same float values.
bool sameStep (const vemla::StepRecord& a, const vemla::StepRecord& b)
{
    return a.hit == b.hit && a.open == b.open && a.velocity == b.velocity
        && a.probability == b.probability && a.offset == b.offset && a.semitone == b.semitone;
}
} // namespace

//==============================================================================
TEST (PatternText, FourPlainKicksWriteTheirStepsInOrder)
{
    // A default hit writes as "step,100,0,100,0,0": velocity 100, closed, probability 100 %,
    // offset 0 and semitone 0.
    EXPECT_EQ (patternText (patternWithHits (16, { 0, 4, 8, 12 })),
               "16;0,100,0,100,0,0;4,100,0,100,0,0;8,100,0,100,0,0;12,100,0,100,0,0");
}

TEST (PatternText, AnAccentAndAPlainHitWriteVelocityAndStep)
{
    // In step-string notation, upper-case X comes out as velocity 124 and lower-case x as 100,
    // while dots give no entry.
    EXPECT_EQ (patternText (vemla::parseStepString ("X...x...........")),
               "16;0,124,0,100,0,0;4,100,0,100,0,0");
}

TEST (PatternText, ProbabilityOffsetAndSemitoneWriteInPercentThousandthsAndSigned)
{
    auto pattern = patternWithHits (16, { 2 });
    pattern.steps[2].probability = 0.5f;
    pattern.steps[2].offset = 0.15f;
    pattern.steps[2].semitone = -2;
    pattern.steps[2].open = 1;

    // Worked example: probability 0.5 gives 50, offset 0.15 gives 150 thousandths, semitone -2
    // keeps its sign, and open writes 1.
    EXPECT_EQ (patternText (pattern), "16;2,100,1,50,150,-2");
}

TEST (PatternText, RoundsHalvesToEven)
{
    auto pattern = patternWithHits (8, { 1 });
    pattern.steps[1].probability = 0.125f; // 12.5 % -> 12
    pattern.steps[1].offset = 0.0625f;     // 62.5 thousandths -> 62

    // Both inputs are exact in binary floating point, so the halves are true halves and not
    // rounding noise.
    EXPECT_EQ (patternText (pattern), "8;1,100,0,12,62,0");
}

TEST (PatternText, APatternWithoutHitsIsItsStepCount)
{
    // With no hits, nothing follows the count, not even a separator.
    EXPECT_EQ (patternText (patternWithHits (7, {})), "7");
}

TEST (PatternText, HitsBeyondTheStepCountAreNotWritten)
{
    // Step 5 lies outside a four-step pattern and is left out; the count is not widened to reach
    // it.
    EXPECT_EQ (patternText (patternWithHits (4, { 1, 5 })), "4;1,100,0,100,0,0");
}

//==============================================================================
struct ReaderCase
{
    const char* text;
    int stepCount;
    // Defaults describe a plain hit, so each table row lists only the fields that differ from it.
    int hitStep;       // -1: no hit at all
    int velocity = 100;
    bool open = false;
    float probability = 1.0f;
    float offset = 0.0f;
    int semitone = 0;
};

class PatternTextReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P (PatternTextReader, ReadsTheCaseAsExpected)
{
    const auto& c = GetParam();
    const auto pattern = parsePatternText (juce::String::fromUTF8 (c.text));

    EXPECT_EQ (pattern.stepCount, c.stepCount);
    int hits = 0;

    // The sum runs over all slots, so a stray hit stored past stepCount would also be counted.
    for (const auto& step : pattern.steps)
        hits += step.hit;

    if (c.hitStep < 0)
    {
        EXPECT_EQ (hits, 0);
        return;
    }

    ASSERT_EQ (hits, 1);
    const auto& step = pattern.steps[c.hitStep];
    EXPECT_EQ (step.hit, 1);
    EXPECT_EQ (step.velocity, c.velocity);
    EXPECT_EQ (step.open != 0, c.open);
    EXPECT_FLOAT_EQ (step.probability, c.probability);
    EXPECT_FLOAT_EQ (step.offset, c.offset);
    EXPECT_EQ (step.semitone, c.semitone);
}

// Worked rows. An empty text gives 16 steps. Counts are held to 3..32, and unreadable counts give
// 3. Velocity is held to 1..127, probability to 0..100 %, offset to 0..450 thousandths and
// semitone to ±24. Entries whose step lies outside the count, or that do not have exactly six
// fields, are skipped. When a step appears twice, the later entry wins. Huge numbers clamp instead
// of wrapping, empty entries are ignored, and spaces around numbers are allowed.
INSTANTIATE_TEST_SUITE_P (Table, PatternTextReader, ::testing::Values (
    ReaderCase { "",                        16, -1 },
    ReaderCase { "7",                        7, -1 },
    ReaderCase { "2",                        3, -1 },
    ReaderCase { "40",                      32, -1 },
    ReaderCase { "-5",                       3, -1 },
    ReaderCase { "garbage",                  3, -1 },
    ReaderCase { "16;3,200,1,150,-20,30",   16, 3, 127, true, 1.0f, 0.0f, 24 },
    ReaderCase { "16;20,100,0,100,0,0",     16, -1 },
    ReaderCase { "16;-1,100,0,100,0,0",     16, -1 },
    ReaderCase { "16;4,100,0,100",          16, -1 },
    ReaderCase { "16;4,100,0,100,0,0,0",    16, -1 },
    ReaderCase { "16;5,100,0,100,900,0",    16, 5, 100, false, 1.0f, 0.45f, 0 },
    ReaderCase { "16;5,0,0,-10,150,-99",    16, 5, 1, false, 0.0f, 0.15f, -24 },
    ReaderCase { "16;8,124,0,100,150,0",    16, 8, 124, false, 1.0f, 0.15f, 0 },
    ReaderCase { "16;2,60,0,50,0,0;2,90,1,25,10,7", 16, 2, 90, true, 0.25f, 0.01f, 7 },
    ReaderCase { "16;1,99999999999,0,100,0,0", 16, 1, 127, false, 1.0f, 0.0f, 0 },
    ReaderCase { "16;1,-99999999999,0,100,0,0", 16, 1, 1, false, 1.0f, 0.0f, 0 },
    ReaderCase { "16;;1,100,0,100,0,0;",    16, 1, 100, false, 1.0f, 0.0f, 0 },
    ReaderCase { " 5 ; 4 , 70 , 0 , 100 , 0 , 3", 5, 4, 70, false, 1.0f, 0.0f, 3 }
));

TEST (PatternTextReader, TheDocumentedExampleGivesTwoHitsTheSecondAccentedAndLate)
{
    const auto pattern = parsePatternText ("16;0,100,0,100,0,0;8,124,0,100,150,0");

    EXPECT_EQ (pattern.stepCount, 16);
    // countHits agrees with the two entries, so no extra hit appears from the parse.
    EXPECT_EQ (vemla::countHits (pattern), 2);
    EXPECT_EQ (pattern.steps[0].velocity, 100);
    EXPECT_EQ (pattern.steps[8].velocity, 124);
    EXPECT_FLOAT_EQ (pattern.steps[8].offset, 0.15f);
}

TEST (PatternTextReader, WrittenTextsReadBackToTheSamePattern)
{
    // The strings vary in length (9, 17 and 3 steps) and use marks beyond x and X; whatever
    // parseStepString makes of them must come back unchanged from the text.
    const char* stepStrings[] { "X...x...x...x...", "..g...g...g...g.", "xxxlxxxOxxxlxxxO",
                                "x.3x..5.7", ".xo..xox.ox..xo.", "x..x..x..x..x..x.", "xx." };

    for (const char* text : stepStrings)
    {
        auto pattern = vemla::parseStepString (text);

        // Only the first hit gets the probability, so the check covers one non-default value next
        // to default ones.
        for (auto& step : pattern.steps)
            if (step.hit != 0)
            {
                step.probability = 0.37f; // only hits carry a probability into the text
                break;
            }

        const auto back = parsePatternText (patternText (pattern));

        ASSERT_EQ (back.stepCount, pattern.stepCount) << text;

        // All maxSteps slots are compared, including rests, so the reader must leave unused slots
        // at their defaults.
        for (int i = 0; i < vemla::maxSteps; ++i)
            EXPECT_TRUE (sameStep (back.steps[i], pattern.steps[i])) << text << " step " << i;
    }
}

//==============================================================================
TEST (LearnedStyle, StartsNamedLardWithItsPointersOnItsOwnBuffers)
{
    LearnedStyle learned;

    EXPECT_EQ (learned.getName(), juce::String::fromUTF8 ("L\xc3\x84RD"));
    // EXPECT_EQ on const char* compares addresses, so these lines prove that the pointers aim at
    // the record's own buffers, not only that the texts are equal.
    EXPECT_EQ (learned.style.name, learned.nameText);
    EXPECT_EQ (learned.style.description, learned.originText);
    EXPECT_STREQ (learned.style.description, "");

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        EXPECT_EQ (learned.style.patterns[t], learned.patternTexts[t]);
        EXPECT_EQ (learned.style.masks[t], learned.maskTexts[t]);
    }

    EXPECT_EQ (learned.style.tempo, 0);
    // A fresh record has tempo 0 and zero track weights until something is loaded into it.
    EXPECT_EQ (learned.style.trackWeights[3], 0.0f);
}

TEST (LearnedStyle, ACopyReadsItsOwnTextsNotTheOriginals)
{
    // The original is heap-allocated so that reset really frees it before the copies are read.
    auto original = std::make_unique<LearnedStyle>();
    original->setPatternText (0, "x...x...x...x...");
    original->setName ("MITT");

    // Copy construction and copy assignment both have to re-aim the style's pointers at the new
    // object's buffers; a member-wise copy of raw pointers would keep the original's addresses.
    LearnedStyle copy (*original);
    LearnedStyle assigned;
    assigned = *original;
    original.reset(); // a copy that still pointed into the original would now read freed memory

    for (auto* style : { &copy, &assigned })
    {
        EXPECT_EQ (style->style.patterns[0], style->patternTexts[0]);
        EXPECT_STREQ (style->style.patterns[0], "x...x...x...x...");
        EXPECT_EQ (style->style.name, style->nameText);
        EXPECT_STREQ (style->style.name, "MITT");
    }
}

TEST (LearnedStyle, TextsAreCutOnCharacterBoundaries)
{
    LearnedStyle learned;
    // 20 two-byte letters are 40 bytes: one more than the name buffer holds before its terminator.
    learned.setName (juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\x84"), 20));

    // The name buffer holds 39 bytes. A 20th two-byte letter would end at byte 40, so the cut
    // falls before it: 38 bytes, 19 letters, and no half letter.
    EXPECT_EQ (std::strlen (learned.nameText), 38u);
    EXPECT_EQ (learned.getName().length(), 19);

    learned.setPatternText (2, juce::String::repeatedString ("x", 40));
    // Forty x's are cut to 33 bytes, and parseStepString still reads a 32-step pattern from what
    // is left.
    EXPECT_EQ (std::strlen (learned.patternTexts[2]), 33u);
    EXPECT_EQ (vemla::parseStepString (learned.style.patterns[2]).stepCount, 32);
}

TEST (LearnedStyle, UnsavedFieldsFollowFromTheSavedOnes)
{
    LearnedStyle a;
    a.setPatternText (vemla::Track::hat, "..x...x...x...x.");
    a.setPatternText (vemla::Track::click, "x..x..x..x..");
    a.setPatternText (vemla::Track::perc, "x.x..");
    // Precondition: the pattern texts must be set before completeUnsavedFields, because the
    // derived fields are computed from them.
    a.completeUnsavedFields();

    // Worked: the 16-step hat row reads {16, 0}, the 12-step click row reads {12, 16}, and the
    // 5-step perc row reads {5, 16}.
    EXPECT_EQ (a.style.loopLengths[0][0], 16);
    EXPECT_EQ (a.style.loopLengths[0][1], 0);
    EXPECT_EQ (a.style.loopLengths[1][0], 12);
    EXPECT_EQ (a.style.loopLengths[1][1], 16);
    EXPECT_EQ (a.style.loopLengths[2][0], 5);
    EXPECT_EQ (a.style.loopLengths[2][1], 16);

    for (int n : a.style.neighbours)
        EXPECT_TRUE (n >= 0 && n < vemla::styleRowCount);

    // Restoring the same texts into a fresh record gives the same derived fields.
    LearnedStyle b;
    b.setPatternText (vemla::Track::hat, a.patternTexts[vemla::Track::hat]);
    b.setPatternText (vemla::Track::click, a.patternTexts[vemla::Track::click]);
    b.setPatternText (vemla::Track::perc, a.patternTexts[vemla::Track::perc]);
    b.completeUnsavedFields();

    // memcmp over whole arrays: the derived fields must depend only on the texts, not on leftovers
    // in the record.
    EXPECT_EQ (std::memcmp (a.style.loopLengths, b.style.loopLengths, sizeof (a.style.loopLengths)), 0);
    EXPECT_EQ (std::memcmp (a.style.kindWeights, b.style.kindWeights, sizeof (a.style.kindWeights)), 0);
    EXPECT_EQ (a.style.drive, b.style.drive);
    EXPECT_EQ (a.style.muteChance, b.style.muteChance);
}

TEST (LearnedStyle, TakesOverAStyleRecordWithCopiesOfItsTexts)
{
    LearnedStyle learned;
    // copyFrom copies the texts into the record's buffers. Swing and neighbours come over by
    // value: row 6 gives swing 0.5 and first neighbour 5.
    learned.copyFrom (vemla::styleTable[6]);

    EXPECT_STREQ (learned.style.name, vemla::styleTable[6].name);
    EXPECT_EQ (learned.style.name, learned.nameText);
    EXPECT_STREQ (learned.style.patterns[3], "x.3x..5.7");
    EXPECT_EQ (learned.style.patterns[3], learned.patternTexts[3]);
    EXPECT_EQ (learned.style.swing, 0.5f);
    EXPECT_EQ (learned.style.neighbours[0], 5);

    // Taking over its own style changes nothing.
    learned.copyFrom (learned.style);
    EXPECT_STREQ (learned.style.patterns[3], "x.3x..5.7");
    EXPECT_EQ (learned.style.masks[3], learned.maskTexts[3]);
}
