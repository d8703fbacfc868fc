/*
 * Checks DubEcho against plain references, sample for sample and with exact float equality.
 * PlainDubEcho rebuilds the echo one sample at a time from the same shared filters, interpolation
 * and saturator, and the first test runs both over scenarios that vary rate, delay, feedback,
 * tone, block sizes and song position. The second test fills an echo's lines, resets it, and
 * requires it to match a freshly prepared echo in both output and silence state. Each block calls
 * alignClock with the song position before process, because the wow follows the song clock, not a
 * count of processed samples.
 */
#include "processor/DubEcho.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace vemla;

namespace
{
/** The dub echo written sample by sample from the shared pieces, as plainly as it reads:
    the wow from the song sample, the interpolated taps, each side's high-pass and tone
    low-pass on the other side's tap, the saturator and the writes. The saturator runs over
    the same chunks as the echo's (64 samples, fewer when the delay is shorter), because its
    four-at-a-time form rounds a little differently from its one-at-a-time form. It leaves
    out going idle, which the scenarios below never reach. */
class PlainDubEcho
{
public:
    // Both lines get the same length: lineSeconds of audio at this rate plus spareSamples.
    explicit PlainDubEcho (double rate)
        : sampleRate ((float) rate),
          lineLeft ((std::size_t) (DubEcho::lineSeconds * rate) + DubEcho::spareSamples),
          lineRight (lineLeft.size())
    {
    }

    void process (std::int64_t clock, const float* input, float* left, float* right, int numSamples,
                  float delaySeconds, float feedback, float tone, float level)
    {
        const int length = (int) lineLeft.size();
        // The delay in samples is held between 8 and length - 8. For example, 0.0005 s at 48000 Hz
        // is 24 samples and passes unchanged.
        const double delay = std::clamp ((double) delaySeconds * sampleRate, 8.0, (double) (length - 8));
        // Tone maps onto a decade: 0 gives 900 Hz, 1 gives 9000 Hz, and 0.45 gives about 2536 Hz.
        const float toneHz = 900.0f * std::pow (10.0f, std::clamp (tone, 0.0f, 1.0f));
        // Coefficients are set from the current rate and tone on every call, while the filters
        // keep their running state between calls.
        highPassLeft.setCoefficients (220.0f, 0.7f, sampleRate);
        highPassRight.setCoefficients (220.0f, 0.7f, sampleRate);
        lowPassLeft.setCoefficients (toneHz, 0.8f, sampleRate);
        lowPassRight.setCoefficients (toneHz, 0.8f, sampleRate);

        // Every tap in a chunk is read before any of the chunk's writes. The chunk is therefore
        // kept below the shortest wowed delay, so each tap and its interpolation neighbour come
        // from samples written earlier. For 24 samples: 24 × 0.997 = 23.9, truncated to 23, minus
        // 2 gives 21.
        const int chunk = std::min (64, std::max (1, (int) (delay * (1.0 - wowDepth)) - 2));
        for (int start = 0; start < numSamples; start += chunk)
        {
            const int m = std::min (chunk, numSamples - start);
            std::vector<float> tapLeft ((std::size_t) m), tapRight ((std::size_t) m);
            std::vector<float> feedLeft ((std::size_t) m), feedRight ((std::size_t) m);

            for (int j = 0; j < m; ++j)
            {
                // The wow phase comes from the absolute song sample at 0.45 Hz, so song jumps and
                // negative positions change the read delay.
                const float phase = phaseAtSample (clock + start + j, (double) 0.45f / (double) sampleRate);
                // The cap at length - 2 keeps both the tap and the sample after it inside the
                // line.
                const double readDelay = std::min (delay * (1.0 + wowDepth * sineOfPhase (phase)), (double) (length - 2));
                const auto tap = tapBehind ((writeIndex + j) % length, readDelay, length);
                // The neighbour index wraps to 0 past the end of the line.
                const int next = (tap.index + 1) % length;
                tapLeft[(std::size_t) j] = lineLeft[(std::size_t) tap.index]
                    + (lineLeft[(std::size_t) next] - lineLeft[(std::size_t) tap.index]) * tap.fraction;
                tapRight[(std::size_t) j] = lineRight[(std::size_t) tap.index]
                    + (lineRight[(std::size_t) next] - lineRight[(std::size_t) tap.index]) * tap.fraction;
            }

            for (int j = 0; j < m; ++j)
            {
                // The lines cross-feed: each line takes the other side's tap through a high-pass
                // and then a low-pass, scaled by feedback. Dry input enters only the left line, so
                // it crosses to the right on the next pass.
                feedLeft[(std::size_t) j] = lowPassLeft.low (highPassLeft.high (tapRight[(std::size_t) j])) * feedback + input[start + j];
                feedRight[(std::size_t) j] = lowPassRight.low (highPassRight.high (tapLeft[(std::size_t) j])) * feedback;
            }
            fastTanhInPlace (feedLeft.data(), m);
            fastTanhInPlace (feedRight.data(), m);

            // Writes advance writeIndex with wraparound. The taps, scaled by level, are added onto
            // the existing left and right contents rather than replacing them.
            for (int j = 0; j < m; ++j)
            {
                lineLeft[(std::size_t) writeIndex] = feedLeft[(std::size_t) j];
                lineRight[(std::size_t) writeIndex] = feedRight[(std::size_t) j];
                writeIndex = (writeIndex + 1) % length;
                left[start + j] += tapLeft[(std::size_t) j] * level;
                right[start + j] += tapRight[(std::size_t) j] * level;
            }
        }
    }

private:
    // The wow swings the delay by 0.3%. For example, 0.357 s at 48000 Hz is 17136 samples, which
    // moves by about ±51.4 samples.
    static constexpr float wowDepth = 0.003f;

    float sampleRate;
    std::vector<float> lineLeft, lineRight;
    // writeIndex persists across calls, so consecutive blocks continue the same lines.
    int writeIndex = 0;
    StateVariableFilter highPassLeft, highPassRight, lowPassLeft, lowPassRight;
};

struct EchoScenario
{
    const char* name;
    double sampleRate;
    float delaySeconds, feedback, tone;
    std::vector<int> blockSizes;   // taken in turn
    std::int64_t firstSample;
    // Added to the song position after every hundredth block; it may be negative.
    std::int64_t jumpEveryHundredBlocks;   // added to the song position
};

// The scenarios cover default settings, a tiny delay with irregular blocks, a 5 s delay late in a
// song with jumps, a start 20000 samples below 2^52, and a start at a negative song position.
const EchoScenario echoScenarios[] = {
    { "default", 48000.0, 0.357f, 0.5f, 0.45f, { 512 }, 0, 0 },
    { "short delay, odd blocks", 48000.0, 0.0005f, 0.9f, 1.0f, { 1, 7, 64, 100, 13, 512, 3 }, 0, 0 },
    { "held delay, late song, jumps", 44100.0, 5.0f, 0.7f, 0.0f, { 32 }, std::int64_t (1) << 40, 987654321 },
    { "past exact doubles", 96000.0, 0.1f, 0.8f, 0.7f, { 64, 29 }, (std::int64_t (1) << 52) - 20000, 0 },
    { "before the song", 22050.0, 0.02f, 0.95f, 0.3f, { 256, 5 }, -30000, -7 },
};
} // namespace

TEST (DubEcho, GivesExactlyWhatThePlainEchoGives)
{
    for (const auto& s : echoScenarios)
    {
        DubEcho echo;
        echo.prepare (s.sampleRate);
        PlainDubEcho plain (s.sampleRate);

        NoiseSource noise;
        std::int64_t song = s.firstSample;
        // Each scenario runs 3.5 seconds of audio.
        const int total = (int) (3.5 * s.sampleRate);
        int block = 0;

        for (int done = 0; done < total; ++block)
        {
            // Block sizes cycle through the list, and the last block is cut to what remains.
            const int n = std::min (s.blockSizes[(std::size_t) block % s.blockSizes.size()], total - done);
            // Silence first (the echo skips it), then noise that keeps the lines busy.
            std::vector<float> input ((std::size_t) n), left ((std::size_t) n), right ((std::size_t) n);
            for (int i = 0; i < n; ++i)
            {
                // Left and right get their own noise before processing, so the test also checks
                // that the echo adds to them rather than overwriting.
                input[(std::size_t) i] = done + i < 3000 ? 0.0f : 0.4f * noise.next();
                left[(std::size_t) i] = 0.1f * noise.next();
                right[(std::size_t) i] = 0.1f * noise.next();
            }
            // The copies are taken before either echo runs, so both start from identical dry
            // signals.
            auto plainLeft = left, plainRight = right;

            echo.alignClock (song);
            echo.process (input.data(), left.data(), right.data(), n, s.delaySeconds, s.feedback, s.tone, 0.8f);
            plain.process (song, input.data(), plainLeft.data(), plainRight.data(), n, s.delaySeconds, s.feedback, s.tone, 0.8f);

            for (int i = 0; i < n; ++i)
            {
                // Exact equality is required, so any rounding difference fails the test at its
                // first sample.
                ASSERT_EQ (left[(std::size_t) i], plainLeft[(std::size_t) i]) << s.name << ", sample " << done + i;
                ASSERT_EQ (right[(std::size_t) i], plainRight[(std::size_t) i]) << s.name << ", sample " << done + i;
            }

            done += n;
            song += n;
            if (block % 100 == 99)
                song += s.jumpEveryHundredBlocks;
        }
        // After 3.5 seconds of fed noise the echo must not report silence.
        EXPECT_FALSE (echo.isSilent()) << s.name;
    }
}

namespace
{
struct RestartScenario
{
    const char* name;
    // Noise feeds from inputFrom up to inputUntil, and again from inputAgainFrom onward. The value
    // 1 << 30 lies far beyond any run, so it means never.
    int inputFrom, inputUntil, inputAgainFrom;   // samples after the reset that feed noise
    // The delay is indexed by done / rate, capped at index 2.
    float delaysSeconds[3];                      // in force for a second each, in turn
    float feedback;
    int blockSize;
    double seconds;
};

// Only the last scenario resumes its input inside the run, at 400000 of its 432000 samples, after
// 4800 samples of input and a long quiet stretch.
const RestartScenario restartScenarios[] = {
    { "input at once, one delay", 0, 1 << 30, 1 << 30, { 0.357f, 0.357f, 0.357f }, 0.5f, 512, 3.6 },
    { "idle first, delay grows into the old lines", 20000, 1 << 30, 1 << 30, { 0.05f, 1.2f, 3.1f }, 0.9f, 64, 3.6 },
    { "delay shrinks", 700, 1 << 30, 1 << 30, { 3.0f, 0.4f, 0.01f }, 0.8f, 100, 3.6 },
    { "odd pieces, longest delay", 3, 1 << 30, 1 << 30, { 5.0f, 5.0f, 5.0f }, 0.95f, 37, 3.6 },
    { "dies away, starts over by itself, wakes", 0, 4800, 400000, { 0.02f, 2.0f, 0.3f }, 0.2f, 256, 9.0 },
};
} // namespace

// A reset only marks the lines as old; whatever they held must still never be heard again.
TEST (DubEcho, AfterAResetSoundsExactlyAsAFreshEcho)
{
    constexpr double rate = 48000.0;

    for (const auto& s : restartScenarios)
    {
        DubEcho used, fresh;
        used.prepare (rate);
        fresh.prepare (rate);

        // Fill the used echo's lines all round with loud repeats.
        NoiseSource noise;
        std::vector<float> input (512), left (512), right (512);
        // Writing for four thirds of the line length with feedback 0.95 fills every slot of the
        // used echo's lines before the reset.
        for (int done = 0; done < 4 * used.lineLength() / 3; done += 512)
        {
            for (auto& x : input)
                x = noise.next();
            used.alignClock (done);
            used.process (input.data(), left.data(), right.data(), 512, 0.5f, 0.95f, 1.0f, 1.0f);
        }
        used.reset();

        const std::int64_t song = 1234567;
        const int total = (int) (s.seconds * rate);
        bool diedAway = false;
        for (int done = 0; done < total; done += s.blockSize)
        {
            const int n = std::min (s.blockSize, total - done);
            std::vector<float> in ((std::size_t) n), usedLeft ((std::size_t) n), usedRight ((std::size_t) n);
            for (int i = 0; i < n; ++i)
            {
                const int at = done + i;
                const bool feeding = (at >= s.inputFrom && at < s.inputUntil) || at >= s.inputAgainFrom;
                in[(std::size_t) i] = feeding ? 0.5f * noise.next() : 0.0f;
            }
            auto freshLeft = usedLeft, freshRight = usedRight;
            // The delay is picked from the block's first sample, so a block that straddles a
            // second uses the earlier value.
            const float delay = s.delaysSeconds[std::min (2, done / (int) rate)];

            used.alignClock (song + done);
            fresh.alignClock (song + done);
            used.process (in.data(), usedLeft.data(), usedRight.data(), n, delay, s.feedback, 0.6f, 1.0f);
            fresh.process (in.data(), freshLeft.data(), freshRight.data(), n, delay, s.feedback, 0.6f, 1.0f);

            // Silence detection must agree on every block, not just the audio.
            ASSERT_EQ (used.isSilent(), fresh.isSilent()) << s.name << ", sample " << done;
            // The echo only counts as having died away once the first stretch of input is over.
            diedAway = diedAway || (done > s.inputUntil && used.isSilent());
            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (usedLeft[(std::size_t) i], freshLeft[(std::size_t) i]) << s.name << ", sample " << done + i;
                ASSERT_EQ (usedRight[(std::size_t) i], freshRight[(std::size_t) i]) << s.name << ", sample " << done + i;
            }
        }
        // The echo must have gone silent by itself before its input returns, and this is checked
        // only in scenarios where input resumes within the run.
        if (s.inputAgainFrom < total)
            EXPECT_TRUE (diedAway) << s.name;
    }
}
