#pragma once

#include <cstdint>

namespace vemla
{

/** Where the song stands, counted in samples, while the transport plays.

    The host tells the position of every block in quarter notes. Adding up blocks would
    carry the host's rounding and block sizes into the music, so the clock counts whole
    samples itself and maps a sample to quarter notes through one anchor: the song start
    at the tempo in force, moved only when the tempo changes. A block that starts where
    the last one ended (within a hundredth of a quarter note) continues the count; any
    other block is a new start, placed at the sample the host's position falls on. The
    same position therefore always lands on the same sample, however the host got there.
*/
class SongClock
{
public:
    /** Forgets the running count; the next playing block starts anew. */
    void prepare (double sampleRate) noexcept;

    /** Follows a playing block that starts at the host's position and tempo. Returns true
        when playback starts here (the first playing block or a jump), false when the
        block continues the last one. */
    bool followBlock (double quarterNotes, double bpm) noexcept;

    /** The transport stopped: the next playing block starts anew. */
    void stop() noexcept { running = false; }

    /** The tempo from `sample` on (a piece boundary at or after the block start), keeping
        the position of that sample where the old tempo put it. */
    void changeTempoAt (std::int64_t sample, double bpm) noexcept;

    /** Moves the block start on by a block's length. */
    void advance (int numSamples) noexcept { blockStart += numSamples; }

    /** The song sample of the current block's first sample. */
    std::int64_t blockStartSample() const noexcept { return blockStart; }

    /** The song position of a sample, in quarter notes. */
    double quarterNotesAt (std::int64_t sample) const noexcept;

    /** The tempo the clock counts at. */
    double tempo() const noexcept { return bpm; }

    /** The song sample a note at songStep (sixteenth notes) falls on: the sample at or
        before it, a hit within a millionth of a sample below a boundary counting as on it. */
    std::int64_t sampleOfStep (double songStep) const noexcept;

    bool isRunning() const noexcept { return running; }

private:
    double quarterNotesPerSample() const noexcept;

    double sampleRate = 44100.0;
    double bpm = 120.0;
    std::int64_t anchorSample = 0;
    double anchorQuarterNotes = 0.0;
    std::int64_t blockStart = 0;
    bool running = false;
};

} // namespace vemla
