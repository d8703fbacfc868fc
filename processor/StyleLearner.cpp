/*
 * Learns a style from MIDI loop files by laying their notes end to end on one step timeline, then
 * deriving each track's pattern, mask, weight and intervals and the style-wide tempo, swing and
 * looseness. Everything is built in a local style that is copied into the target only once a note
 * was read. The slot helper learns into the slot not in use and then publishes it through the two
 * atomics.
 */
#include "processor/StyleLearner.h"

#include "conductor/PatternRecords.h"
#include "language/Translation.h"
#include "processor/LoopAnalysis.h"
#include "processor/MidiLoopReader.h"

#include <algorithm>
#include <vector>

namespace vemla
{

namespace
{
// Budgets shared by all files: each file is read with whatever the files before it left.
constexpr int maxLearnedBars = 4096;          // all files together
constexpr int maxLearnedNotes = 200000;        // all files together
constexpr double defaultFileTempo = 120.0;    // a MIDI file without a tempo plays at 120 BPM

juce::String styleNameFor (const juce::Array<juce::File>& readFiles)
{
    auto name = readFiles.getFirst().getFileNameWithoutExtension().trim().toUpperCase();

    if (name.isEmpty())
        name = juce::String::fromUTF8 ("L\xc3\x84RD");

    // Three read files named after the first give "NAME +2".
    if (readFiles.size() > 1)
        name << " +" << (readFiles.size() - 1);

    return name;
}

juce::String originFor (const juce::Array<juce::File>& readFiles)
{
    juce::StringArray names;

    for (const auto& f : readFiles)
        names.add (f.getFileName());

    return juce::String::fromUTF8 ("L\xc3\xa4rd ur ") + names.joinIntoString (", ");
}
} // namespace

StyleLearningResult learnStyleFromMidiFiles (const juce::Array<juce::File>& files, LearnedStyle& target)
{
    std::vector<HeardNote> notes;
    juce::Array<juce::File> readFiles;
    int totalBars = 0;
    double bpm = 0.0;

    for (const auto& file : files)
    {
        LoopFile loop;

        // A file that cannot be read is skipped and left out of readFiles, so it counts neither in
        // the name, the origin nor the bar offset.
        if (! readLoopFile (file, maxLearnedBars - totalBars, maxLearnedNotes - (int) notes.size(), loop))
            continue;

        // Places this file after every bar read so far: behind a 4-bar first file the second
        // starts at step 4 * stepsPerBar.
        const std::int64_t offset = (std::int64_t) totalBars * stepsPerBar;

        for (auto n : loop.notes)
        {
            n.step += offset;
            notes.push_back (n);
        }

        // The tempo comes from the first file that gives one above zero.
        if (bpm <= 0.0)
            bpm = loop.bpm;

        totalBars += loop.bars;
        readFiles.add (file);
    }

    // Returns before anything is written, so target keeps its old style.
    if (notes.empty())
        return { false, vemla::tr ("Kunde inte l\xc3\xa4sa n\xc3\xa5gon MIDI-fil.") };

    // The song of all files in a row, one grid per track.
    const auto grids = trackGridsOf (notes, totalBars);

    const float swingShift = swingShiftOf (notes);

    LearnedStyle style;
    std::vector<int> intervals;

    for (int t = 0; t < trackCount; ++t)
    {
        const auto learned = learnTrack (grids[(size_t) t], t, swingShift);
        style.setPatternText (t, learned.pattern);
        style.setMaskText (t, learned.mask);
        style.style.trackWeights[t] = learned.weight;
        intervals.insert (intervals.end(), learned.intervals.begin(), learned.intervals.end());
    }

    style.setName (styleNameFor (readFiles));
    style.setOrigin (originFor (readFiles));
    // A tempo of 0 from every file falls back to 120; any tempo is held to 20..400.
    style.style.tempo = juce::roundToInt (std::clamp (bpm > 0.0 ? bpm : defaultFileTempo, 20.0, 400.0));
    // A shift of a quarter step is full swing, matching the swing share the step notes use: a
    // shift of 0.125 gives 0.5.
    style.style.swing = std::clamp (roundedToHundredths (swingShift / 0.25f), 0.0f, 1.0f);
    style.style.looseness = loosenessOf (notes, swingShift);
    fillIntervals (intervals, style.style.intervals);
    style.completeUnsavedFields();

    // The one write to target, made only after the whole style is built.
    target = style;

    const int count = readFiles.size();
    juce::String status = vemla::tr ("L\xc3\xa4rde stilen ") + style.getName() + vemla::tr (" ur ")
                        + juce::String (count) + vemla::tr (count == 1 ? " MIDI-fil" : " MIDI-filer");

    // Reports how many of the given files gave nothing.
    if (count < files.size())
        status << " (" << (files.size() - count) << vemla::tr (" kunde inte l\xc3\xa4sas)");

    return { true, status + "." };
}

juce::String learnStyleIntoInactiveSlot (const juce::Array<juce::File>& files, LearnedStyle (&slots)[2],
                                         std::atomic<int>& activeSlot, std::atomic<int>& serial)
{
    // Any active value other than 0 picks slot 0.
    const int slot = activeSlot.load() == 0 ? 1 : 0;
    const auto result = learnStyleFromMidiFiles (files, slots[slot]);

    if (result.learned)
    {
        // The release store publishes the slot's contents written above to a thread that loads
        // activeSlot with acquire; the serial moves only after the slot is active.
        activeSlot.store (slot, std::memory_order_release);
        serial.fetch_add (1);
    }

    return result.status;
}

} // namespace vemla
