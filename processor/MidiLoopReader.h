#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace vemla
{
/** One note as heard: its song step (counted over all files in a row) and how late it is. */
struct HeardNote
{
    std::int64_t step = 0;
    float lateness = 0.0f; // steps after the step it belongs to; -0.35..0.65
    int track = 0;
    int channel = 1;
    int note = 0;
    int velocity = 0;
};

/** What one MIDI loop adds to a learned style: its notes (steps counted from the loop's own
    start, each on one of the six tracks) and its length. */
struct LoopFile
{
    std::vector<HeardNote> notes;
    int bars = 1;
    double bpm = 0.0; // 0 = the file names no tempo
};

/** The largest MIDI file the learner reads. */
constexpr juce::int64 maxLearnableMidiFileBytes = 2 * 1024 * 1024;

/** Reads one MIDI loop from the bytes of a standard MIDI file with a musical time base, at
    most `barsAllowed` bars and `notesAllowed` notes long.

    Each note goes to one of the six tracks: by its MIDI track's name (KICK, HAT, CLICK, PERC,
    BAS, STAB and their usual synonyms), else drums on channel 10 by the General MIDI drum
    map, else a melodic part becomes STAB when it plays chords and BAS when it does not.
    The bytes are outside input: false for anything that is not such a file or holds no note.
*/
bool readLoop (const void* data, size_t numBytes, int barsAllowed, int notesAllowed, LoopFile& loop);

/** Reads a MIDI file of at most maxLearnableMidiFileBytes as readLoop does; false for a
    file that is missing, empty, too large or not a regular file. */
bool readLoopFile (const juce::File& file, int barsAllowed, int notesAllowed, LoopFile& loop);
}
