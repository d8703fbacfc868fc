/*
 * Checks that tempo is clamped to 20–400 and how host position data is read. Host play state,
 * tempo and song position are packed into a JUCE PositionInfo and passed to readHostTransport with
 * a fallback tempo of 126. A usable host tempo is clamped rather than rejected. A missing or
 * non-finite tempo falls back to 126. A missing, non-finite or absurd value stops playback, and
 * the returned song position is finite in every case.
 */
#include "processor/HostTransport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vemla;

namespace
{
// An empty bpm or ppq Optional leaves that field unset in the position info.
juce::Optional<juce::AudioPlayHead::PositionInfo> hostPosition (bool playing, juce::Optional<double> bpm,
                                                                juce::Optional<double> ppq)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (playing);
    info.setBpm (bpm);
    info.setPpqPosition (ppq);
    return info;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
} // namespace

TEST (HostTransport, TempoIsHeldBetween20And400)
{
    const struct { double in, out; } cases[] = {
        { 10.0, 20.0 }, { 20.0, 20.0 }, { 126.0, 126.0 }, { 400.0, 400.0 }, { 1000.0, 400.0 },
        { -5.0, 20.0 }, { notANumber, 20.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (clampTempo (c.in), c.out) << c.in;
}

TEST (HostTransport, APlayingHostGivesItsTempoAndPosition)
{
    const auto t = readHostTransport (hostPosition (true, 133.0, 17.5), 126.0);
    EXPECT_TRUE (t.playing);
    EXPECT_EQ (t.bpm, 133.0);
    EXPECT_EQ (t.ppq, 17.5);
}

// Contrasting cases: 1000 bpm is clamped to 400 and still plays, while 1e300 counts as broken and
// falls back to 126 without playing. A missing tempo still plays at the fallback, but a broken
// song position stops playback while keeping the host tempo.
TEST (HostTransport, MissingOrBrokenValuesMeanNotPlaying)
{
    const struct { const char* what; juce::Optional<juce::AudioPlayHead::PositionInfo> position; bool playing; double bpm; } cases[] = {
        { "no position", {}, false, 126.0 },
        { "no song position", hostPosition (true, 140.0, {}), false, 140.0 },
        { "no tempo", hostPosition (true, {}, 4.0), true, 126.0 },
        { "NaN tempo", hostPosition (true, notANumber, 4.0), false, 126.0 },
        { "infinite tempo", hostPosition (true, inf, 4.0), false, 126.0 },
        { "absurd tempo", hostPosition (true, 1.0e300, 4.0), false, 126.0 },
        { "NaN position", hostPosition (true, 120.0, notANumber), false, 120.0 },
        { "infinite position", hostPosition (true, 120.0, -inf), false, 120.0 },
        { "absurd position", hostPosition (true, 120.0, 1.0e12), false, 120.0 },
        { "stopped", hostPosition (false, 120.0, 8.0), false, 120.0 },
        { "slow host", hostPosition (true, 10.0, 8.0), true, 20.0 },
        { "fast host", hostPosition (true, 1000.0, 8.0), true, 400.0 },
    };
    for (const auto& c : cases)
    {
        const auto t = readHostTransport (c.position, 126.0);
        EXPECT_EQ (t.playing, c.playing) << c.what;
        EXPECT_EQ (t.bpm, c.bpm) << c.what;
        // Even when the host position is NaN or infinite, the reported position must be finite.
        EXPECT_TRUE (std::isfinite (t.ppq)) << c.what;
    }
}
