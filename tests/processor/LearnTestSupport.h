#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <vector>

namespace learntest
{
/** One note of a test loop, in sixteenth-note steps. */
struct Note
{
    double step;
    int note;
    int velocity = 100;
    int channel = 10;
    double length = 0.5;
};

/** One MIDI track of a test loop; an empty name writes no name. */
struct Part
{
    juce::String name;
    std::vector<Note> notes;
};

/** Repeats the notes of one bar over `bars` bars. */
inline std::vector<Note> repeatBar (const std::vector<Note>& bar, int bars)
{
    std::vector<Note> out;

    for (int b = 0; b < bars; ++b)
        for (auto n : bar)
        {
            n.step += 16.0 * b;
            out.push_back (n);
        }

    return out;
}

/** Writes a type-1 MIDI file of the parts; the loop is `bars` bars long (end of track on the bar line). */
inline void writeLoop (const juce::File& file, const std::vector<Part>& parts, int bars,
                       double bpm = 128.0, int ticksPerQuarter = 480)
{
    const double ticksPerStep = ticksPerQuarter / 4.0;
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);

    for (size_t i = 0; i < parts.size(); ++i)
    {
        juce::MidiMessageSequence sequence;

        if (i == 0)
            sequence.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60000000.0 / bpm)));

        if (parts[i].name.isNotEmpty())
            sequence.addEvent (juce::MidiMessage::textMetaEvent (3, parts[i].name));

        for (const auto& n : parts[i].notes)
        {
            sequence.addEvent (juce::MidiMessage::noteOn (n.channel, n.note, (juce::uint8) n.velocity)
                                   .withTimeStamp (std::round (n.step * ticksPerStep)));
            sequence.addEvent (juce::MidiMessage::noteOff (n.channel, n.note)
                                   .withTimeStamp (std::round ((n.step + n.length) * ticksPerStep)));
        }

        auto end = juce::MidiMessage::endOfTrack();
        end.setTimeStamp (bars * 16.0 * ticksPerStep);
        sequence.addEvent (end);
        midi.addTrack (sequence);
    }

    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out, 1);
}

/** A test with an empty folder of its own for the files it writes, removed afterwards. */
class FolderTest : public ::testing::Test
{
protected:
    juce::TemporaryFile folderFile;
    juce::File folder;

    void SetUp() override
    {
        folder = folderFile.getFile();
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }
};
} // namespace learntest
