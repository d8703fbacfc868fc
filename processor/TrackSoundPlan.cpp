/*
 * Implements a sequence lock. publish makes the counter odd, stores every track's fields, then
 * makes it even again. tryRead copies the fields only when the counter is even and unchanged
 * across the copy. current retries until a read succeeds, and takeIfNew returns at once while the
 * counter still equals the caller's serial.
 */
#include "processor/TrackSoundPlan.h"

#include <thread>

namespace vemla
{

void TrackSoundPlan::publish (const Choices& choices) noexcept
{
    // The spin lock stops two publishers from interleaving their odd and even steps.
    const juce::SpinLock::ScopedLockType hold (writers);
    constexpr auto relaxed = std::memory_order_relaxed;

    const auto start = sequence.load (relaxed);
    sequence.store (start + 1, relaxed);
    // Orders the odd count before the field stores, so a reader whose copy caught a new field
    // finds the count changed on its second load.
    std::atomic_thread_fence (std::memory_order_release);

    for (int t = 0; t < tracks; ++t)
    {
        modes[t].store (choices[t].mode, relaxed);
        samples[t].store (choices[t].sample, relaxed);
        kitAlternates[t].store (choices[t].kitAlternate, relaxed);
    }

    sequence.store (start + 2, std::memory_order_release);
}

bool TrackSoundPlan::tryRead (Choices& into, std::uint32_t& sequenceRead) const noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;

    const auto before = sequence.load (std::memory_order_acquire);
    if ((before & 1u) != 0)
        return false;

    Choices copy;
    for (int t = 0; t < tracks; ++t)
    {
        copy[t].mode = modes[t].load (relaxed);
        copy[t].sample = samples[t].load (relaxed);
        copy[t].kitAlternate = kitAlternates[t].load (relaxed);
    }

    // Keeps the field loads ahead of the second count load. A changed count discards the copy and
    // leaves into untouched.
    std::atomic_thread_fence (std::memory_order_acquire);
    if (sequence.load (relaxed) != before)
        return false;

    for (int t = 0; t < tracks; ++t)
        into[t] = copy[t];
    sequenceRead = before;
    return true;
}

void TrackSoundPlan::current (Choices& into) const noexcept
{
    std::uint32_t ignored = 0;
    while (! tryRead (into, ignored))
        std::this_thread::yield();
}

bool TrackSoundPlan::takeIfNew (Choices& into, std::uint32_t& serial) const noexcept
{
    // An unchanged counter means nothing was published since the serial was taken.
    if (sequence.load (std::memory_order_acquire) == serial)
        return false;

    std::uint32_t read = 0;
    if (! tryRead (into, read))
        return false;

    serial = read;
    return true;
}

} // namespace vemla
