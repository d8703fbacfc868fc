/*
 * Turns a semicolon-separated pattern text into a TrackPattern. The first piece gives the step
 * count, and each later piece of six comma fields marks one step as a hit with its velocity, open
 * flag, probability, offset and semitone. Every number goes through an int-saturating reader and
 * then a clamp.
 */
#include "processor/PatternText.h"
#include "platform/OutsideData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vemla
{

namespace
{
// A leading whole number as juce::String::getIntValue reads it; numbers beyond the range of
// int saturate instead of wrapping.
int readWholeNumber (const juce::String& text)
{
    return (int) std::clamp<std::int64_t> (vemla::outsideData::readWholeNumber (text),
                                           std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}
} // namespace

vemla::TrackPattern parsePatternText (const juce::String& text)
{
    vemla::TrackPattern pattern;

    const auto pieces = juce::StringArray::fromTokens (text, ";", "");

    if (pieces.isEmpty())
        return pattern;

    pattern.stepCount = std::clamp (readWholeNumber (pieces[0]), 3, vemla::maxSteps);

    for (int p = 1; p < pieces.size(); ++p)
    {
        const auto fields = juce::StringArray::fromTokens (pieces[p], ",", "");

        if (fields.size() != 6)
            continue;

        // A repeated index overwrites the values of the earlier piece.
        const int index = readWholeNumber (fields[0]);

        if (index < 0 || index >= pattern.stepCount)
            continue;

        auto& step = pattern.steps[index];
        step.hit = 1;
        step.velocity = (std::uint8_t) std::clamp (readWholeNumber (fields[1]), 1, 127);
        step.open = readWholeNumber (fields[2]) != 0 ? 1 : 0;
        // Probability comes in percent and offset in thousandths. In a 16-step loop,
        // "4,90,1,150,250,-3" makes step 4 open, with velocity 90, probability 1.0, offset 0.25
        // and semitone -3.
        step.probability = std::clamp ((float) readWholeNumber (fields[3]) / 100.0f, 0.0f, 1.0f);
        step.offset = std::clamp ((float) readWholeNumber (fields[4]) / 1000.0f, 0.0f, 0.45f);
        step.semitone = (std::int8_t) std::clamp (readWholeNumber (fields[5]), -24, 24);
    }

    return pattern;
}

} // namespace vemla
