#include "processor/MidiNoteWriter.h"

#include <cstring>

namespace vemla
{

int midiChannelForTrack (int track, bool onePerTrack) noexcept
{
    if (onePerTrack)
        return juce::jlimit (1, 16, track + 1);

    switch (track)
    {
        case 4:  return 1;   // BAS
        case 5:  return 2;   // STAB
        default: return 10;  // the drum tracks on the GM drum channel
    }
}

void MidiNoteWriter::sendEvent (juce::MidiBuffer& midi, int track, int note, float velocity,
                                int lengthSamples, int samplePosition, bool onePerTrack)
{
    const int channel = midiChannelForTrack (track, onePerTrack);

    // Ties to even, then never a note-on with velocity 0 (that would read as a note-off).
    const float scaled = juce::jlimit (0.0f, 127.0f, std::isfinite (velocity) ? velocity * 127.0f : 0.0f);
    const int midiVelocity = juce::jlimit (1, 127, juce::roundToInt (scaled));

    if (track == stabTrack)
    {
        // A minor-seventh chord, like the STAB voice.
        for (int interval : { 0, 3, 7, 10 })
            sendNote (midi, channel, midiVelocity, samplePosition, lengthSamples, note + interval);
    }
    else
    {
        sendNote (midi, channel, midiVelocity, samplePosition, lengthSamples, note);
    }
}

void MidiNoteWriter::sendNote (juce::MidiBuffer& midi, int channel, int velocity, int samplePosition,
                               int lengthSamples, int note)
{
    samplePosition = juce::jmax (0, samplePosition);
    const int channelBits = juce::jlimit (0, 15, channel - 1);
    const int noteNumber = juce::jlimit (0, 127, note);

    // Notes that ended before this one starts are released first, in time order.
    releaseDue (midi, samplePosition);

    // The same note still sounding on the same channel is ended here, so its pending
    // note-off can never cut the new note short.
    for (int i = 0; i < heldCount; ++i)
    {
        if (held[(size_t) i].channel - 1 == channelBits && held[(size_t) i].note == noteNumber)
        {
            addNoteOff (midi, held[(size_t) i], samplePosition);
            removeAt (i);
            break;
        }
    }

    // A note that cannot be remembered is not sent: it could never be released.
    if (heldCount >= maxHeldNotes)
        return;

    addMessage (midi, (juce::uint8) (0x90 | channelBits), noteNumber, juce::jlimit (1, 127, velocity), samplePosition);

    held[(size_t) heldCount++] = { samplePosition + juce::jmax (lengthSamples, 1), channelBits + 1, noteNumber };
}

void MidiNoteWriter::finishBlock (juce::MidiBuffer& midi, int blockLength)
{
    blockLength = juce::jmax (0, blockLength);

    // Anything due before the block's end goes out now, at its own sample.
    releaseDue (midi, blockLength - 1);

    for (int i = 0; i < heldCount; ++i)
        held[(size_t) i].offSample -= blockLength;
}

void MidiNoteWriter::releaseAll (juce::MidiBuffer& midi, int samplePosition)
{
    for (int i = 0; i < heldCount; ++i)
        addNoteOff (midi, held[(size_t) i], juce::jmax (0, samplePosition));

    heldCount = 0;
}

void MidiNoteWriter::releaseDue (juce::MidiBuffer& midi, int upToSample)
{
    int i = 0;
    while (i < heldCount)
    {
        if (held[(size_t) i].offSample <= upToSample)
        {
            addNoteOff (midi, held[(size_t) i], juce::jmax (0, held[(size_t) i].offSample));
            removeAt (i);
        }
        else
        {
            ++i;
        }
    }
}

void MidiNoteWriter::removeAt (int index) noexcept
{
    for (int i = index + 1; i < heldCount; ++i)
        held[(size_t) (i - 1)] = held[(size_t) i];

    --heldCount;
}

void MidiNoteWriter::addNoteOff (juce::MidiBuffer& midi, const HeldMidiNote& note, int samplePosition)
{
    addMessage (midi, (juce::uint8) (0x80 | juce::jlimit (0, 15, note.channel - 1)), note.note & 0x7F, 0, samplePosition);
}

void MidiNoteWriter::addMessage (juce::MidiBuffer& midi, juce::uint8 status, int note, int velocity, int samplePosition)
{
    const juce::uint8 bytes[] = { status, (juce::uint8) note, (juce::uint8) velocity };

    // MidiBuffer::addEvent walks every event already in the buffer to find the new one's place,
    // so a block of a few hundred notes spent its time walking. A message at or after the last
    // one this writer left at the end of the buffer belongs at the end: it is appended there in
    // the buffer's own layout (a test holds it to addEvent's), as addEvent would put it.
    const bool ours = &midi == lastBuffer && midi.data.size() == lastSize;
    if (midi.data.isEmpty() || (ours && samplePosition >= lastPosition))
    {
        juce::uint8 event[sizeof (juce::int32) + sizeof (juce::uint16) + sizeof (bytes)];
        juce::writeUnaligned<juce::int32> (event, samplePosition);
        juce::writeUnaligned<juce::uint16> (event + sizeof (juce::int32), (juce::uint16) sizeof (bytes));
        std::memcpy (event + sizeof (juce::int32) + sizeof (juce::uint16), bytes, sizeof (bytes));
        midi.data.addArray (static_cast<const juce::uint8*> (event), (int) sizeof (event));
        lastPosition = samplePosition;
    }
    else
    {
        midi.addEvent (bytes, (int) sizeof (bytes), samplePosition);

        // An earlier message goes before the writer's last one, which stays the latest; in a
        // buffer of unknown content the latest is not known.
        if (! ours)
        {
            lastBuffer = nullptr;
            return;
        }
    }

    lastBuffer = &midi;
    lastSize = midi.data.size();
}

} // namespace vemla
