#include "processor/DubEcho.h"

#include <algorithm>
#include <cmath>

namespace vemla
{

namespace
{
constexpr int shortestDelay = 8;
constexpr float highPassHz = 220.0f;
constexpr float highPassQ = 0.7f;
constexpr float darkestToneHz = 900.0f;       // tone 0; tone 1 is ten times higher
constexpr float toneQ = 0.8f;
constexpr float wowHz = 0.45f;
constexpr float wowDepth = 0.003f;

// Below this everything in the lines is forgotten (-120 dB, far below hearing): the echo
// goes idle and starts clean, so a tail that has died away costs nothing and cannot leave
// rounding traces in what follows.
constexpr float forgottenLevel = 1.0e-6f;

float lineSample (const std::vector<float>& line, int index, int next, float fraction) noexcept
{
    return line[(std::size_t) index] + (line[(std::size_t) next] - line[(std::size_t) index]) * fraction;
}
} // namespace

void DubEcho::prepare (double newSampleRate)
{
    sampleRate = (float) newSampleRate;
    const auto length = (std::size_t) (lineSeconds * newSampleRate) + spareSamples;
    lineLeft.assign (length, 0.0f);
    lineRight.assign (length, 0.0f);
    reset();
}

void DubEcho::reset() noexcept
{
    std::fill (lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill (lineRight.begin(), lineRight.end(), 0.0f);
    writeIndex = 0;
    silent = true;
    quietSamples = 0;
    highPassLeft.clear();
    highPassRight.clear();
    lowPassLeft.clear();
    lowPassRight.clear();
}

void DubEcho::process (const float* input, float* left, float* right, int numSamples,
                       float delaySeconds, float feedback, float tone, float level) noexcept
{
    const int length = lineLength();
    if (length < 2 * shortestDelay)
        return;

    const double wanted = std::isfinite (delaySeconds) ? (double) delaySeconds * sampleRate : 0.0;
    const double delay = std::clamp (wanted, (double) shortestDelay, (double) (length - shortestDelay));
    // The wow may stretch the delay a little; it never reaches past the oldest sample.
    const double longestRead = (double) (length - 2);

    const float toneAmount = std::isfinite (tone) ? std::clamp (tone, 0.0f, 1.0f) : 0.0f;
    const float toneHz = darkestToneHz * std::pow (10.0f, toneAmount);
    highPassLeft.setCoefficients (highPassHz, highPassQ, sampleRate);
    highPassRight.setCoefficients (highPassHz, highPassQ, sampleRate);
    lowPassLeft.setCoefficients (toneHz, toneQ, sampleRate);
    lowPassRight.setCoefficients (toneHz, toneQ, sampleRate);

    const double wowCyclesPerSample = (double) wowHz / (double) sampleRate;

    // Lines that only ever held zeros return zeros: skip the work.
    if (silent)
    {
        silent = std::all_of (input, input + numSamples, [] (float x) { return x == 0.0f; });

        if (silent)
        {
            clock += numSamples;
            writeIndex = (writeIndex + numSamples) % length;
            return;
        }
    }

    // Every read lies at least the shortest wowed delay in the past, so a chunk shorter
    // than that only reads samples written before it: the taps, the filters and the
    // saturator can each run over the whole chunk, in the same order of operations as
    // sample by sample, but without the saturator's call in the middle of the filters.
    const int chunkLimit = std::min (chunkSamples, std::max (1, (int) (delay * (1.0 - wowDepth)) - 2));
    float written = 0.0f;
    float loudest = 0.0f;

    for (int start = 0; start < numSamples;)
    {
        const int m = std::min (numSamples - start, chunkLimit);

        for (int j = 0; j < m; ++j)
        {
            const float wowPhase = vemla::phaseAtSample (clock + start + j, wowCyclesPerSample);
            const double readDelay = std::min (delay * (1.0 + wowDepth * vemla::sineOfPhase (wowPhase)), longestRead);

            int w = writeIndex + j;
            if (w >= length)
                w -= length;
            const auto tap = vemla::tapBehind (w, readDelay, length);
            const int next = tap.index + 1 < length ? tap.index + 1 : 0;

            tapLeft[j] = lineSample (lineLeft, tap.index, next, tap.fraction);
            tapRight[j] = lineSample (lineRight, tap.index, next, tap.fraction);
        }

        // Ping-pong: each side is fed from the other, filtered once more per repeat.
        for (int j = 0; j < m; ++j)
        {
            feedLeft[j] = lowPassLeft.low (highPassLeft.high (tapRight[j])) * feedback + input[start + j];
            feedRight[j] = lowPassRight.low (highPassRight.high (tapLeft[j])) * feedback;
        }

        vemla::fastTanhInPlace (feedLeft, m);
        vemla::fastTanhInPlace (feedRight, m);

        for (int j = 0; j < m; ++j)
        {
            const float intoLeft = feedLeft[j];
            const float intoRight = feedRight[j];
            lineLeft[(std::size_t) writeIndex] = intoLeft;
            lineRight[(std::size_t) writeIndex] = intoRight;
            written += intoLeft + intoRight;
            loudest = std::max (loudest, std::max (std::abs (intoLeft), std::abs (intoRight)));

            if (++writeIndex >= length)
                writeIndex = 0;

            left[start + j] += tapLeft[j] * level;
            right[start + j] += tapRight[j] * level;
        }

        start += m;
    }

    clock += numSamples;

    // A NaN that reached the lines or filters would feed back for ever: start clean. So
    // does an echo whose whole lines have died away.
    quietSamples = loudest < forgottenLevel ? quietSamples + numSamples : 0;
    if (! std::isfinite (written) || quietSamples >= length)
        reset();
}

} // namespace vemla
