#pragma once

#include "conductor/LaneModulator.h"
#include "conductor/NoteEvent.h"
#include "conductor/PatternRecords.h"

#include <atomic>
#include <cstdint>

namespace vemla
{

/** The snapshot the audio thread publishes for the editor.

    Every field is atomic: the audio thread stores them one by one (relaxed), readers
    load them one by one and may see fields of two successive blocks, which the next
    read corrects. The editor takes the hit indicators by exchanging them with 0.
*/
struct DisplayState
{
    static constexpr int tracks = vemla::trackCount;
    static constexpr int maxSections = 64;
    static constexpr int lanes = vemla::laneCount;

    std::atomic<std::uint32_t> stepMasks[tracks] {}; ///< bit i: step i of the shown bar is a hit
    std::atomic<std::int32_t> stepCounts[tracks] {};
    std::atomic<bool> enabled[tracks] {};
    std::atomic<float> activity[tracks] {};          ///< 1 when the track had an event
    std::atomic<std::int32_t> currentStep { 0 };      ///< song step at the end of the block
    std::atomic<std::int32_t> bar { 0 };
    std::atomic<std::int32_t> sectionType { 0 };
    std::atomic<float> energy { 0.0f };
    std::atomic<bool> playing { false };
    std::atomic<std::int32_t> key { 43 };             ///< MIDI note of the key
    std::atomic<std::int32_t> style { 0 };
    std::atomic<std::int32_t> settingsKey { -1 };     ///< seed × 64 + style + 1 in force
    std::atomic<std::int32_t> nextStyle { -1 };
    std::atomic<std::int32_t> cycleStart { 0 };
    std::atomic<std::int32_t> cycle { 0 };
    std::atomic<std::int32_t> density { 0 };
    std::atomic<std::int32_t> targetDensity { 0 };
    std::atomic<float> load { 0.0f };                 ///< processing load 0..1
    std::atomic<std::int32_t> pinCount { 0 };
    std::atomic<double> bpm { 126.0 };                ///< tempo in force, 20..400
    std::atomic<std::int32_t> sectionTypes[maxSections] {};
    std::atomic<std::int32_t> sectionStarts[maxSections] {}; ///< bars from the plan start
    std::atomic<std::int32_t> sectionCount { 0 };
    std::atomic<float> laneLevels[lanes] {};
    std::atomic<std::int32_t> laneSteps[lanes] {};
    std::atomic<std::int32_t> laneRotations[lanes] {};
    std::atomic<std::int32_t> planLength { 1 };       ///< bars, at least 1
};

// The editor reads the snapshot while the audio thread writes it: no field may hide a lock.
static_assert (std::atomic<std::uint32_t>::is_always_lock_free);
static_assert (std::atomic<std::int32_t>::is_always_lock_free);
static_assert (std::atomic<bool>::is_always_lock_free);
static_assert (std::atomic<float>::is_always_lock_free);
static_assert (std::atomic<double>::is_always_lock_free);

} // namespace vemla
