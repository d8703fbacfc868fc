/*
 * Turns step strings into loops and offers small helpers over loops: counting the characters that
 * are steps, counting hits, and holding a step count in range. Parsing goes through
 * stepTextLength, so text beyond 32 characters is ignored.
 */
#include "conductor/StepString.h"

#include <algorithm>

namespace vemla
{

int stepTextLength (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    int n = 0;

    // Stops at 32 even when no terminator comes.
    while (n < maxSteps && text[n] != '\0')
        ++n;

    return n;
}

TrackPattern parseStepString (const char* text) noexcept
{
    TrackPattern pattern;

    const int length = stepTextLength (text);
    const int n = std::max (length, 1);
    // Null or empty text gives 3 rests; "x." gives a 3-step loop whose third step rests.
    pattern.stepCount = std::max (3, n);

    for (int i = 0; i < length; ++i)
    {
        const char c = text[i];

        if (c == '.')
            continue;

        StepRecord& step = pattern.steps[i];
        step = StepRecord {};
        step.hit = 1;

        switch (c)
        {
            case 'O': step.open = 1; step.velocity = 96; break;
            case 'X': step.velocity = 124; break;
            case 'g': step.velocity = 66; break;
            case 'l': step.offset = 0.15f; break;
            case '3': step.semitone = 3; break;
            case '5': step.semitone = 7; break;
            case '7': step.semitone = 10; break;
            case 'o': step.semitone = 12; break;
            case 'b': step.semitone = -2; break;
            default: break;
        }
    }

    return pattern;
}

int countHits (const TrackPattern& pattern) noexcept
{
    // A negative or oversized stepCount is held to 0..32 before indexing.
    const int count = std::clamp (pattern.stepCount, 0, maxSteps);
    int hits = 0;

    for (int i = 0; i < count; ++i)
        hits += pattern.steps[i].hit != 0 ? 1 : 0;

    return hits;
}

TrackPattern withSafeStepCount (const TrackPattern& pattern) noexcept
{
    TrackPattern safe = pattern;
    safe.stepCount = std::clamp (pattern.stepCount, 3, maxSteps);
    return safe;
}

} // namespace vemla
