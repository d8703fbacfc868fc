#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vemla
{

/** One note sent to the host and not yet released. */
struct HeldMidiNote
{
    int offSample = 0;   // note-off position, counted from the start of the current block
    int channel = 1;     // 1..16
    int note = 0;        // 0..127
};

/** The MIDI channel a track's notes go out on.

    With one channel per track the channel is track + 1; otherwise bass plays on
    channel 1, stab on channel 2 and the four drum tracks on the GM drum channel 10.
*/
int midiChannelForTrack (int track, bool onePerTrack) noexcept;

/** Writes the instrument's note events as MIDI and keeps every sent note until its note-off.

    Notes are written with sample positions inside the current block; a note whose end falls
    beyond the block is carried over and released in a later block. No note is ever left
    hanging: a note that cannot be recorded is not sent, and a note played again while it still
    sounds is released first. Real-time safe: a fixed list of 256 held notes, no allocation
    beyond what the MidiBuffer itself already holds.
*/
class MidiNoteWriter
{
public:
    static constexpr int maxHeldNotes = 256;
    static constexpr int stabTrack = 5;

    /** Writes one note event (a STAB event becomes a four-note minor-seventh chord). */
    void sendEvent (juce::MidiBuffer& midi, int track, int note, float velocity,
                    int lengthSamples, int samplePosition, bool onePerTrack);

    /** Writes one note-on with its held record; the note-off falls lengthSamples later (at least 1). */
    void sendNote (juce::MidiBuffer& midi, int channel, int velocity, int samplePosition,
                   int lengthSamples, int note);

    /** Writes the note-offs that fall inside a block of blockLength samples and moves the
        remaining ones to positions relative to the next block. Call once at the end of a block. */
    void finishBlock (juce::MidiBuffer& midi, int blockLength);

    /** Writes a note-off for every held note at samplePosition and empties the list. */
    void releaseAll (juce::MidiBuffer& midi, int samplePosition = 0);

    /** Forgets every held note without writing anything (after a reset of the host's stream). */
    void clear() noexcept { heldCount = 0; }

    int getHeldCount() const noexcept { return heldCount; }
    const HeldMidiNote& getHeld (int index) const noexcept { return held[(size_t) index]; }

private:
    void releaseDue (juce::MidiBuffer& midi, int upToSample);
    void removeAt (int index) noexcept;
    void addNoteOff (juce::MidiBuffer& midi, const HeldMidiNote& note, int samplePosition);
    void addMessage (juce::MidiBuffer& midi, juce::uint8 status, int note, int velocity, int samplePosition);

    std::array<HeldMidiNote, maxHeldNotes> held {};
    int heldCount = 0;

    // Where this writer last left a buffer: its size then and the position of its last event,
    // which is the buffer's latest while the size has not changed since.
    const juce::MidiBuffer* lastBuffer = nullptr;
    int lastSize = 0;
    int lastPosition = 0;
};

} // namespace vemla
