/*
 * Tests StabEngine's tempo-synced echo, its tail and note length, StabEcho's falling quiet and
 * waking, and BassEngine's zero-length notes and release after the gate, all through renderInto
 * and rms on rendered buffers. Tempo is set before prepare, and the echo delay is read back with
 * echoDelaySamples.
 */
#include "voices/BassEngine.h"
#include "voices/StabEngine.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

using namespace vemla;
using vemla::test::StereoBuffer;
using vemla::test::renderInto;
using vemla::test::rms;

namespace
{
struct EchoCase
{
    double bpm, sampleRate;
    int expectedDelay;
};

// The delay is three quarters of a beat: 0.75 × 60 / 120 × 48000 = 18000, and 0.75 × 60 / 40 ×
// 44100 = 49612.5 truncated to 49612. Tempo is held to 40–300 BPM, so 20 and 900 repeat the edge
// values.
const EchoCase echoCases[] = {
    { 120.0, 48000.0, 18000 },
    { 40.0,  44100.0, 49612 },
    { 20.0,  44100.0, 49612 },   // held at 40 BPM
    { 300.0, 48000.0, 7200 },
    { 900.0, 48000.0, 7200 },    // held at 300 BPM
};
} // namespace

TEST (StabEngine, EchoStartsThreeQuartersOfABeatAfterTheChord)
{
    for (const auto& c : echoCases)
    {
        StabEngine stab;
        stab.setTempo (c.bpm);
        stab.prepare (c.sampleRate);
        // Starting at the first sample, so the echo's start can be counted from sample 0.
        stab.noteOn (60, 1.0f, false, 2000);

        // The dry chord goes to both sides alike; the first repeat comes back on the left only.
        const int length = c.expectedDelay + 2000;
        StereoBuffer out (length);
        for (int start = 0; start < length; start += 512)
            stab.render (out.left.data() + start, out.right.data() + start, std::min (512, length - start));

        EXPECT_EQ (stab.echoDelaySamples(), c.expectedDelay) << c.bpm << " BPM";

        int firstDifference = -1;
        for (int i = 0; i < length && firstDifference < 0; ++i)
            if (out.left[(std::size_t) i] != out.right[(std::size_t) i])
                firstDifference = i;

        EXPECT_GE (firstDifference, c.expectedDelay) << c.bpm << " BPM";
        EXPECT_LT (firstDifference, c.expectedDelay + 64) << c.bpm << " BPM";
    }
}

TEST (StabEngine, EchoKeepsSoundingAfterTheChord)
{
    StabEngine stab;
    stab.setTempo (120.0);
    stab.prepare (48000.0);
    stab.noteOn (60, 1.0f, false, 1000);
    // After one second the chord itself is gone, so the level in the next half second comes from
    // the echo.
    renderInto (stab, 48000);                    // the chord has decayed by now
    const auto later = renderInto (stab, 24000);
    EXPECT_GT (rms (later.left, 0, 24000), 1.0e-4);
}

TEST (StabEcho, FallsQuietAfterItsTailAndWakesAtTheNextInput)
{
    constexpr float kRate = 48000.0f;
    StabEcho echo;
    echo.allocate (kRate);
    echo.beginBlock (0.5f, kRate);
    EXPECT_TRUE (echo.isQuiet());

    // A single impulse at the first sample, the rest of the block zero.
    float input[StabEcho::kMaxBlock] = { 1.0f };
    float tap1[StabEcho::kMaxBlock], tap2[StabEcho::kMaxBlock];
    echo.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.86f);
    EXPECT_FALSE (echo.isQuiet());

    // The loudest feedback dies away well within two minutes, and then every tap is zero.
    input[0] = 0.0f;
    int blocks = 0;
    // The loop is bounded at two minutes of blocks so a tail that never ends fails instead of
    // hanging.
    for (; blocks < 120 * 48000 / StabEcho::kMaxBlock && ! echo.isQuiet(); ++blocks)
        echo.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.86f);
    ASSERT_TRUE (echo.isQuiet());
    // Once quiet, the next block's taps must be exact zeros.
    echo.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.86f);
    for (float x : tap1)
        EXPECT_EQ (x, 0.0f);

    input[0] = 1.0f;
    echo.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.86f);
    EXPECT_FALSE (echo.isQuiet());
    input[0] = 0.0f;
    float heard = 0.0f;
    // One delay plus two blocks covers the return of the new impulse, which comes back on tap 1
    // after the saturator at about tanh(1) ≈ 0.76.
    for (int i = 0; i < echo.delaySamples() / StabEcho::kMaxBlock + 2; ++i)
    {
        echo.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.86f);
        for (float x : tap1)
            heard = std::max (heard, std::abs (x));
    }
    EXPECT_GT (heard, 0.5f);
}

TEST (StabEcho, RepeatsBelowHearingEndTheTailSoon)
{
    // The loudest feedback's tail reaches -120 dB long before the lines would hold exact
    // zeros; from there the echo writes silence and goes idle within its line length.
    constexpr float kRate = 48000.0f;
    StabEcho echo;
    echo.allocate (kRate);
    echo.beginBlock (0.476f, kRate);

    float input[StabEcho::kMaxBlock] = { 1.0f };
    float tap1[StabEcho::kMaxBlock], tap2[StabEcho::kMaxBlock];
    echo.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.86f);
    input[0] = 0.0f;

    int blocks = 0;
    // A bound of 25 seconds, well under the two minutes above, since repeats under kSilentRepeat
    // are written as zero.
    for (; blocks < 25 * 48000 / StabEcho::kMaxBlock && ! echo.isQuiet(); ++blocks)
        echo.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.86f);
    EXPECT_TRUE (echo.isQuiet());
}

TEST (StabEngine, RendersNothingBeforePrepare)
{
    StabEngine stab;
    // noteOn without prepare must not make sound; the whole buffer stays at exact zero.
    stab.noteOn (60, 1.0f, false, 1000);
    const auto out = renderInto (stab, 1024);
    EXPECT_EQ (out.left, std::vector<float> (1024, 0.0f));
    EXPECT_EQ (out.right, std::vector<float> (1024, 0.0f));
}

TEST (StabEngine, HoldsItsLevelForTheNoteLengthThenDecays)
{
    // A long gate keeps the chord at full level; a one-sample gate lets it fall at once.
    auto levelAfter = [] (int lengthSamples)
    {
        StabEngine stab;
        stab.setParam (3, 0.0f);   // 0.12 s decay
        stab.setParam (2, 0.0f);
        stab.prepare (48000.0);
        stab.noteOn (60, 1.0f, false, lengthSamples);
        const auto out = renderInto (stab, 14400);
        // The level 250 to 300 ms after the start, measured on the right side.
        return rms (out.right, 12000, 14400);
    };
    EXPECT_GT (levelAfter (20000), 100.0 * levelAfter (1));
}

TEST (BassEngine, ZeroLengthNotesStillSound)
{
    BassEngine bass;
    bass.prepare (48000.0);
    // A length of 0 must still start a note rather than being ignored.
    bass.noteOn (36, 1.0f, false, 0);
    const auto out = renderInto (bass, 512);
    EXPECT_GT (rms (out.left, 0, 512), 0.0);
}

TEST (BassEngine, ReleasesAfterTheGate)
{
    BassEngine bass;
    bass.prepare (48000.0);
    bass.noteOn (36, 1.0f, false, 4800);
    const auto out = renderInto (bass, 48000);
    // The level is measured in the second half of the 100 ms gate and compared with 30 to 40 ms
    // after it.
    const double held = rms (out.left, 2400, 4800);
    const double released = rms (out.left, 4800 + 1440, 4800 + 1920);   // 30..40 ms after the gate
    EXPECT_LT (released, held * 0.01);
}
