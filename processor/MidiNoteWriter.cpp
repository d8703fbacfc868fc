#include "processor/MidiNoteWriter.h"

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

    const juce::uint8 bytes[] = { (juce::uint8) (0x90 | channelBits),
                                  (juce::uint8) noteNumber,
                                  (juce::uint8) juce::jlimit (1, 127, velocity) };
    midi.addEvent (bytes, 3, samplePosition);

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
    const juce::uint8 bytes[] = { (juce::uint8) (0x80 | juce::jlimit (0, 15, note.channel - 1)),
                                  (juce::uint8) (note.note & 0x7F),
                                  0 };
    midi.addEvent (bytes, 3, samplePosition);
}

} // namespace vemla
