#pragma once

#include "processor/TrackSoundSource.h"
#include "voices/SampleData.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace vemla
{

/** What a track plays, as the track sound sources choose it: its voice and, for a sample
    track, a sample of its own or the kit's. The kit itself is the audio thread's to choose. */
struct TrackSoundChoice
{
    int mode = TrackSoundSource::sample;          ///< builtInVoice, sample or acid
    const vemla::SampleData* sample = nullptr;    ///< a chosen sample; null plays the kit's
    bool kitAlternate = false;                    ///< PERC: the kit's second sound as alternate
};

/** Hands the six tracks' choices to the audio thread, which puts them in force at the
    start of its next piece.

    A sequence lock: writers (any thread but the audio thread, one at a time) publish all
    six choices together; the audio thread takes a complete set without waiting, or keeps
    the set it has while a write is under way and takes the new one at the next piece.
*/
class TrackSoundPlan
{
public:
    static constexpr int tracks = 6;
    using Choices = TrackSoundChoice[tracks];

    /** Publishes a whole set. Not for the audio thread. */
    void publish (const Choices& choices) noexcept;

    /** The set published last. Not for the audio thread (waits out a write under way). */
    void current (Choices& into) const noexcept;

    /** Audio thread: copies the set published since `serial`, if any, and moves `serial`
        on. False, leaving both alone, when nothing new is complete. */
    bool takeIfNew (Choices& into, std::uint32_t& serial) const noexcept;

private:
    bool tryRead (Choices& into, std::uint32_t& sequenceRead) const noexcept;

    std::atomic<std::uint32_t> sequence { 0 };   // odd while a writer is at work
    std::atomic<int> modes[tracks] {};
    std::atomic<const vemla::SampleData*> samples[tracks] {};
    std::atomic<bool> kitAlternates[tracks] {};
    juce::SpinLock writers;
};

} // namespace vemla
