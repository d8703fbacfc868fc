#pragma once

#include "processor/MidiLoopReader.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace vemla
{
/** One track heard over all loops in a row, one entry per song step. */
struct TrackGrid
{
    std::vector<std::uint8_t> hit;
    std::vector<std::uint8_t> velocity;  // the loudest note at the step
    std::vector<int> note;               // the lowest note at the step
    std::vector<float> lateness;         // of the first note at the step
    std::vector<std::uint8_t> open;      // an open hat sounds at the step
    std::vector<std::uint8_t> barPlays;  // the track has a note in the bar
    int hitCount = 0;

    explicit TrackGrid (std::int64_t steps);

    std::int64_t steps() const { return (std::int64_t) hit.size(); }
    bool counts (std::int64_t s) const;
};

/** The song of `bars` bars, one grid per track, from notes whose steps lie within it. */
std::vector<TrackGrid> trackGridsOf (const std::vector<HeardNote>& notes, int bars);

/** Everything learned about one track. */
struct LearnedTrack
{
    juce::String pattern;
    juce::String mask;
    float weight = 0.0f;
    std::vector<int> intervals; // the interval of every hit (melodic tracks)
};

/** The loop length, in steps, that explains the track: the bar when it does so well, else
    the shortest length that does, else the one that explains it best. */
int loopLengthOf (const TrackGrid& grid);

/** A loop that repeats itself within its length, written at the length of its repeat; a bar
    stays a bar, and two bars that repeat become one. */
juce::String shortestRepeat (const juce::String& pattern);

/** The base step string the track holds most of the time, the steps a hit may be added on,
    and how much the track varies, with the odd steps' swing taken out of their timing. */
LearnedTrack learnTrack (const TrackGrid& grid, int track, float swingShift);

/** How much later the odd steps come than the even ones, in steps, 0..0.25. */
float swingShiftOf (const std::vector<HeardNote>& notes);

/** How far hits stray late beyond the swing: the 90th percentile, 0.05..0.45 steps. */
float loosenessOf (const std::vector<HeardNote>& notes, float swingShift);

/** The pool of melodic changes: three unisons, then the most heard intervals. */
void fillIntervals (const std::vector<int>& heard, std::int8_t (&pool)[8]);

/** The value rounded to two decimals, as a style stores its amounts. */
float roundedToHundredths (double value);
}
