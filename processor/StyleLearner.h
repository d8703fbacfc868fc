#pragma once

#include "processor/LearnedStyle.h"
#include "processor/MidiLoopReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace vemla
{

/** What learning a style from MIDI files gave: whether a style was learned, and the text
    for the status line (its failure text translated when English is shown).
*/
struct StyleLearningResult
{
    bool learned = false;
    juce::String status;
};

/** Learns a style from one or more MIDI loops.

    The files are read one after the other as if played in a row. Each note goes to one of
    the six tracks: by its MIDI track's name (KICK, HAT, CLICK, PERC, BAS, STAB and their
    usual synonyms), else drums on channel 10 by the General MIDI drum map, else a melodic
    part becomes STAB when it plays chords and BAS when it does not. Per track the learner
    finds the loop length that repeats best, the base step string the loop holds most of the
    time (accents, ghosts, open hats, late hits and bass intervals), the steps a hit may be
    added on, and how much the track varies; from all tracks together the swing, looseness,
    interval pool and tempo.

    Every file is outside input: files that are missing, empty, larger than 2 MB, not MIDI
    or without notes are skipped. When no file gives a note, the result says "Kunde inte läsa
    någon MIDI-fil." and `target` is left unchanged; otherwise every field of `target` is
    written, with every field of its style record valid.
*/
StyleLearningResult learnStyleFromMidiFiles (const juce::Array<juce::File>& files, LearnedStyle& target);

/** Learns into whichever of the two learned-style slots is not in use (slot 0 when none is)
    and, when a style was learned, makes that slot the active one and changes the serial, so
    the conductor plans anew with it. A failed learning changes nothing. Message thread only;
    the audio thread reads only the active slot. Returns the status text.
*/
juce::String learnStyleIntoInactiveSlot (const juce::Array<juce::File>& files, LearnedStyle (&slots)[2],
                                         std::atomic<int>& activeSlot, std::atomic<int>& serial);

} // namespace vemla
