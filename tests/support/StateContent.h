#pragma once

#include "processor/PluginState.h"

namespace testing_support
{
/** What a read state holds, as the content to write again: the round trip of the state tests
    and of the state fuzzer. */
inline vemla::PluginStateContent contentOf (const vemla::RestoredPluginState& restored)
{
    vemla::PluginStateContent content;
    content.parameters = restored.parameters;
    content.rack = restored.rack;

    for (int t = 0; t < vemla::trackCount; ++t)
        content.trackSounds[t] = restored.trackSounds[t].value_or (juce::String());

    content.learnedStyle = restored.learnedStyle;
    content.pins = restored.pins.value_or (std::vector<vemla::PinnedBar> {});
    return content;
}
} // namespace testing_support
