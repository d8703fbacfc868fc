#include "processor/SongClock.h"

#include <cmath>

namespace vemla
{

namespace
{
// A host position this close to where the count stands continues it (quarter notes).
constexpr double jumpToleranceQuarterNotes = 0.01;

// Rounding noise below a sample boundary that still counts as on it (samples).
constexpr double sampleSnap = 1.0e-6;
} // namespace

void SongClock::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    running = false;
}

double SongClock::quarterNotesPerSample() const noexcept
{
    return bpm / 60.0 / sampleRate;
}

double SongClock::quarterNotesAt (std::int64_t sample) const noexcept
{
    return anchorQuarterNotes + (double) (sample - anchorSample) * quarterNotesPerSample();
}

bool SongClock::followBlock (double quarterNotes, double newBpm) noexcept
{
    if (running && std::abs (quarterNotes - quarterNotesAt (blockStart)) <= jumpToleranceQuarterNotes)
        return false;

    // A new start: the song start is the anchor, so a position maps to the same sample
    // however playback reached it.
    running = true;
    bpm = newBpm;
    anchorSample = 0;
    anchorQuarterNotes = 0.0;
    blockStart = (std::int64_t) std::llround (quarterNotes / quarterNotesPerSample());
    return true;
}

void SongClock::changeTempoAt (std::int64_t sample, double newBpm) noexcept
{
    anchorQuarterNotes = quarterNotesAt (sample);
    anchorSample = sample;
    bpm = newBpm;
}

std::int64_t SongClock::sampleOfStep (double songStep) const noexcept
{
    const double stepsPerSample = quarterNotesPerSample() * 4.0;
    const double fromAnchor = (songStep - anchorQuarterNotes * 4.0) / stepsPerSample;
    return anchorSample + (std::int64_t) std::floor (fromAnchor + sampleSnap);
}

} // namespace vemla
