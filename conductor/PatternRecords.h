#pragma once

#include <cstdint>

namespace vemla
{

/** The six tracks, in the order every per-track array uses. */
namespace Track
{
    enum : int { kick = 0, hat, click, perc, bas, stab };
}

constexpr int trackCount = 6;
constexpr int macroCount = 4;
constexpr int maxSteps = 32;
constexpr int stepsPerBar = 16;

/** One step of one track's loop. */
struct StepRecord
{
    std::uint8_t hit = 0;        // the step sounds
    std::uint8_t open = 0;       // open hat on HAT; travels with the note as its accent/open flag
    std::uint8_t velocity = 100; // 1..127
    float probability = 1.0f;    // chance that a hit sounds; 0.999 and above always sounds
    float offset = 0.0f;         // timing offset in steps, positive = late
    std::int8_t semitone = 0;    // pitch offset for the pitched tracks
};

/** One track's loop of 3..32 steps; a loop shorter or longer than the bar runs against it. */
struct TrackPattern
{
    std::int32_t stepCount = stepsPerBar;
    StepRecord steps[maxSteps] {};
};

/** The generated content of one bar: the six loops plus everything that colours the bar.
    A plain value, copied whole into the conductor's cache and the processor's records.
*/
struct BarPattern
{
    std::int32_t bar = -1;          // -1 = nothing generated yet
    std::int32_t style = 0;         // style row in force, 16 = the learned style
    std::int32_t nextStyle = -1;    // style being mixed in track by track, -1 = none
    TrackPattern tracks[trackCount] {};
    std::uint8_t enabled[trackCount] {};
    float macro[trackCount][macroCount] {};
    float energy = 0.5f;
    std::int32_t sectionType = 0;
    std::int32_t cycle = 0;         // 0 = the first pass through the song plan
    std::int32_t cycleStart = 0;    // bar at which the current cycle (or loop of the plan) began
    std::int32_t cycleLength = 1;   // length of the current plan in bars
    float stabDelay = 0.0f;         // extra delay of every STAB hit, in steps
    float swingAdd = 0.0f;          // added to the swing of the odd steps
    std::int32_t transposition = 0; // semitones added to BAS and STAB, -5..6
    std::int32_t mutedTrack = -1;   // track silenced for a phrase
    std::int32_t muteUntil = -1;    // first bar at which the mute ends
    std::int32_t density = 0;       // hits of HAT..STAB per 16 steps, summed
    std::int32_t targetDensity = 0; // the density the last thinning aimed at
};

/** A bar the user pinned: from `bar` on, the conductor continues from these six loops. */
struct PinnedBar
{
    std::int32_t bar = 0;
    TrackPattern tracks[trackCount] {};
};

} // namespace vemla
