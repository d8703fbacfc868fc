#include "processor/PluginState.h"
#include "tests/support/StateContent.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

using namespace vemla;

using testing_support::contentOf;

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
