#include "processor/MidiLoopReader.h"

#include "conductor/PatternRecords.h"
#include "platform/OutsideData.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace vemla
{
namespace
{
constexpr int drumChannel = 10;
constexpr double quantiseLean = 0.35; // a note up to 0.35 step early or 0.65 late belongs to a step

// Names the tracks of other programs commonly carry. Short ones must be whole words.
int trackFromName (const juce::String& name)
{
    const auto upper = name.toUpperCase();
    juce::StringArray words;
    words.addTokens (upper, " _-.:/()[]#0123456789", "");

    auto hasWord = [&words] (const char* w) { return words.contains (w); };
    auto hasPart = [&upper] (const char* p) { return upper.contains (p); };

    if (hasPart ("KICK") || hasPart ("BASSDRUM") || hasPart ("BASS DRUM") || hasWord ("BD"))
        return Track::kick;
    if (hasPart ("HAT") || hasWord ("HH"))
        return Track::hat;
    if (hasPart ("CLICK") || hasPart ("CLAP") || hasPart ("SNARE") || hasPart ("RIM") || hasWord ("SD"))
        return Track::click;
    if (hasPart ("PERC") || hasPart ("TOM") || hasPart ("CONGA") || hasPart ("BONGO")
        || hasPart ("SHAKER") || hasPart ("COWBELL"))
        return Track::perc;
    if (hasPart ("STAB") || hasPart ("CHORD") || hasPart ("PAD") || hasPart ("KEYS"))
        return Track::stab;
    if (hasWord ("BAS") || hasPart ("BASS"))
        return Track::bas;

    return -1;
}

// The General MIDI drum map, folded onto the four drum tracks.
int trackFromDrumNote (int note)
{
    switch (note)
    {
        case 35: case 36:                   return Track::kick;
        case 42: case 44: case 46:          return Track::hat;
        case 37: case 38: case 39: case 40: return Track::click;
        default:                            return Track::perc;
    }
}

// Which track the notes of one MIDI channel of a track go to, when its name did not tell.
int trackForMelodicPart (const std::vector<std::pair<std::int64_t, int>>& stepsAndNotes)
{
    std::map<std::int64_t, std::vector<int>> notesAtStep;

    for (const auto& [step, note] : stepsAndNotes)
    {
        auto& notes = notesAtStep[step];

        if (std::find (notes.begin(), notes.end(), note) == notes.end())
            notes.push_back (note);
    }

    int chordSteps = 0;

    for (const auto& entry : notesAtStep)
        chordSteps += entry.second.size() >= 3 ? 1 : 0;

    return chordSteps * 4 >= (int) notesAtStep.size() && chordSteps > 0 ? Track::stab : Track::bas;
}

// The text of a meta event. Its bytes come straight from the file, and the framework's own
// text reader reads past the end of broken UTF-8; a text in another encoding, padded with
// zeros or cut mid-character keeps its plain ASCII characters instead, so a name such as
// "KICK" still names its track.
juce::String textOf (const juce::MidiMessage& meta)
{
    const auto* bytes = meta.getMetaEventData();
    const auto length = (size_t) juce::jmax (0, meta.getMetaEventLength());

    if (outsideData::isValidUtf8 (bytes, length))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) length);

    std::string plain (length, ' ');

    for (size_t i = 0; i < length; ++i)
        if (bytes[i] >= 0x20 && bytes[i] < 0x7f)
            plain[i] = (char) bytes[i];

    return juce::String (plain.c_str());
}

// The track the name of a MIDI track names, -1 when it names none or there is no name.
int namedTrackOf (const juce::MidiMessageSequence& sequence)
{
    for (const auto* holder : sequence)
        if (holder->message.isTrackNameEvent())
            return trackFromName (textOf (holder->message));

    return -1;
}
} // namespace

bool readLoop (const void* data, size_t numBytes, int barsAllowed, int notesAllowed, LoopFile& loop)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) maxLearnableMidiFileBytes
        || barsAllowed <= 0 || notesAllowed <= 0)
        return false;

    juce::MemoryInputStream stream (data, numBytes, false);
    juce::MidiFile midi;

    // No matching of note-offs: it costs time in proportion to notes squared on hostile files.
    if (! midi.readFrom (stream, false) || midi.getTimeFormat() <= 0)
        return false;

    const double ticksPerStep = midi.getTimeFormat() / 4.0;
    double lastTick = 0.0;
    double tempoTick = -1.0;

    for (int i = 0; i < midi.getNumTracks(); ++i)
    {
        for (const auto* holder : *midi.getTrack (i))
        {
            const auto& m = holder->message;
            const double tick = m.getTimeStamp();

            if (! std::isfinite (tick) || tick < 0.0)
                continue;

            lastTick = std::max (lastTick, tick);

            if (m.isTempoMetaEvent() && (tempoTick < 0.0 || tick < tempoTick))
            {
                const double secondsPerQuarter = m.getTempoSecondsPerQuarterNote();

                if (secondsPerQuarter > 0.0)
                {
                    loop.bpm = 60.0 / secondsPerQuarter;
                    tempoTick = tick;
                }
            }
        }
    }

    // Whole bars; a last note-off up to half a step past a bar line does not add a bar.
    const double lengthInBars = std::ceil ((lastTick / ticksPerStep - 0.5) / stepsPerBar);
    loop.bars = (int) std::clamp (lengthInBars, 1.0, (double) barsAllowed);
    const std::int64_t loopSteps = (std::int64_t) loop.bars * stepsPerBar;

    for (int i = 0; i < midi.getNumTracks(); ++i)
    {
        const auto& sequence = *midi.getTrack (i);
        const int namedTrack = namedTrackOf (sequence);

        std::map<int, std::vector<std::pair<std::int64_t, int>>> melodicParts; // channel -> notes
        const auto firstNoteOfTrack = loop.notes.size();

        for (const auto* holder : sequence)
        {
            const auto& m = holder->message;

            if (! m.isNoteOn() || (int) loop.notes.size() >= notesAllowed)
                continue;

            const double position = m.getTimeStamp() / ticksPerStep;

            if (! std::isfinite (position) || position < 0.0)
                continue;

            auto step = (std::int64_t) std::floor (position + quantiseLean);

            if (step > loopSteps)
                continue;

            HeardNote heard;
            heard.lateness = (float) (position - (double) step);
            heard.step = step == loopSteps ? 0 : step; // a late hit on the last step wraps to the start
            heard.channel = m.getChannel();
            heard.note = m.getNoteNumber();
            heard.velocity = m.getVelocity();

            if (namedTrack >= 0)
                heard.track = namedTrack;
            else if (m.getChannel() == drumChannel)
                heard.track = trackFromDrumNote (heard.note);
            else
            {
                heard.track = -1; // decided below, once the whole part is known
                melodicParts[heard.channel].push_back ({ heard.step, heard.note });
            }

            loop.notes.push_back (heard);
        }

        std::map<int, int> melodicTracks;

        for (const auto& [channel, part] : melodicParts)
            melodicTracks[channel] = trackForMelodicPart (part);

        for (auto k = firstNoteOfTrack; k < loop.notes.size(); ++k)
            if (loop.notes[k].track < 0)
                loop.notes[k].track = melodicTracks[loop.notes[k].channel];
    }

    return ! loop.notes.empty();
}

bool readLoopFile (const juce::File& file, int barsAllowed, int notesAllowed, LoopFile& loop)
{
    const auto bytes = outsideData::readOutsideFile (file, (size_t) maxLearnableMidiFileBytes);

    return bytes.has_value() && readLoop (bytes->getData(), bytes->getSize(), barsAllowed, notesAllowed, loop);
}
}
