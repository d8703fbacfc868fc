#pragma once

#include "conductor/ConductorSettings.h"
#include "conductor/PatternRecords.h"
#include "processor/LearnedStyle.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace vemla
{

/** Adds one note to the sequence of its track in a MIDI file export: a note-on at
    round(ticksPerUnit × start) and its note-off at round(ticksPerUnit × end), halves away
    from zero. The note is held to 0..127, the channel to 1..16 and the velocity to 0..127.
    A track outside 0..5 writes nothing.
*/
void writeMidiFileNote (juce::MidiMessageSequence (&sequences)[vemla::trackCount], int track,
                        int channel, int velocity, double start, double end, int ticksPerUnit,
                        int note);

/** Everything a MIDI file export composes from: a copy of the settings in force, with
    copies of the pinned bars and the learned style that the export owns, so that composing
    never reads the processor's own lists while the audio thread may change them.
*/
struct MidiExportRequest
{
    static constexpr int minBars = 64;
    static constexpr int maxBars = 2048;
    static constexpr int maxPins = 32;

    vemla::ConductorSettings settings; ///< its pin and learned-style pointers are ignored
    int root = 43;                     ///< MIDI note of the key for BAS and STAB
    float swing = 0.0f;                ///< the user's swing, 0..1
    double bpm = 126.0;                ///< tempo written into the file, held to 20..400
    bool onePerTrack = true;           ///< channel map: one channel per track, else GM drums on 10
    int bars = minBars;                ///< held to 64..2048

    /** The request for the settings in force, copying the pinned bars and the learned style
        the settings point at. Call it where those lists cannot change meanwhile (the pinned
        bars under their lock).
    */
    static MidiExportRequest fromSettings (const vemla::ConductorSettings& settingsInForce, int root,
                                           float swing, double bpm, bool onePerTrack, int bars);

    /** Copies the first `count` pinned bars (at most 32, sorted by bar as the processor keeps them). */
    void copyPins (const vemla::PinnedBar* pinList, int count);

    /** Copies a learned style, texts included; none (nullptr) leaves the export without one. */
    void copyLearnedStyle (const vemla::StyleRecord* style);

    std::vector<vemla::PinnedBar> pins;
    LearnedStyle learned;
    bool hasLearnedStyle = false;
};

/** The file's resolution: ticks per quarter note. */
constexpr int midiExportTicksPerQuarter = 960;

/** Composes the first bars of the song with a conductor of its own and returns them as a
    type-1 MIDI file: one named track per instrument (KICK..STAB), the first also carrying
    the tempo and a 4/4 time signature. Bar n starts at tick n × 4 × 960. The same request
    always gives the same file.
*/
juce::MidiFile composeMidiExport (const MidiExportRequest& request);

/** Composes the export and writes it as a standard MIDI file, replacing `file`. Returns the
    empty text on success, else an error text for the status line, translated when English
    is shown.
*/
juce::String exportMidiFile (const MidiExportRequest& request, const juce::File& file);

} // namespace vemla
