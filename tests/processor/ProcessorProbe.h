/*
 * Gives the tests static accessors to VemlaProcessor's private audio-thread members, returning
 * references or pointers into the live processor rather than copies. Writing through a returned
 * atomic reference, such as setting clearPinsRequest to true, acts as the processor's own request
 * flag, which the next block serves. The const accessors only read what the last block left
 * behind.
 */
#pragma once

#include "processor/VemlaProcessor.h"

namespace vemla
{
/** The tests' view into the processor's audio-thread bookkeeping (the processor's test seam):
    what a block left behind, which the narrow interface rightly does not show. */
struct ProcessorProbe
{
    // Takes the processor's own constant, so the tests and the processor share the same limit.
    static constexpr int maxPendingStutter = VemlaProcessor::maxPendingStutter;

    static const Conductor& conductor (const VemlaProcessor& p) noexcept { return p.conductor; }
    static const BarPattern& shownBar (const VemlaProcessor& p) noexcept { return p.shownBar; }
    static DisplayState& display (VemlaProcessor& p) noexcept { return p.displayState; }
    static VoiceBank& bank (VemlaProcessor& p) noexcept { return p.bank; }
    static LaneModulator& lanes (VemlaProcessor& p) noexcept { return p.lanes; }

    static double sampleRate (const VemlaProcessor& p) noexcept { return p.sampleRate; }
    static double lastTempo (const VemlaProcessor& p) noexcept { return p.lastTempo; }
    static double standalonePosition (const VemlaProcessor& p) noexcept { return p.standalonePosition; }
    static std::atomic<int>& midiRootOverride (VemlaProcessor& p) noexcept { return p.midiRootOverride; }

    static LearnedStyle* learnedStyles (VemlaProcessor& p) noexcept { return p.learnedStyles; }
    static std::atomic<int>& activeLearnedStyle (VemlaProcessor& p) noexcept { return p.activeLearnedStyle; }
    static std::atomic<int>& learnedStyleSerial (VemlaProcessor& p) noexcept { return p.learnedStyleSerial; }

    // Points at the processor's pin array. The tests read only the first pinCount() entries.
    static const PinnedBar* pinnedBars (const VemlaProcessor& p) noexcept { return p.pinnedBars; }
    static std::atomic<int>& pinChangeCounter (VemlaProcessor& p) noexcept { return p.pinChangeCounter; }
    static std::atomic<bool>& pinBarRequest (VemlaProcessor& p) noexcept { return p.pinBarRequest; }
    static std::atomic<bool>& unpinRequest (VemlaProcessor& p) noexcept { return p.unpinRequest; }
    static std::atomic<bool>& clearPinsRequest (VemlaProcessor& p) noexcept { return p.clearPinsRequest; }

    static NoteEvent* events (VemlaProcessor& p) noexcept { return p.events; }
    // Forwards to the private lane step, so a test can run it on events it placed in the events
    // array without rendering a whole block.
    static int applyLanesToEvents (VemlaProcessor& p, int count, int numSamples, double bpm)
    {
        return p.applyLanesToEvents (count, numSamples, bpm);
    }
    static int pendingStutterCount (const VemlaProcessor& p) noexcept { return p.pendingStutterCount; }
    static const NoteEvent* lastTrackEvent (const VemlaProcessor& p) noexcept { return p.lastTrackEvent; }

    // Indexed by track. Each entry names the sound the track actually loaded, which differs from
    // the chosen source when a sample fails and the kit sample is used instead.
    static const juce::String* loadedSoundNames (const VemlaProcessor& p) noexcept { return p.loadedSoundNames; }
    static IdeaHistory& ideas (VemlaProcessor& p) noexcept { return p.ideaHistory; }
};
} // namespace vemla
