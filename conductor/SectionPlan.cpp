/*
 * Lays out a song as typed sections and places any bar in it. planSections builds cycle 0 as an
 * intro, a seeded groove/tension/drop chain and a release, and builds each later endless cycle
 * from a stream keyed by its cycle number. locateCycle maps a bar to its cycle and plan start,
 * locateSection maps it to a section within that plan, and sectionEnergy turns type and progress
 * into energy.
 */
#include "conductor/SectionPlan.h"

#include "conductor/SeedHash.h"

#include <algorithm>
#include <cmath>

namespace vemla
{

namespace
{
    constexpr std::uint64_t sectionPlanPurpose = 2636;
    // Leaves room in the 64 slots for the closing section.
    constexpr int maxMiddleSections = 62;
    constexpr int maxEndlessCycle = 1000000;

    /** A length cut to whole phrases, never shorter than one phrase. */
    int roundToPhrases (int length, int phrase) noexcept
    {
        // E.g. length 20, phrase 8 gives 16; length 5 gives 8.
        const int rounded = length - (length % phrase);
        return std::max (rounded, phrase);
    }

    void append (SectionPlan& plan, int type, int start, int length) noexcept
    {
        if (plan.count >= SectionPlan::capacity)
            return;

        plan.sections[plan.count++] = { type, start, length };
    }
}

int endlessCycleLength (const ConductorSettings& settings) noexcept
{
    const int phrase = phraseLengthOf (settings);
    const int song = std::max (settings.songBars, 64);
    // E.g. songBars 100, phrase 8 gives 96, which is above the floor of 64.
    return std::max (8 * phrase, song - (song % phrase));
}

void planSections (const ConductorSettings& settings, int cycle, SectionPlan& plan) noexcept
{
    const int phrase = phraseLengthOf (settings);
    auto stream = seedStream (seedWord (settings.seed), sectionPlanPurpose,
                              static_cast<std::uint64_t> (cycle));

    plan.count = 0;
    int position = 0;

    const bool firstPass = cycle == 0;
    const int target = firstPass ? std::max (4 * phrase, settings.songBars)
                                 : endlessCycleLength (settings);

    if (firstPass)
    {
        const int intro = roundToPhrases (std::max ((drawBits (stream, 1) + 2) * phrase, 16), phrase);
        append (plan, SectionType::intro, 0, intro);
        position = intro;
    }

    int state = SectionType::groove;

    // Stops once fewer than two phrases remain; a groove begun just before that point can run past
    // target.
    while (position < target - 2 * phrase && plan.count < maxMiddleSections)
    {
        const int type = state;
        int length = 0;

        if (state == SectionType::groove)
        {
            length = roundToPhrases (std::max ((drawBelow (stream, 3) + 2) * phrase, 16), phrase);
            const float u = drawUnit (stream);
            // Groove lasts 2..4 phrases (at least 16 bars) and leads to tension 70% of the time.
            state = 0.7f > u ? SectionType::tension : SectionType::groove;
        }
        else if (state == SectionType::tension)
        {
            length = roundToPhrases (std::max ((drawBits (stream, 1) + 1) * phrase, 8), phrase);
            const float u = drawUnit (stream);
            // Tension lasts 1 or 2 phrases and leads to a drop 75% of the time.
            state = 0.75f > u ? SectionType::drop : SectionType::groove;
        }
        else
        {
            const float u = drawUnit (stream);
            // With phrase 8, both drop lengths round to 8.
            length = roundToPhrases (0.5f > u ? 8 : 4, phrase);
            state = SectionType::groove;
        }

        if (! firstPass)
            length = std::min (length, target - position);

        if (length > 0)
        {
            append (plan, type, position, length);
            position += length;
        }
    }

    const int rest = target - position;

    if (firstPass)
    {
        // The release is at least 16 bars, so the first pass can end past songBars.
        const int length = roundToPhrases (std::max (rest, 16), phrase);
        append (plan, SectionType::release, position, length);
        position += length;
    }
    else if (rest >= 1)
    {
        const float u = drawUnit (stream);
        const int type = 0.5f > u ? SectionType::release : SectionType::groove;
        // roundToPhrases never returns less than a phrase, so the min keeps a short remainder from
        // overshooting the cycle.
        const int length = std::min (rest, roundToPhrases (rest, phrase));

        if (length > 0)
        {
            append (plan, type, position, length);
            position += length;
        }
    }

    plan.total = std::max (position, 1);
}

CyclePosition locateCycle (int bar, const SectionPlan& firstPass, const ConductorSettings& settings) noexcept
{
    const int firstLength = std::max (firstPass.total, 1);
    CyclePosition where;
    where.planLength = firstLength;

    if (bar < firstLength)
        return where;

    if (settings.evighet != 0)
    {
        const int length = endlessCycleLength (settings);
        // E.g. first pass 96, cycle length 96, bar 250: k = 1, so cycle 2 starting at bar 192.
        const int k = (bar - firstLength) / length;
        where.cycle = std::min (k, maxEndlessCycle) + 1;
        where.cycleStart = firstLength + k * length;
        where.planLength = length;
        return where;
    }

    // Without the endless mode the song repeats its sections from the end of the intro on.
    const int repeatFrom = firstPass.count > 1 ? firstPass.sections[1].start : 0;
    // cycleStart puts bar - cycleStart between repeatFrom and the plan's end: with total 96 and
    // the intro ending at 16, bar 100 gets start 80 (position 20) and bar 176 gets start 160
    // (position 16).
    const int loopLength = std::max (firstLength - repeatFrom, 1);
    where.cycleStart = firstLength - repeatFrom + ((bar - firstLength) / loopLength) * loopLength;
    return where;
}

SectionPosition locateSection (const SectionPlan& plan, int position) noexcept
{
    SectionPosition where;
    const int count = std::clamp (plan.count, 0, SectionPlan::capacity);

    // The last section starting at or before position wins; if none does, section 0 is used.
    for (int i = count - 1; i >= 0; --i)
    {
        if (plan.sections[i].start <= position)
        {
            where.section = i;
            break;
        }
    }

    // Progress is unclamped: start 16, length 24, position 28 gives 0.5, and a position past the
    // end gives more than 1.
    const Section& section = plan.sections[where.section];
    where.type = section.type;
    where.offset = position - section.start;
    where.progress = static_cast<float> (where.offset) / static_cast<float> (std::max (section.length, 1));
    return where;
}

float sectionEnergy (int type, float progress, const ConductorSettings& settings) noexcept
{
    if (settings.energyAuto == 0)
        return std::clamp (settings.energy, 0.0f, 1.0f);

    const float t = progress;

    // E.g. tension at progress 0.5 gives 0.62 + 0.36 * 0.25 = 0.71.
    switch (type)
    {
        case SectionType::intro:   return 0.15f + 0.35f * t;
        case SectionType::groove:  return 0.58f + 0.08f * std::sin (3.14159f * t);
        case SectionType::tension: return 0.62f + 0.36f * t * t;
        case SectionType::drop:    return 0.34f;
        case SectionType::release: return 0.6f - 0.4f * t;
        default:                   return 0.5f;
    }
}

} // namespace vemla
