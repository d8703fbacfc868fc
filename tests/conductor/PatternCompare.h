/*
 * Equality helpers for pattern records. sameStep compares one step, sameTrack compares the loop
 * length and then every step slot, and sameBar compares each track with its enabled flag before
 * the bar-level fields. Float fields are compared by their bytes with memcmp, so 0.0 and -0.0
 * count as different and two NaNs with identical bits count as equal.
 */
#pragma once

#include "conductor/PatternRecords.h"

#include <cstring>

// Field-by-field equality (padding bytes are not part of a pattern's value).

inline bool sameStep (const vemla::StepRecord& a, const vemla::StepRecord& b)
{
    return a.hit == b.hit && a.open == b.open && a.velocity == b.velocity
        && std::memcmp (&a.probability, &b.probability, sizeof (float)) == 0
        && std::memcmp (&a.offset, &b.offset, sizeof (float)) == 0
        && a.semitone == b.semitone;
}

inline bool sameTrack (const vemla::TrackPattern& a, const vemla::TrackPattern& b)
{
    if (a.stepCount != b.stepCount)
        return false;

    // All maxSteps slots are checked, not just the first stepCount, so stale steps beyond the loop
    // make two tracks unequal.
    for (int i = 0; i < vemla::maxSteps; ++i)
        if (! sameStep (a.steps[i], b.steps[i]))
            return false;

    return true;
}

inline bool sameBar (const vemla::BarPattern& a, const vemla::BarPattern& b)
{
    for (int t = 0; t < vemla::trackCount; ++t)
        if (! sameTrack (a.tracks[t], b.tracks[t]) || a.enabled[t] != b.enabled[t])
            return false;

    return a.bar == b.bar && a.style == b.style && a.nextStyle == b.nextStyle
        && std::memcmp (a.macro, b.macro, sizeof (a.macro)) == 0
        && std::memcmp (&a.energy, &b.energy, sizeof (float)) == 0
        && a.sectionType == b.sectionType && a.cycle == b.cycle && a.cycleStart == b.cycleStart
        && a.cycleLength == b.cycleLength
        && std::memcmp (&a.stabDelay, &b.stabDelay, sizeof (float)) == 0
        && std::memcmp (&a.swingAdd, &b.swingAdd, sizeof (float)) == 0
        && a.transposition == b.transposition && a.mutedTrack == b.mutedTrack
        && a.muteUntil == b.muteUntil && a.density == b.density && a.targetDensity == b.targetDensity;
}
