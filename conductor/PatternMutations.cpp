/*
 * Provides the step-pattern edits that the bar generator builds its changes from, along with the
 * generator's own pullBack, mutate and thinToDensity. Every random choice is drawn from the
 * caller's StreamState, so the order and number of draws decide what a given stream produces.
 * mutate picks a track and a change kind by weight. It may instead pull the track one step back
 * toward its base pattern; otherwise it applies a rotate, toggle, nudge, loop-length, probability
 * or melodic edit. thinToDensity removes hits until the tracks' density fits a target set by kaos
 * and energy.
 */
#include "conductor/PatternMutations.h"

#include "conductor/BarGenerator.h"
#include "conductor/StepString.h"

#include <algorithm>
#include <cmath>

namespace vemla
{

namespace
{
    // These cap the random searches, so an edit may give up and change nothing rather than loop.
    constexpr int hitSearchTries = 16;
    constexpr int toggleTries = 24;
    constexpr int maxThinningPasses = 24;

    bool isHit (const TrackPattern& pattern, int step) noexcept
    {
        // Steps at or beyond the step count read as silent, so patterns of different lengths can
        // be compared step by step.
        return step < pattern.stepCount && pattern.steps[step].hit != 0;
    }

    /** Steps that differ in a way a listener hears: one sounds and the other not, or both
        sound at different pitches.
    */
    bool stepsDiffer (const StepRecord& a, const StepRecord& b) noexcept
    {
        const bool hitA = a.hit != 0;
        const bool hitB = b.hit != 0;
        return hitA != hitB || (hitA && a.semitone != b.semitone);
    }
}

//==============================================================================
int scaledHits (const TrackPattern& pattern) noexcept
{
    const int count = pattern.stepCount;
    // Hits are scaled to a 16-step bar and rounded: 3 hits in 12 steps give (6 + 48) / 12 = 4. The
    // max keeps the divisor at least 1.
    return (count / 2 + 16 * countHits (pattern)) / std::max (count, 1);
}

int densityOf (const TrackPattern (&tracks)[trackCount]) noexcept
{
    int density = 0;

    // Only tracks from Track::hat on are counted.
    for (int t = Track::hat; t < trackCount; ++t)
        density += scaledHits (tracks[t]);

    return density;
}

void resizeTrack (TrackPattern& pattern, int stepCount) noexcept
{
    const int n = std::clamp (stepCount, 3, maxSteps);

    // Only steps newly brought into range are cleared. Shrinking leaves the dropped steps' data
    // past the count, and a later growth clears it.
    for (int i = std::max (pattern.stepCount, 0); i < n; ++i)
        pattern.steps[i] = StepRecord {};

    pattern.stepCount = n;

    // A track is never left without a hit: an empty one gets a hit on step 0 at velocity 90.
    if (countHits (pattern) == 0)
    {
        pattern.steps[0].hit = 1;
        pattern.steps[0].velocity = 90;
    }
}

bool maskAllows (const char* mask, int step) noexcept
{
    const int length = stepTextLength (mask);
    // The mask repeats over its own length, so with a mask of length 4, step 5 reads mask[1]. An
    // empty mask allows no step.
    return length > 0 && mask[step % length] == 'x';
}

void toggleStep (TrackPattern& pattern, int track, const StyleRecord& style, StreamState& stream) noexcept
{
    // This is the hit count below which an add is possible: 2 for stab, 6 for bas, otherwise three
    // quarters of the steps (12 of 16).
    const int limit = track == Track::stab ? 2
                    : track == Track::bas  ? 6
                                           : (pattern.stepCount * 3) / 4;

    const int hits = countHits (pattern);
    // A stab with no hits, or any other track with at most one hit, always adds. Otherwise a track
    // below its limit adds with chance 0.55, and one at or above its limit removes.
    bool add = track == Track::stab ? hits == 0 : hits <= 1;

    if (! add && hits < limit)
    {
        const float u = drawUnit (stream);
        add = 0.55f > u;
    }

    const char* mask = style.masks[track];

    for (int attempt = 0; attempt < toggleTries; ++attempt)
    {
        // Up to 24 random steps are tried; when none suits, the pattern stays as it was. Adds go
        // only where the mask allows, and bas never adds on a step divisible by 4.
        const int i = drawBelow (stream, pattern.stepCount);
        StepRecord& step = pattern.steps[i];

        if (! add)
        {
            if (step.hit != 0)
            {
                step.hit = 0;
                return;
            }
        }
        else if (step.hit == 0 && maskAllows (mask, i) && ! (track == Track::bas && i % 4 == 0))
        {
            step = StepRecord {};
            step.hit = 1;
            // The velocity is 58 plus a draw mod 27, so 58..84.
            step.velocity = static_cast<std::uint8_t> (58 + draw32 (stream) % 27u);
            return;
        }
    }
}

int patternDistance (const TrackPattern& current, const TrackPattern& base) noexcept
{
    // A length mismatch adds 3 on top of the step differences. Steps past the shorter pattern
    // count as silent, so comparing 16 steps against 12 adds one for each hit in steps 12..15.
    int distance = current.stepCount != base.stepCount ? 3 : 0;
    const int span = std::max (current.stepCount, base.stepCount);

    for (int i = 0; i < span; ++i)
    {
        const bool a = isHit (current, i);
        const bool b = isHit (base, i);

        if (a != b || (a && current.steps[i].semitone != base.steps[i].semitone))
            ++distance;
    }

    return distance;
}

void rotateTrack (TrackPattern& pattern, int shift) noexcept
{
    const int count = pattern.stepCount;
    StepRecord rotated[maxSteps];

    // The double modulo keeps a negative shift in range: with 16 steps and shift -1, step 0 moves
    // to 15.
    for (int i = 0; i < count; ++i)
        rotated[((i + shift) % count + count) % count] = pattern.steps[i];

    std::copy (rotated, rotated + count, pattern.steps);
}

int pickHitStep (const TrackPattern& pattern, StreamState& stream) noexcept
{
    // This uses random tries, not a scan, so a sparse pattern can return -1 even though it has
    // hits.
    for (int attempt = 0; attempt < hitSearchTries; ++attempt)
    {
        const int i = drawBelow (stream, pattern.stepCount);

        if (pattern.steps[i].hit != 0)
            return i;
    }

    return -1;
}

//==============================================================================
// The generator's own change operators live here, beside the pattern edits they are made of.

void BarGenerator::pullBack (TrackPattern& current, const TrackPattern& base, StreamState& stream) noexcept
{
    const bool lengthsDiffer = current.stepCount != base.stepCount;

    if (lengthsDiffer)
    {
        const float u = drawUnit (stream);

        // When the lengths differ, half the time the whole change is restoring the base length.
        if (0.5f > u)
        {
            resizeTrack (current, base.stepCount);
            return;
        }
    }

    const int count = current.stepCount;
    // Starting from a random step lets any differing step be the one restored, not always the
    // first.
    const int start = drawBelow (stream, count);

    for (int k = 0; k < count; ++k)
    {
        const int i = (start + k) % count;
        // Steps past the base's count are compared against an empty record, so extra hits there
        // get cleared.
        const StepRecord baseStep = i < base.stepCount ? base.steps[i] : StepRecord {};

        if (stepsDiffer (current.steps[i], baseStep))
        {
            // The whole base record is copied, velocity and offset included, though only hit and
            // semitone decide whether steps differ.
            current.steps[i] = baseStep;
            return;
        }
    }

    // Every step already matches, so a length difference is all that is left to restore.
    if (lengthsDiffer)
        resizeTrack (current, base.stepCount);
}

void BarGenerator::mutate (StreamState& stream, float amount, bool melodicAllowed, bool skipPullBack) noexcept
{
    const StyleRecord& style = *styleInForce;

    float trackWeights[trackCount] {};

    // Locked tracks and any track before Track::hat get weight 0, so they are never edited.
    for (int t = Track::hat; t < trackCount; ++t)
        trackWeights[t] = isLocked (t) ? 0.0f : style.trackWeights[t];

    const int track = weightedPick (stream, trackWeights);

    if (track < 0)
        return;

    float kindWeights[6];
    std::copy (style.kindWeights, style.kindWeights + 6, kindWeights);

    // Melodic changes are held back unless allowed, except on stab, whose melodic change moves a
    // hit instead of a pitch.
    if (! (melodicAllowed || track == Track::stab))
        kindWeights[ChangeKind::melodic] = 0.0f;

    // Drawn even when the pull back below acts instead, so later draws stay in step.
    const int kind = weightedPick (stream, kindWeights);

    TrackPattern& current = pattern.tracks[track];
    const TrackPattern& base = basePatterns[track];

    if (! skipPullBack)
    {
        const float distance = static_cast<float> (patternDistance (current, base));
        // The further a track has drifted and the lower the amount, the likelier a pull back
        // becomes. Amount 0.5 and distance 4 give 0.9 × 0.44 = 0.396, and the chance never exceeds
        // 0.85.
        const float chance = std::min ((1.2f - 0.6f * amount) * (0.08f + 0.09f * distance), 0.85f);
        const float u = drawUnit (stream);

        if (chance > u)
        {
            pullBack (current, base, stream);
            return;
        }
    }

    const StyleRecord& trackStyle = *trackStyles[track];

    switch (kind)
    {
        case ChangeKind::rotate:
        {
            // This is drawn for every track, though only click and perc rotate, by one step either
            // way.
            const float u = drawUnit (stream);

            if (track == Track::click || track == Track::perc)
                rotateTrack (current, 0.5f > u ? 1 : -1);

            break;
        }

        case ChangeKind::toggle:
            toggleStep (current, track, trackStyle, stream);
            break;

        case ChangeKind::nudge:
        {
            // Offsets stay within 0..most, where most is at least 0.02. One nudge moves by up to
            // most × (0.5 × amount + 0.3), which is 0.8 × most at amount 1.
            const float most = std::max (trackStyle.looseness, 0.02f);
            const int i = pickHitStep (current, stream);

            if (i >= 0)
            {
                const float u = drawUnit (stream);
                StepRecord& step = current.steps[i];
                const float nudge = (2.0f * u - 1.0f) * most * (0.5f * amount + 0.3f);
                step.offset = std::clamp (step.offset + nudge, 0.0f, most);
            }

            break;
        }

        case ChangeKind::loopLength:
        {
            // Only tracks from hat to perc change loop length, and their length lists are indexed
            // from hat.
            if (track < Track::hat || track > Track::perc)
                break;

            int candidates[4];
            int candidateCount = 0;

            // Lengths below 3 are not candidates; with none left, nothing changes.
            for (int length : trackStyle.loopLengths[track - Track::hat])
                if (length >= 3)
                    candidates[candidateCount++] = length;

            if (candidateCount > 0)
                resizeTrack (current, candidates[drawBelow (stream, candidateCount)]);

            break;
        }

        case ChangeKind::probability:
        {
            if (track == Track::bas || track == Track::stab)
                break;

            const int i = pickHitStep (current, stream);

            if (i >= 0)
            {
                StepRecord& step = current.steps[i];

                // A step that is not quite certain becomes certain, and a certain step gets a
                // random chance in 0.45..0.9.
                if (step.probability < 0.99f)
                {
                    step.probability = 1.0f;
                }
                else
                {
                    const float u = drawUnit (stream);
                    step.probability = 0.45f + 0.45f * u;
                }
            }

            break;
        }

        case ChangeKind::melodic:
        {
            // On stab, the first hit moves to a random mask-allowed step other than itself. When
            // there is no hit at all, a single hit of velocity 96 is placed.
            if (track == Track::stab)
            {
                int firstHit = -1;

                for (int i = 0; i < current.stepCount && firstHit < 0; ++i)
                    if (current.steps[i].hit != 0)
                        firstHit = i;

                const char* mask = trackStyle.masks[Track::stab];
                int place = -1;

                for (int attempt = 0; attempt < hitSearchTries && place < 0; ++attempt)
                {
                    const int j = drawBelow (stream, current.stepCount);

                    if (maskAllows (mask, j) && j != firstHit)
                        place = j;
                }

                if (place < 0)
                    break;

                if (firstHit < 0)
                {
                    current.steps[place] = StepRecord {};
                    current.steps[place].hit = 1;
                    current.steps[place].velocity = 96;
                }
                else
                {
                    // The copy is made before the old place is cleared; place never equals
                    // firstHit, so the moved hit survives.
                    current.steps[place] = current.steps[firstHit];
                    current.steps[firstHit] = StepRecord {};
                }
            }
            else if (track == Track::perc || track == Track::bas)
            {
                const int i = pickHitStep (current, stream);

                if (i >= 0)
                    current.steps[i].semitone = trackStyle.intervals[drawBits (stream, 7)];
            }
            else
            {
                // Other tracks have no melodic change of their own and toggle a step instead.
                toggleStep (current, track, trackStyle, stream);
            }

            break;
        }

        default:
            break;
    }
}

void BarGenerator::thinToDensity (float energy, StreamState& stream) noexcept
{
    // Target density rises with kaos and energy: kaos 0.5 and energy 0.6 give 3 + 9 + 9 = 21.
    const int target = static_cast<int> (std::lround (6.0f * settings.kaos + 15.0f * energy + 9.0f));
    pattern.targetDensity = target;

    // Each pass removes at most one hit, so at most 24 hits go per call even if the target is not
    // reached.
    for (int pass = 0; pass < maxThinningPasses; ++pass)
    {
        if (densityOf (pattern.tracks) <= target)
            return;

        int track = -1;
        int mostHits = 0;

        // densityOf counts every track from hat on, but only unlocked tracks from hat to perc are
        // thinned. On a tie the earlier track wins.
        for (int t = Track::hat; t <= Track::perc; ++t)
        {
            const int hits = isLocked (t) ? 0 : scaledHits (pattern.tracks[t]);

            if (hits > mostHits)
            {
                mostHits = hits;
                track = t;
            }
        }

        // No thinnable track has any hits, so the target cannot be met.
        if (track < 0)
            return;

        TrackPattern& current = pattern.tracks[track];
        const TrackPattern& base = basePatterns[track];

        // Hits the track gained on the way are removed before hits of its base loop.
        bool anyStray = false;

        for (int i = 0; i < current.stepCount && ! anyStray; ++i)
            anyStray = current.steps[i].hit != 0 && ! isHit (base, i);

        int chosen = -1;
        int lowestScore = 0;

        for (int i = 0; i < current.stepCount; ++i)
        {
            // While the track has stray hits, its base hits are skipped.
            if (current.steps[i].hit == 0 || (anyStray && isHit (base, i)))
                continue;

            const float u = drawUnit (stream);
            // The quietest hit goes, and a random 0 or 1 added to each score lets the stream
            // settle equal velocities. One draw is made per candidate, so the number of draws
            // follows the hit count.
            const int score = current.steps[i].velocity + (0.5f > u ? 1 : 0);

            if (chosen < 0 || score < lowestScore)
            {
                chosen = i;
                lowestScore = score;
            }
        }

        // A track is never thinned below one hit, and reaching that ends thinning for the whole
        // call.
        if (chosen < 0 || countHits (current) < 2)
            return;

        current.steps[chosen].hit = 0;
    }
}

} // namespace vemla
