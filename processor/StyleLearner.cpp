#include "processor/StyleLearner.h"

#include "conductor/PatternRecords.h"
#include "language/Translation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace vemla
{

namespace
{
using vemla::trackCount;
using vemla::stepsPerBar;
namespace Track = vemla::Track;

constexpr int maxLearnedBars = 4096;          // all files together
constexpr int maxLearnedNotes = 200000;        // all files together
constexpr int drumChannel = 10;
constexpr double quantiseLean = 0.35;         // a note up to 0.35 step early or 0.65 late belongs to a step
constexpr double fittingError = 0.1;          // a loop length that explains the track this well is taken
constexpr double defaultFileTempo = 120.0;    // a MIDI file without a tempo plays at 120 BPM

//==============================================================================
/** One note as heard: its song step (counted over all files in a row) and how late it is. */
struct HeardNote
{
    std::int64_t step = 0;
    float lateness = 0.0f; // steps after the step it belongs to; -0.35..0.65
    int track = 0;   // -1 while a melodic part is still undecided
    int channel = 1;
    int note = 0;
    int velocity = 0;
};

/** What one file adds: its notes (steps counted from the file's own start) and its length. */
struct LoopFile
{
    std::vector<HeardNote> notes;
    int bars = 1;
    double bpm = 0.0; // 0 = the file names no tempo
};

//==============================================================================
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

bool isOpenHatNote (int note) { return note == 46; }

//==============================================================================
// Reads a file within the size limit; false for anything that is not a readable MIDI file
// with a musical time base.
bool readMidiFile (const juce::File& file, juce::MidiFile& midi)
{
    if (! file.existsAsFile())
        return false;

    const auto size = file.getSize();

    if (size <= 0 || size > maxLearnableMidiFileBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    // Read at most one byte beyond the limit, so a file that grew after the size check is refused.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (juce::pointer_sized_int) maxLearnableMidiFileBytes + 1);

    if (bytes.getSize() == 0 || (juce::int64) bytes.getSize() > maxLearnableMidiFileBytes)
        return false;

    juce::MemoryInputStream stream (bytes, false);

    // No matching of note-offs: it costs time in proportion to notes squared on hostile files.
    return midi.readFrom (stream, false) && midi.getTimeFormat() > 0;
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

bool readLoopFile (const juce::File& file, int barsAllowed, int notesAllowed, LoopFile& loop)
{
    juce::MidiFile midi;

    if (barsAllowed <= 0 || notesAllowed <= 0 || ! readMidiFile (file, midi))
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
        int namedTrack = -1;

        for (const auto* holder : sequence)
            if (holder->message.isTrackNameEvent())
            {
                namedTrack = trackFromName (holder->message.getTextFromTextMetaEvent());
                break;
            }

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

//==============================================================================
/** One track heard over all files in a row, one entry per song step. */
struct TrackGrid
{
    std::vector<std::uint8_t> hit;
    std::vector<std::uint8_t> velocity;  // the loudest note at the step
    std::vector<int> note;               // the lowest note at the step
    std::vector<float> lateness;         // of the first note at the step
    std::vector<std::uint8_t> open;      // an open hat sounds at the step
    std::vector<std::uint8_t> barPlays;  // the track has a note in the bar
    int hitCount = 0;

    explicit TrackGrid (std::int64_t steps)
        : hit ((size_t) steps), velocity ((size_t) steps), note ((size_t) steps, -1),
          lateness ((size_t) steps), open ((size_t) steps), barPlays ((size_t) (steps / stepsPerBar))
    {}

    std::int64_t steps() const { return (std::int64_t) hit.size(); }
    bool counts (std::int64_t s) const { return barPlays[(size_t) (s / stepsPerBar)] != 0; }
};

/** How badly a loop of `length` steps explains the track: fold the song onto the loop, take
    at every loop step what the track does most of the time, and count the song steps that
    disagree with it, as a share of the track's hits. Only bars the track plays in count.
    -1 when the song is too short to tell: a loop must be heard at least twice, except the
    bar and the two-bar loop, which stand for a song of one or two bars.
*/
double foldErrorOf (const TrackGrid& grid, int length)
{
    std::array<int, vemla::maxSteps> heard {}, hits {};
    std::int64_t countedSteps = 0;

    for (std::int64_t s = 0; s < grid.steps(); ++s)
    {
        if (! grid.counts (s))
            continue;

        const auto p = (size_t) (s % length);
        ++heard[p];
        hits[p] += grid.hit[(size_t) s];
        ++countedSteps;
    }

    const bool barOrTwoBars = length == stepsPerBar || length == 2 * stepsPerBar;

    if (grid.hitCount == 0 || countedSteps < length || (countedSteps < 2 * length && ! barOrTwoBars))
        return -1.0;

    int disagreeing = 0;

    for (int p = 0; p < length; ++p)
        disagreeing += std::min (hits[(size_t) p], heard[(size_t) p] - hits[(size_t) p]);

    return (double) disagreeing / grid.hitCount;
}

// The bar length when it explains the track well, else the shortest length that does, else
// the length that explains it best (the bar unless another is clearly better).
int loopLengthOf (const TrackGrid& grid)
{
    const double barError = foldErrorOf (grid, stepsPerBar);

    if (barError <= fittingError)
        return stepsPerBar;

    int best = stepsPerBar;
    double bestError = barError < 0.0 ? 1.0e9 : barError;

    for (int length = 3; length <= vemla::maxSteps; ++length)
    {
        const double error = foldErrorOf (grid, length);

        if (error < 0.0)
            continue;

        if (error <= fittingError)
            return length;

        if (error < bestError - 0.05)
        {
            best = length;
            bestError = error;
        }
    }

    return best;
}

// A loop that repeats itself within its length is written at the length of its repeat; a bar
// stays a bar, and two bars that repeat become one.
juce::String shortestRepeat (const juce::String& pattern)
{
    const int length = pattern.length();

    auto repeatsEvery = [&pattern, length] (int period)
    {
        for (int i = period; i < length; ++i)
            if (pattern[i] != pattern[i - period])
                return false;

        return true;
    };

    if (length == stepsPerBar)
        return pattern;

    if (length == 2 * stepsPerBar)
        return repeatsEvery (stepsPerBar) ? pattern.substring (0, stepsPerBar) : pattern;

    for (int period = 3; period < length; ++period)
        if (length % period == 0 && repeatsEvery (period))
            return pattern.substring (0, period);

    return pattern;
}

template <typename T>
T medianOf (std::vector<T> values)
{
    if (values.empty())
        return T {};

    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

float roundedToHundredths (double value)
{
    return (float) (std::round (value * 100.0) / 100.0);
}

// The step-string character of a bass or perc interval; intervals without one take the nearest.
char intervalCharacter (int semitone)
{
    static constexpr std::pair<int, char> characters[] {
        { 0, 'x' }, { 3, '3' }, { 7, '5' }, { 10, '7' }, { 12, 'o' }, { -2, 'b' }
    };

    char best = 'x';
    int bestDistance = 1000;

    for (const auto& [interval, character] : characters)
    {
        const int distance = std::abs (interval - semitone);

        if (distance < bestDistance || (distance == bestDistance && std::abs (interval) < std::abs (semitone)))
        {
            best = character;
            bestDistance = distance;
        }
    }

    return best;
}

// A semitone distance folded into the range a step string can write: -2..12.
int foldedInterval (int semitones)
{
    while (semitones < -2)
        semitones += 12;

    while (semitones > 12)
        semitones -= 12;

    return semitones;
}

bool isMelodic (int track) { return track == Track::bas || track == Track::perc; }

/** Everything learned about one track. */
struct LearnedTrack
{
    juce::String pattern;
    juce::String mask;
    float weight = 0.0f;
    std::vector<int> intervals; // the interval of every hit (melodic tracks)
};

LearnedTrack learnTrack (const TrackGrid& grid, int track, float swingShift)
{
    LearnedTrack learned;

    if (grid.hitCount == 0)
    {
        learned.pattern = juce::String::repeatedString (".", stepsPerBar);
        return learned;
    }

    const int length = loopLengthOf (grid);

    // The note the track's intervals count from: its most frequent note, the lowest on a tie.
    int referenceNote = 0;

    if (isMelodic (track))
    {
        std::map<int, int> noteCounts;

        for (std::int64_t s = 0; s < grid.steps(); ++s)
            if (grid.hit[(size_t) s] != 0)
                ++noteCounts[grid.note[(size_t) s]];

        int bestCount = 0;

        for (const auto& [note, count] : noteCounts)
            if (count > bestCount)
            {
                referenceNote = note;
                bestCount = count;
            }
    }

    std::vector<int> occurrences ((size_t) length), hits ((size_t) length), opens ((size_t) length);
    std::vector<std::vector<int>> velocities ((size_t) length), intervals ((size_t) length);
    std::vector<std::vector<float>> latenesses ((size_t) length);

    for (std::int64_t s = 0; s < grid.steps(); ++s)
    {
        if (! grid.counts (s))
            continue;

        const auto p = (size_t) (s % length);
        ++occurrences[p];

        if (grid.hit[(size_t) s] == 0)
            continue;

        ++hits[p];
        opens[p] += grid.open[(size_t) s];
        velocities[p].push_back (grid.velocity[(size_t) s]);
        latenesses[p].push_back (grid.lateness[(size_t) s] - ((s & 1) != 0 ? swingShift : 0.0f));

        if (isMelodic (track))
        {
            const int interval = foldedInterval (grid.note[(size_t) s] - referenceNote);
            intervals[p].push_back (interval);
            learned.intervals.push_back (interval);
        }
    }

    // The base loop holds the steps the track plays at least half the time; a track that plays
    // but never that regularly keeps at least its most frequent step.
    std::vector<double> shares ((size_t) length);
    std::vector<bool> inBase ((size_t) length);
    double variability = 0.0;
    int positionsHeard = 0;
    int baseHits = 0, evenHits = 0;

    for (int p = 0; p < length; ++p)
    {
        const auto i = (size_t) p;
        shares[i] = occurrences[i] > 0 ? (double) hits[i] / occurrences[i] : 0.0;
        inBase[i] = shares[i] >= 0.5;

        if (occurrences[i] > 0)
        {
            variability += 2.0 * std::min (shares[i], 1.0 - shares[i]);
            ++positionsHeard;
        }
    }

    if (std::find (inBase.begin(), inBase.end(), true) == inBase.end())
        inBase[(size_t) std::distance (shares.begin(), std::max_element (shares.begin(), shares.end()))] = true;

    juce::String pattern, mask;

    for (int p = 0; p < length; ++p)
    {
        const auto i = (size_t) p;

        if (! inBase[i])
        {
            pattern << '.';
            continue;
        }

        ++baseHits;
        evenHits += (p % 2 == 0) ? 1 : 0;

        const int velocity = medianOf (velocities[i]);
        const float lateness = medianOf (latenesses[i]);
        const int interval = isMelodic (track) ? medianOf (intervals[i]) : 0;
        const char intervalChar = intervalCharacter (interval);

        if (track == Track::hat && opens[i] * 2 >= hits[i])
            pattern << 'O';
        else if (isMelodic (track) && intervalChar != 'x')
            pattern << intervalChar;
        else if (velocity >= 112)
            pattern << 'X';
        else if (velocity < 80)
            pattern << 'g';
        else if (lateness >= 0.1f && track != Track::stab) // STAB is delayed by the conductor anyway
            pattern << 'l';
        else
            pattern << 'x';
    }

    // Where hits may be added: every step the track was heard on; when that leaves fewer than
    // two free steps, also every step of the parity most of its hits have.
    if (track != Track::kick)
    {
        int free = 0;

        for (int p = 0; p < length; ++p)
        {
            const bool heard = hits[(size_t) p] > 0;
            mask << (heard ? 'x' : '.');
            free += heard && ! inBase[(size_t) p] ? 1 : 0;
        }

        if (free < 2)
        {
            const int parity = evenHits * 2 >= baseHits ? 0 : 1;
            juce::String widened;

            for (int p = 0; p < length; ++p)
                widened << (mask[p] == 'x' || p % 2 == parity ? 'x' : '.');

            mask = widened;
        }
    }

    // Written at the length of its repeat, with the mask folded onto that length.
    pattern = shortestRepeat (pattern);

    if (mask.length() > pattern.length())
    {
        juce::String folded;

        for (int p = 0; p < pattern.length(); ++p)
        {
            bool allowed = false;

            for (int q = p; q < mask.length(); q += pattern.length())
                allowed = allowed || mask[q] == 'x';

            folded << (allowed ? 'x' : '.');
        }

        mask = folded;
    }

    learned.pattern = pattern;
    learned.mask = mask;

    if (track != Track::kick)
    {
        const double meanVariability = positionsHeard > 0 ? variability / positionsHeard : 0.0;
        learned.weight = std::clamp (roundedToHundredths (0.5 + 3.0 * meanVariability), 0.5f, 3.5f);
    }

    return learned;
}

// How much later the odd steps come than the even ones, in steps (0 when it cannot be told).
// KICK never swings, and STAB carries the conductor's own per-bar delay: neither tells.
float swingShiftOf (const std::vector<HeardNote>& notes)
{
    std::vector<float> even, odd;

    for (const auto& n : notes)
        if (n.track != Track::kick && n.track != Track::stab)
            ((n.step & 1) != 0 ? odd : even).push_back (n.lateness);

    if (odd.empty())
        return 0.0f;

    return std::clamp (medianOf (odd) - (even.empty() ? 0.0f : medianOf (even)), 0.0f, 0.25f);
}

// How far hits stray late beyond the swing: the 90th percentile, 0.05..0.45 steps.
float loosenessOf (const std::vector<HeardNote>& notes, float swingShift)
{
    std::vector<float> late;

    for (const auto& n : notes)
        if (n.track != Track::kick)
            late.push_back (std::max (0.0f, n.lateness - ((n.step & 1) != 0 ? swingShift : 0.0f)));

    if (late.empty())
        return 0.05f;

    const auto rank = late.begin() + (std::ptrdiff_t) ((late.size() * 9) / 10);
    std::nth_element (late.begin(), rank, late.end());
    return std::clamp (roundedToHundredths (*rank), 0.05f, 0.45f);
}

// The pool of melodic changes: three unisons, then the most heard intervals.
void fillIntervals (const std::vector<int>& heard, std::int8_t (&pool)[8])
{
    std::map<int, int> counts;

    for (int interval : heard)
        if (interval != 0)
            ++counts[std::clamp (interval, -12, 12)];

    std::vector<std::pair<int, int>> ranked (counts.begin(), counts.end());
    std::stable_sort (ranked.begin(), ranked.end(),
                      [] (const auto& a, const auto& b) { return a.second > b.second; });

    std::fill (std::begin (pool), std::end (pool), (std::int8_t) 0);

    if (ranked.empty())
    {
        pool[4] = 12; // a motionless line may still jump an octave
        return;
    }

    for (size_t i = 0; i < ranked.size() && i < 5; ++i)
        pool[3 + i] = (std::int8_t) ranked[i].first;
}

juce::String styleNameFor (const juce::Array<juce::File>& readFiles)
{
    auto name = readFiles.getFirst().getFileNameWithoutExtension().trim().toUpperCase();

    if (name.isEmpty())
        name = juce::String::fromUTF8 ("L\xc3\x84RD");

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

        if (! readLoopFile (file, maxLearnedBars - totalBars, maxLearnedNotes - (int) notes.size(), loop))
            continue;

        const std::int64_t offset = (std::int64_t) totalBars * stepsPerBar;

        for (auto n : loop.notes)
        {
            n.step += offset;
            notes.push_back (n);
        }

        if (bpm <= 0.0)
            bpm = loop.bpm;

        totalBars += loop.bars;
        readFiles.add (file);
    }

    if (notes.empty())
        return { false, vemla::tr ("Kunde inte l\xc3\xa4sa n\xc3\xa5gon MIDI-fil.") };

    // The song of all files in a row, one grid per track.
    const std::int64_t steps = (std::int64_t) totalBars * stepsPerBar;
    std::vector<TrackGrid> grids;

    for (int t = 0; t < trackCount; ++t)
        grids.emplace_back (steps);

    for (const auto& n : notes)
    {
        auto& grid = grids[(size_t) n.track];
        const auto s = (size_t) n.step;

        if (grid.hit[s] == 0)
        {
            grid.hit[s] = 1;
            grid.lateness[s] = n.lateness;
            ++grid.hitCount;
        }

        grid.velocity[s] = (std::uint8_t) std::max ((int) grid.velocity[s], n.velocity);
        grid.note[s] = grid.note[s] < 0 ? n.note : std::min (grid.note[s], n.note);
        grid.open[s] |= (n.track == Track::hat && isOpenHatNote (n.note)) ? 1 : 0;
        grid.barPlays[s / stepsPerBar] = 1;
    }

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
    style.style.tempo = juce::roundToInt (std::clamp (bpm > 0.0 ? bpm : defaultFileTempo, 20.0, 400.0));
    style.style.swing = std::clamp (roundedToHundredths (swingShift / 0.25f), 0.0f, 1.0f);
    style.style.looseness = loosenessOf (notes, swingShift);
    fillIntervals (intervals, style.style.intervals);
    style.completeUnsavedFields();

    target = style;

    const int count = readFiles.size();
    juce::String status = vemla::tr ("L\xc3\xa4rde stilen ") + style.getName() + vemla::tr (" ur ")
                        + juce::String (count) + vemla::tr (count == 1 ? " MIDI-fil" : " MIDI-filer");

    if (count < files.size())
        status << " (" << (files.size() - count) << vemla::tr (" kunde inte l\xc3\xa4sas)");

    return { true, status + "." };
}

juce::String learnStyleIntoInactiveSlot (const juce::Array<juce::File>& files, LearnedStyle (&slots)[2],
                                         std::atomic<int>& activeSlot, std::atomic<int>& serial)
{
    const int slot = activeSlot.load() == 0 ? 1 : 0;
    const auto result = learnStyleFromMidiFiles (files, slots[slot]);

    if (result.learned)
    {
        activeSlot.store (slot);
        serial.fetch_add (1);
    }

    return result.status;
}

} // namespace vemla
