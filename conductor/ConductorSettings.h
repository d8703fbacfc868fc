#pragma once

#include "conductor/PatternRecords.h"
#include "conductor/StyleTable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vemla
{

/** What the processor tells the conductor once per block, read from its parameters.
    The plan-shaping fields (see settingsMatch) make the song be planned anew when they
    change; the others act on the bars generated after they change.
*/
struct ConductorSettings
{
    std::int32_t seed = 126;         // 1..9999
    std::int32_t style = -1;         // -1 automatic, 0..15 a table row, 16 the learned style
    std::int32_t phraseBars = 8;     // 4, 8, 16 or 32
    std::int32_t songBars = 128;     // 64, 128, 192, 256 or 512
    float kaos = 0.35f;              // chaos, 0..1
    std::uint8_t energyAuto = 1;     // energy follows the sections
    float energy = 0.6f;             // energy when energyAuto is off
    std::uint8_t evighet = 1;        // endless mode: new cycles after the first pass
    std::uint8_t stilVandring = 1;   // style wandering at new cycles
    std::uint8_t tonVandring = 1;    // key wandering at new cycles
    std::uint8_t locks[trackCount] {};
    const StyleRecord* learnedStyle = nullptr;
    std::int32_t learnedSerial = 0;  // changes whenever the learned style's content changes
    const PinnedBar* pins = nullptr; // sorted by bar, ascending
    std::int32_t pinCount = 0;
    std::int32_t pinSerial = 0;      // changes whenever the pin list changes
};

/** True when every plan-shaping field of the two settings is equal. */
inline bool settingsMatch (const ConductorSettings& a, const ConductorSettings& b) noexcept
{
    return a.seed == b.seed
        && a.style == b.style
        && a.phraseBars == b.phraseBars
        && a.songBars == b.songBars
        && a.evighet == b.evighet
        && a.stilVandring == b.stilVandring
        && a.tonVandring == b.tonVandring
        && a.learnedStyle == b.learnedStyle
        && a.learnedSerial == b.learnedSerial
        && a.pinSerial == b.pinSerial;
}

/** True when the two settings would generate the same bars from the song start: the
    plan-shaping fields and every other field that acts on the bars are equal. */
inline bool generatesAlike (const ConductorSettings& a, const ConductorSettings& b) noexcept
{
    return settingsMatch (a, b)
        && a.kaos == b.kaos
        && a.energyAuto == b.energyAuto
        && a.energy == b.energy
        && std::equal (std::begin (a.locks), std::end (a.locks), std::begin (b.locks))
        && a.pins == b.pins
        && a.pinCount == b.pinCount;
}

/** The phrase length in bars as every calculation uses it: at least 1. */
inline int phraseLengthOf (const ConductorSettings& s) noexcept
{
    return s.phraseBars > 1 ? s.phraseBars : 1;
}

} // namespace vemla
