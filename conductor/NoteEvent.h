#pragma once

#include <cstdint>

namespace vemla
{

/** The longest piece of a block the processor renders at once; every audio buffer that
    carries a piece holds this many samples. */
constexpr int maxPieceSamples = 512;

/** The most note events one piece carries. */
constexpr int maxEventsPerPiece = 256;

/** One note of one piece, on its way from the bar patterns through the lanes to the
    hosted instruments, the voice bank and the MIDI writer. A piece keeps its events
    sorted by sampleOffset. */
struct NoteEvent
{
    std::int32_t sampleOffset = 0;  ///< 0..n-1 within a piece of n samples
    std::int32_t track = 0;         ///< 0..5: KICK, HAT, CLICK, PERC, BAS, STAB
    std::int32_t note = 0;          ///< MIDI note number
    float velocity = 0.05f;         ///< 0.05..1
    std::uint8_t flag = 0;          ///< the step's open flag: open hat or accent
    std::int32_t lengthSamples = 0; ///< note length in samples
};

} // namespace vemla
