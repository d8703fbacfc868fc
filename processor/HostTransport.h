#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vemla
{

/** Where the song is at the start of a block: whether it plays, its tempo and its position
    in quarter notes. */
struct TransportState
{
    bool playing = false;
    double bpm = 126.0;
    double ppq = 0.0;
};

/** Tempo limits of the instrument; a host tempo outside is held to them. */
constexpr double minimumBpm = 20.0;
constexpr double maximumBpm = 400.0;

/** Host values beyond these are taken as broken and make the block count as not playing:
    a tempo of a million BPM or a position of a hundred million quarter notes is no song. */
constexpr double absurdBpm = 1.0e6;
constexpr double absurdQuarterNotes = 1.0e8;

/** Holds a tempo to 20..400 BPM. */
double clampTempo (double bpm) noexcept;

/** Reads the host's play head position. No position, no song position, or a tempo or position
    that is not a finite, sensible number all mean not playing; the tempo then comes from the
    instrument's own tempo setting. The result's tempo is always held to 20..400 BPM. */
TransportState readHostTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                                  double ownBpm) noexcept;

} // namespace vemla
