#pragma once

#include "conductor/ConductorSettings.h"

#include <cstdint>

namespace vemla
{

/** Section types, in the order the editor names them: INTRO, GROOVE, SPÄNNING, DROPP, SLÄPP. */
namespace SectionType
{
    enum : int { intro = 0, groove, tension, drop, release };
}

/** One section of a plan: its type, its first bar counted from the plan's start, its length. */
struct Section
{
    std::int32_t type = SectionType::groove;
    std::int32_t start = 0;
    std::int32_t length = 16;
};

/** The sections of one pass through the song. A new plan overwrites only the slots it uses. */
struct SectionPlan
{
    static constexpr int capacity = 64;

    Section sections[capacity] {};
    std::int32_t count = 0;
    std::int32_t total = 1; // length in bars, at least 1
};

/** Where a bar falls in the song: which cycle, where that cycle began and how long its plan is. */
struct CyclePosition
{
    int cycle = 0;       // 0 = first pass (also every loop of it when the endless mode is off)
    int cycleStart = 0;
    int planLength = 1;
};

/** Where a position falls within a plan. */
struct SectionPosition
{
    int section = 0;
    int type = SectionType::groove;
    int offset = 0;       // bars since the section began
    float progress = 0.0f; // offset / length
};

/** Lays out the sections of a cycle (0 = the first pass) from its own seeded stream. */
void planSections (const ConductorSettings& settings, int cycle, SectionPlan& plan) noexcept;

/** The length of every endless cycle's plan. */
int endlessCycleLength (const ConductorSettings& settings) noexcept;

/** Places a bar (>= 0) in the song, given the first-pass plan. */
CyclePosition locateCycle (int bar, const SectionPlan& firstPass, const ConductorSettings& settings) noexcept;

/** Finds the section a position within a plan falls in. */
SectionPosition locateSection (const SectionPlan& plan, int position) noexcept;

/** The energy of a bar from its section type and progress, or the fixed setting when
    energy does not follow the sections.
*/
float sectionEnergy (int type, float progress, const ConductorSettings& settings) noexcept;

} // namespace vemla
