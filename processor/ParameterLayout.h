#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vemla
{

/** The instrument's 107 host parameters: 25 global ones, eight for each modulation lane and
    three for each track, added flat in the order hosts see them. */
juce::AudioProcessorValueTreeState::ParameterLayout createVemlaParameterLayout();

/** Value text of proportions: the value × 100, rounded (halves to even), then "%". */
juce::String percentText (float value, int maximumLength = 0);

/** Value text of the tempo: one decimal, then " BPM". */
juce::String bpmText (float value, int maximumLength = 0);

/** Process-wide choice lists, built once when the module loads and shared read-only by every
    instance. */
extern const juce::StringArray phraseLengthChoices;  // bars per phrase
extern const juce::StringArray songLengthChoices;    // bars per song
extern const juce::StringArray noteNameChoices;      // root note names C..B

/** Host parameter counts. */
constexpr int globalParameterCount = 25;
constexpr int laneParameterCount = 8;
constexpr int trackParameterCount = 3;
constexpr int totalParameterCount = globalParameterCount + 8 * laneParameterCount + 6 * trackParameterCount;

} // namespace vemla
