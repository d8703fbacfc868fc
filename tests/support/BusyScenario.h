#pragma once

#include "support/ProcessorHarness.h"

namespace testing_support
{
/** The busiest settings the instrument has: every lane on, stutter on all tracks at the caps,
    echo on every track, crush, skew and full chaos. The real-time test and the processor
    benchmark both play it. */
inline void makeBusy (ProcessorHarness& h)
{
    const int targets[] = { 6, 6, 6, 2, 1, 3, 5, 11 };
    for (int lane = 1; lane <= 8; ++lane)
    {
        const juce::String b = "b" + juce::String (lane);
        h.set (b + "mal", (float) targets[lane - 1]);
        h.set (b + "spar", 6.0f);
        h.set (b + "steg", 4.0f);
        h.set (b + "slag", 4.0f);
        h.set (b + "takt", 0.0f);
        h.set (b + "djup", 1.0f);
    }
    for (int t = 0; t < 6; ++t)
        h.set ("eko" + juce::String (t), 0.5f);
    h.set ("kross", 0.5f);
    h.set ("skev", 0.5f);
    h.set ("kaos", 1.0f);
}
} // namespace testing_support
