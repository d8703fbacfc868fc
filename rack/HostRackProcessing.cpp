/*
 * Runs one audio block through a track's hosted instrument or effect. Each call only tries the
 * slot's lock and gives up at once when it is held, the slot is empty, or the plug-in is missing
 * or suspended, so the caller never waits. The instrument path writes macro values into mapped
 * parameters, builds the block's MIDI from carried note-offs plus this block's events, renders
 * into the slot's own buffer and adds that into left/right. The effect path copies left/right into
 * that buffer, processes it and writes the result back. Only the first min(blockSizeForPlugins,
 * numSamples) samples are touched.
 */
#include "rack/HostRack.h"

#include "rack/RackThreadMarks.h"

#include <cmath>

namespace vemla
{
    namespace
    {
        // A macro is written only when its mapped value moves more than this from the value last
        // sent, so a knob held still costs no parameter calls per block.
        constexpr float kMacroSendThreshold = 0.002f;
        constexpr int kStabTrack = 5;
        constexpr int kLongestNote = 1 << 30;   // keeps offset + length inside an int
        // Semitone steps added to each note on the stab track; every other track uses only the
        // first step, 0.
        constexpr int kStabChord[] = { 0, 3, 7, 10 };   // minor seventh

        // Turns NaN or infinity into zero, so one bad value from a host or plug-in cannot spread
        // into the mix.
        float finiteOrZero (float x) { return std::isfinite (x) ? x : 0.0f; }

        void addNoteOn (juce::MidiBuffer& midi, int note, int velocity, int offset)
        {
            // Note-on on MIDI channel 1; the caller has already held note and velocity to 0..127.
            const juce::uint8 bytes[] = { 0x90, (juce::uint8) note, (juce::uint8) velocity };
            midi.addEvent (bytes, 3, offset);
        }

        void addNoteOff (juce::MidiBuffer& midi, int note, int offset)
        {
            const juce::uint8 bytes[] = { 0x80, (juce::uint8) note, 0 };
            midi.addEvent (bytes, 3, offset);
        }
    }

    // Returns false, leaving left/right untouched, whenever the block could not be run; true means
    // the instrument's output was added.
    bool HostRack::processInstrument (int track, const NoteEvent* events, int numEvents,
                                      const float* macroValues, float* left, float* right, int numSamples)
    {
        if (! isTrack (track))
            return false;

        auto& slot = instrumentSlots[track];
        if (! slot.occupied.load (std::memory_order_relaxed))
            return false;

        // Try, not wait: if another thread holds the slot, this block is skipped rather than
        // blocking the calling thread.
        const juce::SpinLock::ScopedTryLockType attempt (slot.lock);

        if (! attempt.isLocked())
            return false;

        auto* plugin = slot.instance.get();
        if (plugin == nullptr || slot.suspended)
            return false;

        // Marks this thread for the whole block, so parameter changes reported during the macro
        // writes and processBlock count as the rack's own.
        const ScopedThreadMark running (slot.processingThread);
        // For example, numSamples 512 with a plug-in block size of 256 renders and adds only the
        // first 256 samples.
        const int n = juce::jmin (blockSizeForPlugins, numSamples);

        // Macros are not written while a learn is pending (learnMacro >= 0).
        if (slot.learnMacro.load() < 0 && macroValues != nullptr)
        {
            const auto& parameters = plugin->getParameters();

            for (int k = 0; k < numMacros; ++k)
            {
                auto& map = slot.macros[k];
                // Skips unmapped macros (-1) and indices past the plug-in's current parameter
                // list.
                if (map.parameterIndex < 0 || map.parameterIndex >= parameters.size())
                    continue;

                const float x = juce::jlimit (0.0f, 1.0f, finiteOrZero (macroValues[k]));
                // Example: low 0.2, high 0.8 and macro 0.5 give 0.5; when low exceeds high, the
                // knob runs backwards.
                const float v = map.low + (map.high - map.low) * x;

                // lastSent starts at -1, so the first block after a map is set always writes.
                if (std::abs (v - map.lastSent) > kMacroSendThreshold)
                {
                    parameters.getUnchecked (map.parameterIndex)->setValue (v);
                    map.lastSent = v;
                }
            }
        }

        auto& midi = slot.midi;
        midi.clear();

        // Compacts the carried note-offs in place: those falling inside this block are emitted,
        // and the rest move down with their position made relative to the next block. For example,
        // with n 256 an off at 300 is kept as 44.
        int kept = 0;
        for (int i = 0; i < slot.numPendingOffs; ++i)
        {
            auto off = slot.pendingOffs[i];

            if (off.samplePosition < n)
            {
                addNoteOff (midi, off.note, juce::jmax (off.samplePosition, 0));
            }
            else
            {
                off.samplePosition -= n;
                slot.pendingOffs[kept++] = off;
            }
        }
        slot.numPendingOffs = kept;

        for (int e = 0; e < numEvents; ++e)
        {
            const auto& event = events[e];
            if (event.track != track)
                continue;

            // Velocity 0..1 scales to 1..127 and is held to at least 1, because a note-on with
            // velocity 0 would read as a note-off.
            const int velocity = juce::jlimit (1, 127, juce::roundToInt (finiteOrZero (event.velocity) * 127.0f));
            // Offsets past the rendered piece land on its last sample instead of being dropped.
            const int offset = juce::jlimit (0, juce::jmax (n - 1, 0), event.sampleOffset);
            const int chordSize = track == kStabTrack ? 4 : 1;

            for (int c = 0; c < chordSize; ++c)
            {
                const int note = juce::jlimit (0, 127, event.note + kStabChord[c]);
                addNoteOn (midi, note, velocity, offset);

                // Length is held to at least 1, so each off comes after its on. Example: offset
                // 100, length 300 and n 256 give offAt 400, which is carried as 144. Once
                // maxPendingNoteOffs are carried, further late offs are not kept.
                const int offAt = offset + juce::jlimit (1, kLongestNote, event.lengthSamples);
                if (offAt < n)
                    addNoteOff (midi, note, offAt);
                else if (slot.numPendingOffs < maxPendingNoteOffs)
                    slot.pendingOffs[slot.numPendingOffs++] = { offAt - n, note };
            }
        }

        const int channels = slot.buffer.getNumChannels();
        // Wraps the first n samples of the slot buffer without copying, so processBlock sees
        // exactly the block length.
        juce::AudioBuffer<float> piece (slot.buffer.getArrayOfWritePointers(), channels, n);
        // Cleared first, so an instrument that writes nothing adds silence rather than the
        // previous block.
        piece.clear();
        plugin->processBlock (piece, midi);

        // A mono instrument sounds on both sides.
        const int outputs = plugin->getMainBusNumOutputChannels();
        // An instrument with no main outputs adds nothing, but the call still returns true.
        if (outputs > 0)
        {
            const float* l = piece.getReadPointer (0);
            const float* r = piece.getReadPointer (outputs > 1 ? 1 : 0);

            for (int i = 0; i < n; ++i)
            {
                // Added rather than written, so several instruments can mix into the same
                // left/right.
                left[i] += finiteOrZero (l[i]);
                right[i] += finiteOrZero (r[i]);
            }
        }

        return true;
    }

    // Replaces left/right in place with the effect's output; every early return leaves the input
    // passing through unchanged.
    void HostRack::processEffect (int track, float* left, float* right, int numSamples)
    {
        if (! isTrack (track))
            return;

        auto& slot = effectSlots[track];
        if (! slot.occupied.load (std::memory_order_relaxed))
            return;

        const juce::SpinLock::ScopedTryLockType attempt (slot.lock);

        if (! attempt.isLocked())
            return;

        auto* plugin = slot.instance.get();
        if (plugin == nullptr || slot.suspended)
            return;

        const ScopedThreadMark running (slot.processingThread);
        const int n = juce::jmin (blockSizeForPlugins, numSamples);
        const int channels = slot.buffer.getNumChannels();
        juce::AudioBuffer<float> piece (slot.buffer.getArrayOfWritePointers(), channels, n);
        // Clearing also keeps old samples out of any channel the copies below do not fill.
        piece.clear();

        // A mono effect hears both sides, summed; a stereo one each side on its own. Channels
        // past the main bus (side chains) stay silent.
        const int inputs = plugin->getMainBusNumInputChannels();
        if (inputs == 1)
        {
            auto* mono = piece.getWritePointer (0);
            for (int i = 0; i < n; ++i)
                mono[i] = 0.5f * (left[i] + right[i]);
        }
        else if (inputs > 1)
        {
            piece.copyFrom (0, 0, left, n);
            piece.copyFrom (1, 0, right, n);
        }

        // Effects get an empty MIDI buffer each block.
        slot.midi.clear();
        plugin->processBlock (piece, slot.midi);

        const int outputs = plugin->getMainBusNumOutputChannels();
        // With no main output, left/right keep their input.
        if (outputs == 0)
            return;

        const float* l = piece.getReadPointer (0);
        const float* r = piece.getReadPointer (outputs > 1 ? 1 : 0);

        for (int i = 0; i < n; ++i)
        {
            // Overwrites the input; a mono output goes to both sides.
            left[i] = finiteOrZero (l[i]);
            right[i] = finiteOrZero (r[i]);
        }
    }
}
