#include "conductor/PatternRecords.h"
#include "processor/MidiLoopReader.h"

#include <cstdint>
#include <cstdlib>

// Any bytes at all as a MIDI loop to learn from: the reader must neither crash nor misbehave,
// and every note it gives must lie within the loop and on one of the six tracks, as the
// analysis after it indexes its grids by both.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    constexpr int barsAllowed = 64;
    constexpr int notesAllowed = 20000;

    vemla::LoopFile loop;

    if (! vemla::readLoop (data, size, barsAllowed, notesAllowed, loop))
        return 0;

    if (loop.bars < 1 || loop.bars > barsAllowed || (int) loop.notes.size() > notesAllowed)
        std::abort();

    for (const auto& note : loop.notes)
        if (note.track < 0 || note.track >= vemla::trackCount || note.step < 0
            || note.step >= (std::int64_t) loop.bars * vemla::stepsPerBar)
            std::abort();

    return 0;
}
