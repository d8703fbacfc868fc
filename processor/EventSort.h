#pragma once

#include "processor/ProcessorRecords.h"

namespace vemla
{

/** Sorts note events by sample offset in place, keeping equal offsets in their order.

    An insertion sort: lists are at most 256 events and nearly sorted, and unlike
    std::stable_sort it never allocates, so it is safe on the audio thread.
*/
inline void sortEventsByOffset (NoteEvent* events, int count) noexcept
{
    for (int i = 1; i < count; ++i)
    {
        const NoteEvent moving = events[i];
        int j = i - 1;

        while (j >= 0 && events[j].sampleOffset > moving.sampleOffset)
        {
            events[j + 1] = events[j];
            --j;
        }

        events[j + 1] = moving;
    }
}

} // namespace vemla
