#pragma once

#include "conductor/PatternRecords.h"
#include "processor/LearnedStyle.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace vemla
{

/** What the plug-in state holds, taken together at one moment: the writer's input.

    The state is one XML tree in the framework's binary container: the parameter state (root
    "VEMLA"), then "RACK" (the hosted plug-ins), "LJUD" (the six track sounds), "LARD" (the
    learned style, only while one is active) and "PINS" (the pinned bars).
*/
struct PluginStateContent
{
    juce::ValueTree parameters;                            ///< a copy of the parameter state
    juce::ValueTree rack;                                  ///< the rack tree; invalid writes an empty "RACK"
    juce::String trackSounds[vemla::trackCount];           ///< track sound sources KICK..STAB
    std::optional<LearnedStyle> learnedStyle;              ///< the active learned style, if any
    std::vector<vemla::PinnedBar> pins;                    ///< sorted by bar, at most 32
};

/** Everything good a state held, checked and ready to put in force.

    Only a state whose container reads and whose root is "VEMLA" is `accepted`; then each part
    stands on its own, so a damaged part never costs the others:
    - `parameters`: a "VEMLA" tree with one "PARAM" child (id, value) per stored parameter
      whose value is a finite number; a parameter the tree lacks keeps its current value.
    - `rack`: the "RACK" tree as stored, for the rack's own checks; invalid when absent.
    - `trackSounds`: a text per track when the stored one has a form of a track sound source
      and a bounded length; otherwise that track keeps its sound.
    - `learnedStyle`: the learned style, its texts cut to their buffers on UTF-8 boundaries,
      numbers finite and clamped, lists filled to their counts and the fields the state does
      not carry completed; none when the state has no "LARD" (no learned style was active).
    - `pins`: at most 32 pinned bars, sorted by bar without repeats, bars held to
      0..2^31-1; none when the state has no "PINS" (the pins stay as they are).
*/
struct RestoredPluginState
{
    bool accepted = false;
    juce::ValueTree parameters;
    juce::ValueTree rack;
    std::optional<juce::String> trackSounds[vemla::trackCount];
    std::optional<LearnedStyle> learnedStyle;
    std::optional<std::vector<vemla::PinnedBar>> pins;
};

/** The state tree of the content: the parameter tree with any earlier "RACK", "LARD", "PINS"
    and "LJUD" children removed, then "RACK", "LJUD", "LARD" (only with a learned style) and
    "PINS" appended, so each stands in it once however often it is written. */
juce::ValueTree buildPluginStateTree (const PluginStateContent& content);

/** Writes the content as the host stores it: the state tree as XML in the binary container. */
void writePluginState (const PluginStateContent& content, juce::MemoryBlock& destData);

/** Reads a state that came from outside; never throws, never trusts a byte of it. Pure:
    callable on any thread. */
RestoredPluginState readPluginState (const void* data, int sizeInBytes);

/** The limits the reader holds stored texts to. */
namespace PluginStateLimits
{
    constexpr int maxPins = 32;
    constexpr int maxTrackSoundCharacters = 256;
    constexpr int maxPatternTextCharacters = 2048;
    constexpr int maxParameterIdCharacters = 64;
}

} // namespace vemla
