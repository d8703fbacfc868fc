#pragma once

#include <juce_events/juce_events.h>

// The shared code is built without modal loops, so a test drives the queue itself.
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace vemla::test
{
    /** Runs the message loop of the test thread for a while: posted calls, timers, repaints. */
    inline void runMessageLoopFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }
}
