/*
 * Tests StabEcho against PlainStabEcho, which redoes the echo step by step: two delay lines that
 * feed each other through a high-pass, a low-pass and a saturator, the input entering the first
 * line only, and a count of zero writes that marks the echo quiet. The echo is used as allocate,
 * then beginBlock to set the delay from a beat length and rate, then process for each piece. The
 * first test requires equal taps and quiet flags for several delays and piece sizes; the second
 * requires that an echo after clear sounds exactly like a new one.
 */
#include "voices/StabEcho.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vemla;

namespace
{
/** The stab echo written plainly from the shared pieces: each line's tap read one by one,
    the pass-band filters of the two lines one after the other over the piece, the
    saturator, and the writes sample by sample with the quiet count. */
class PlainStabEcho
{
public:
    // Both lines get kLineSeconds of samples plus 4; quietSamples starts at the line length, so a
    // new echo is already quiet.
    explicit PlainStabEcho (float rate)
        : line1 ((std::size_t) (StabEcho::kLineSeconds * rate) + 4), line2 (line1.size()),
          quietSamples ((int) line1.size())
    {
        highPassA.setCoefficients (StabEcho::kHighPassHz, StabEcho::kFilterQ, rate);
        lowPassA.setCoefficients (StabEcho::kLowPassHz, StabEcho::kFilterQ, rate);
        highPassB = highPassA;
        lowPassB = lowPassA;
    }

    void process (const float* input, float* tap1, float* tap2, int n, int delay, float feedback)
    {
        const int length = (int) line1.size();
        // quietSamples at the line length means the last full line of writes were zeros, so every
        // slot is zero and the taps can be filled without reading. The write index still advances
        // so later reads land where the echo's would.
        if (quietSamples >= length && std::all_of (input, input + n, [] (float x) { return x == 0.0f; }))
        {
            std::fill (tap1, tap1 + n, 0.0f);
            std::fill (tap2, tap2 + n, 0.0f);
            highPassA.clear();
            lowPassA.clear();
            highPassB.clear();
            lowPassB.clear();
            writeIndex = (writeIndex + n) % length;
            return;
        }

        // Sub-pieces of at most delay samples: every tap read in one is of a slot written before
        // it began, so all taps can be read first and filtered as a block.
        for (int start = 0; start < n; start += delay)
        {
            const int m = std::min (n - start, delay);
            for (int j = 0; j < m; ++j)
            {
                // Adding length keeps the index nonnegative; this needs delay no larger than the
                // line.
                const int readIndex = (writeIndex + j - delay + length) % length;
                tap1[start + j] = line1[(std::size_t) readIndex];
                tap2[start + j] = line2[(std::size_t) readIndex];
            }

            std::vector<float> feed1 ((std::size_t) m), feed2 ((std::size_t) m);
            highPassA.highBlock (tap2 + start, feed1.data(), m);
            lowPassA.lowBlock (feed1.data(), feed1.data(), m);
            highPassB.highBlock (tap1 + start, feed2.data(), m);
            lowPassB.lowBlock (feed2.data(), feed2.data(), m);
            for (int j = 0; j < m; ++j)
            {
                feed1[(std::size_t) j] = input[start + j] + feedback * feed1[(std::size_t) j];
                feed2[(std::size_t) j] = feedback * feed2[(std::size_t) j];
            }
            fastTanhInPlace (feed1.data(), m);
            fastTanhInPlace (feed2.data(), m);

            for (int j = 0; j < m; ++j)
            {
                // Repeats below kSilentRepeat are written as exact zero so the tail reaches real
                // silence and the quiet count can grow.
                const float into1 = std::abs (feed1[(std::size_t) j]) < StabEcho::kSilentRepeat ? 0.0f : feed1[(std::size_t) j];
                const float into2 = std::abs (feed2[(std::size_t) j]) < StabEcho::kSilentRepeat ? 0.0f : feed2[(std::size_t) j];
                line1[(std::size_t) writeIndex] = into1;
                line2[(std::size_t) writeIndex] = into2;
                // Counts zero writes in a row, capped at the line length; any nonzero write resets
                // it to 0.
                quietSamples = (into1 == 0.0f && into2 == 0.0f) ? std::min (quietSamples + 1, length) : 0;
                writeIndex = (writeIndex + 1) % length;
            }
        }
    }

    bool isQuiet() const { return quietSamples >= (int) line1.size(); }

private:
    std::vector<float> line1, line2;
    int writeIndex = 0;
    int quietSamples;
    StateVariableFilter highPassA, lowPassA, highPassB, lowPassB;
};

struct StabEchoScenario
{
    const char* name;
    float sampleRate, beatSeconds, feedback;
    std::vector<int> pieceSizes;   // taken in turn
};

// In the second row three quarters of the beat is 5.5 samples, giving the five-sample delay; in
// the third a beat of a microsecond is held at one sample, in the last ten seconds is held at the
// line.
const StabEchoScenario stabEchoScenarios[] = {
    { "half-second beat", 48000.0f, 0.5f, 0.86f, { 64 } },
    { "delay of five samples, odd pieces", 48000.0f, 5.5f / (0.75f * 48000.0f), 0.7f, { 64, 13, 1, 50 } },
    { "delay of one sample", 44100.0f, 1.0e-6f, 0.5f, { 64, 3 } },
    { "delay held at the line", 22050.0f, 10.0f, 0.9f, { 37, 64 } },
};
} // namespace

TEST (StabEcho, GivesExactlyWhatThePlainEchoGives)
{
    for (const auto& s : stabEchoScenarios)
    {
        StabEcho echo;
        echo.allocate (s.sampleRate);
        PlainStabEcho plain (s.sampleRate);

        NoiseSource noise;
        const int total = (int) (10.0f * s.sampleRate);
        int piece = 0, quietPieces = 0;

        for (int done = 0; done < total; ++piece)
        {
            // The delay is set again every eight pieces, as a host block would set it.
            if (piece % 8 == 0)
                echo.beginBlock (s.beatSeconds, s.sampleRate);

            const int n = std::min (s.pieceSizes[(std::size_t) piece % s.pieceSizes.size()], total - done);
            // Bursts of a quarter second, four seconds apart: short echoes die away and go
            // quiet (a line length of silence) in between, and wake again.
            float input[StabEcho::kMaxBlock], tap1[StabEcho::kMaxBlock], tap2[StabEcho::kMaxBlock];
            float plain1[StabEcho::kMaxBlock], plain2[StabEcho::kMaxBlock];
            // Input is a quarter second of noise in every four seconds, silence otherwise.
            for (int i = 0; i < n; ++i)
                input[i] = (done + i) % (int) (4.0f * s.sampleRate) < (int) (s.sampleRate / 4.0f) ? 0.5f * noise.next() : 0.0f;

            echo.process (input, tap1, tap2, n, s.feedback);
            // The plain echo takes the delay the echo chose, so only the processing is compared
            // here, not how the delay is derived.
            plain.process (input, plain1, plain2, n, echo.delaySamples(), s.feedback);

            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (tap1[i], plain1[i]) << s.name << ", sample " << done + i;
                ASSERT_EQ (tap2[i], plain2[i]) << s.name << ", sample " << done + i;
            }
            ASSERT_EQ (echo.isQuiet(), plain.isQuiet()) << s.name << ", sample " << done;
            quietPieces += echo.isQuiet() ? 1 : 0;
            done += n;
        }

        // Only short delays are required to go quiet in the gaps between bursts.
        if (echo.delaySamples() < 100)
            EXPECT_GT (quietPieces, 0) << s.name;
    }
}

namespace
{
struct ClearedEchoScenario
{
    const char* name;
    // inputFrom is counted in samples from the clear; each beatSeconds entry lasts one second, the
    // last held until the end.
    int inputFrom;              // samples after the clear before the input starts
    float beatSeconds[3];       // in force for a second each, in turn
    int pieceSize;
};

const ClearedEchoScenario clearedEchoScenarios[] = {
    { "input at once, one beat", 0, { 0.5f, 0.5f, 0.5f }, 64 },
    { "idle first, the delay grows into the old lines", 30000, { 0.1f, 1.0f, 3.0f }, 64 },
    { "the delay shrinks, odd pieces", 5, { 3.0f, 0.3f, 0.001f }, 13 },
};
} // namespace

// A clear only marks the lines as old; whatever they held must still never be heard again.
TEST (StabEcho, AfterAClearSoundsExactlyAsAFreshEcho)
{
    constexpr float rate = 48000.0f;

    for (const auto& s : clearedEchoScenarios)
    {
        StabEcho used, fresh;
        used.allocate (rate);
        fresh.allocate (rate);

        // Fill the used echo's lines all round with loud repeats.
        NoiseSource noise;
        float input[StabEcho::kMaxBlock], tap1[StabEcho::kMaxBlock], tap2[StabEcho::kMaxBlock];
        float fresh1[StabEcho::kMaxBlock], fresh2[StabEcho::kMaxBlock];
        used.beginBlock (2.0f, rate);
        // Four thirds of a line length of noise at feedback 0.95 leaves every slot holding loud
        // repeats.
        for (int done = 0; done < 4 * used.lineLength() / 3; done += StabEcho::kMaxBlock)
        {
            for (auto& x : input)
                x = noise.next();
            used.process (input, tap1, tap2, StabEcho::kMaxBlock, 0.95f);
        }
        used.clear();

        const int total = (int) (3.5f * rate);
        for (int done = 0; done < total; done += s.pieceSize)
        {
            const int n = std::min (s.pieceSize, total - done);
            // done / rate is the whole second reached, capped at 2 so the third beat covers the
            // last half second.
            const float beat = s.beatSeconds[std::min (2, done / (int) rate)];
            used.beginBlock (beat, rate);
            fresh.beginBlock (beat, rate);
            for (int i = 0; i < n; ++i)
                input[i] = done + i >= s.inputFrom ? 0.5f * noise.next() : 0.0f;

            used.process (input, tap1, tap2, n, 0.9f);
            fresh.process (input, fresh1, fresh2, n, 0.9f);

            ASSERT_EQ (used.isQuiet(), fresh.isQuiet()) << s.name << ", sample " << done;
            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (tap1[i], fresh1[i]) << s.name << ", sample " << done + i;
                ASSERT_EQ (tap2[i], fresh2[i]) << s.name << ", sample " << done + i;
            }
        }
    }
}
