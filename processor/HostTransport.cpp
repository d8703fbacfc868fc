/*
 * Turns the host's play-head report into a TransportState: it starts from the instrument's own
 * tempo and from not playing, and lets each host value in only when that value is present and
 * sane.
 */
#include "processor/HostTransport.h"

namespace vemla
{

double clampTempo (double bpm) noexcept
{
    if (! (bpm >= minimumBpm))   // also catches NaN
        return minimumBpm;
    return juce::jmin (bpm, maximumBpm);
}

TransportState readHostTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                                  double ownBpm) noexcept
{
    TransportState state;
    state.bpm = ownBpm;

    if (position.hasValue())
    {
        state.playing = position->getIsPlaying();

        if (const auto hostBpm = position->getBpm())
        {
            // A broken tempo keeps the instrument's own tempo and stops the block from counting as
            // playing.
            if (std::isfinite (*hostBpm) && std::abs (*hostBpm) < absurdBpm)
                state.bpm = *hostBpm;
            else
                state.playing = false;
        }

        if (const auto ppq = position->getPpqPosition())
        {
            if (std::isfinite (*ppq) && std::abs (*ppq) < absurdQuarterNotes)
                state.ppq = *ppq;
            else
                state.playing = false;
        }
        else
        {
            state.playing = false;
        }
    }

    // Clamped last, so an own tempo and a host tempo both end up in 20..400.
    state.bpm = clampTempo (state.bpm);
    return state;
}

} // namespace vemla
