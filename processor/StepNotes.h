#pragma once

#include "conductor/PatternRecords.h"
#include "conductor/StyleTable.h"

#include <cstdint>

namespace vemla
{

/*  How a hit of a bar pattern becomes a note: whether it sounds, how late it comes, and its
    note number, velocity and length. The instrument plays by these rules and the MIDI file
    export writes by them, so a file sounds like the song. Pure functions, real-time safe.
*/

/** Whether a hit sounds at this song step: always at a probability of 0.999 and above, else
    by the seeded draw of the step and track, the same on every run. */
bool stepSounds (const vemla::StepRecord& step, std::int32_t seed, std::int64_t songStep, int track) noexcept;

/** How many steps after its song step a hit comes: its own offset, the swing of the odd steps
    (not on KICK) from the style, the user and the bar, and the bar's STAB delay on STAB. */
float stepDelayInSteps (const vemla::StepRecord& step, int track, std::int64_t songStep,
                        const vemla::BarPattern& bar, const vemla::StyleRecord& style, float userSwing) noexcept;

/** The note's velocity, 0.05..1: the step's velocity, HAT and PERC scaled by the bar's energy. */
float stepVelocity (const vemla::StepRecord& step, int track, float energy) noexcept;

/** The MIDI note of a hit: fixed drum notes, PERC around 75, BAS and STAB from the key root
    plus the bar's transposition (STAB an octave up; its step's semitone is not used). */
int stepNoteNumber (const vemla::StepRecord& step, int track, int root, int transposition) noexcept;

/** The note's length in steps. */
float stepLengthInSteps (int track, bool open) noexcept;

} // namespace vemla
