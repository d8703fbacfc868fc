/*
 * Tests for parseStepString, which turns a text loop into a track pattern. They cover the step
 * each character makes, clamping the length to 3–32 steps, and reading a buffer with no terminator
 * in reach. countHits and stepTextLength are also checked.
 */
#include "conductor/StepString.h"

#include <gtest/gtest.h>

#include <string>

using namespace vemla;

namespace
{
    // The open flag, velocity, timing offset and semitone expected of one parsed hit.
    struct Expected
    {
        int step;
        int open;
        int velocity;
        float offset;
        int semitone;
    };
}

TEST (StepString, EachCharacterMakesItsKindOfStep)
{
    struct Case { char c; Expected e; };
    // 'X' accents to 124, 'g' softens to 66, and 'O' is an open hit at 96. 'l' shifts the hit by
    // 0.15. Digits 3, 5 and 7 give 3, 7 and 10 semitones, 'o' gives 12 and 'b' gives −2. Unknown
    // characters such as 'q' and '#' still make a plain hit at velocity 100.
    const Case cases[] = {
        { 'x', { 0, 0, 100, 0.0f, 0 } },
        { 'X', { 0, 0, 124, 0.0f, 0 } },
        { 'g', { 0, 0, 66, 0.0f, 0 } },
        { 'O', { 0, 1, 96, 0.0f, 0 } },
        { 'l', { 0, 0, 100, 0.15f, 0 } },
        { '3', { 0, 0, 100, 0.0f, 3 } },
        { '5', { 0, 0, 100, 0.0f, 7 } },
        { '7', { 0, 0, 100, 0.0f, 10 } },
        { 'o', { 0, 0, 100, 0.0f, 12 } },
        { 'b', { 0, 0, 100, 0.0f, -2 } },
        { 'q', { 0, 0, 100, 0.0f, 0 } },
        { '#', { 0, 0, 100, 0.0f, 0 } },
    };

    for (const auto& c : cases)
    {
        // Each character sits at index 2 of a 4-step loop, with rests around it.
        const char text[] = { '.', '.', c.c, '.', '\0' };
        const auto p = parseStepString (text);
        SCOPED_TRACE (std::string (1, c.c));
        ASSERT_EQ (p.stepCount, 4);
        ASSERT_EQ (countHits (p), 1);
        const auto& st = p.steps[2];
        EXPECT_EQ (st.hit, 1);
        EXPECT_EQ (st.open, c.e.open);
        EXPECT_EQ (st.velocity, c.e.velocity);
        EXPECT_FLOAT_EQ (st.offset, c.e.offset);
        EXPECT_EQ (st.semitone, c.e.semitone);
        EXPECT_FLOAT_EQ (st.probability, 1.0f);
    }
}

TEST (StepString, LengthsAreHeldToThreeToThirtyTwo)
{
    struct Case { const char* text; int stepCount; int hits; };
    // A null, empty or one-character text is padded to 3 steps, and a 40-character text is cut to
    // 32 steps.
    const Case cases[] = {
        { nullptr, 3, 0 },
        { "", 3, 0 },
        { ".", 3, 0 },
        { "x", 3, 1 },
        { "xx.", 3, 2 },
        { "x.3x..5.7", 9, 5 },
        { "X...x...x...x...", 16, 4 },
        { "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 32, 32 },
    };

    for (const auto& c : cases)
    {
        const auto p = parseStepString (c.text);
        EXPECT_EQ (p.stepCount, c.stepCount) << (c.text ? c.text : "null");
        EXPECT_EQ (countHits (p), c.hits) << (c.text ? c.text : "null");
    }
}

TEST (StepString, AnAccentedFirstBeatAndAMelodicLoop)
{
    const auto kick = parseStepString ("X...x...x...x...");
    EXPECT_EQ (kick.steps[0].velocity, 124);
    EXPECT_EQ (kick.steps[4].velocity, 100);

    const auto perc = parseStepString ("x.3x..5.7");
    const int semis[] = { 0, 3, 0, 7, 10 };
    int k = 0;

    for (int i = 0; i < perc.stepCount; ++i)
        if (perc.steps[i].hit)
            EXPECT_EQ (perc.steps[i].semitone, semis[k++]);
}

TEST (StepString, AnUnterminatedBufferIsReadNoFurtherThanThirtyTwoCharacters)
{
    // A buffer of exactly 33 bytes with no terminator in reach of the reader's limit.
    char buffer[33];

    for (auto& c : buffer)
        c = 'x';

    buffer[32] = 'g';
    const auto p = parseStepString (buffer);
    // stepCount 32 shows that the 33rd byte is never taken into the loop.
    EXPECT_EQ (p.stepCount, 32);
    EXPECT_EQ (countHits (p), 32);
    EXPECT_EQ (stepTextLength (buffer), 32);
}

TEST (StepString, CountHitsIgnoresStepsBeyondTheLoop)
{
    auto p = parseStepString ("x.x");
    // Step 10 lies past the 3-step loop, so countHits counts only the two hits among its first
    // stepCount steps.
    p.steps[10].hit = 1;
    EXPECT_EQ (countHits (p), 2);
}
