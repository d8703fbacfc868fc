#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace vemla
{
    /** Whether the calling thread is the message thread (or no message manager exists,
        so nothing else could be). */
    inline bool isOnMessageThread()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm == nullptr || mm->isThisTheMessageThread();
    }

    /** Marks the calling thread in a slot's thread field for the lifetime of the object:
        parameter changes a plug-in reports on a marked thread are the rack's own writes
        (map sends, dice, undo, preparing) and never complete a pending learn. */
    class ScopedThreadMark
    {
    public:
        explicit ScopedThreadMark (std::atomic<juce::Thread::ThreadID>& field)
            : mark (field), previous (field.exchange (juce::Thread::getCurrentThreadId()))
        {
        }

        ~ScopedThreadMark() { mark.store (previous); }

    private:
        std::atomic<juce::Thread::ThreadID>& mark;
        juce::Thread::ThreadID previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedThreadMark)
    };
}
