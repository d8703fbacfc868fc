#pragma once

#include "conductor/NoteEvent.h"

namespace testing_support
{
/** A note event for the voice bank, written the way the tests and benchmarks read it. */
inline vemla::NoteEvent note (int offset, int track, int number, float velocity = 0.9f, int length = 2000, bool flag = false)
{
    vemla::NoteEvent e;
    e.sampleOffset = offset;
    e.track = track;
    e.note = number;
    e.velocity = velocity;
    e.flag = flag ? 1 : 0;
    e.lengthSamples = length;
    return e;
}
} // namespace testing_support
