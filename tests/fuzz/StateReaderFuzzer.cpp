#include "processor/PluginState.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

using namespace vemla;

namespace
{
PluginStateContent contentOf (const RestoredPluginState& restored)
{
    PluginStateContent content;
    content.parameters = restored.parameters;
    content.rack = restored.rack;

    for (int t = 0; t < vemla::trackCount; ++t)
        content.trackSounds[t] = restored.trackSounds[t].value_or (juce::String());

    content.learnedStyle = restored.learnedStyle;
    content.pins = restored.pins.value_or (std::vector<vemla::PinnedBar> {});
    return content;
}
} // namespace

// Any bytes at all: the reader must neither crash nor misbehave, and whatever it accepts must
// write a state that reads back to itself (written once more, the same bytes).
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto restored = readPluginState (data, (int) std::min (size, (size_t) INT_MAX));

    if (! restored.accepted)
        return 0;

    juce::MemoryBlock first, second;
    writePluginState (contentOf (restored), first);

    const auto again = readPluginState (first.getData(), (int) first.getSize());

    if (! again.accepted)
        std::abort();

    writePluginState (contentOf (again), second);

    if (first != second)
        std::abort();

    return 0;
}
