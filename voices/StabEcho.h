#pragma once

#include "voices/Dsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vemla
{

/** The cross-fed stereo dub echo of the stab voice and the STAB sample voice.

    The dry signal enters line 1 only; each line is refilled from the other line's
    band-limited output, so the repeats alternate between the left tap (line 1) and the
    right tap (line 2), each pass high-passed, low-passed and softly saturated.
    The lines are allocated in allocate() only; an unallocated echo stays silent.
*/
class StabEcho
{
public:
    static constexpr float kLineSeconds   = 2.5f;
    static constexpr float kDelayBeats    = 0.75f;   // a dotted eighth
    static constexpr float kHighPassHz    = 280.0f;
    static constexpr float kLowPassHz     = 2800.0f;
    static constexpr float kFilterQ       = 0.7f;
    static constexpr float kSilentRepeat  = 1.0e-6f;

    /** Sizes both lines to 2.5 s plus 4 samples and clears them. Not for the audio thread. */
    void allocate (float sampleRate)
    {
        const auto length = static_cast<std::size_t> (kLineSeconds * sampleRate) + 4;
        line1.assign (length, 0.0f);
        line2.assign (length, 0.0f);
        clear();
    }

    /** Zeroes both lines, the write index and the filter states. */
    void clear() noexcept
    {
        std::fill (line1.begin(), line1.end(), 0.0f);
        std::fill (line2.begin(), line2.end(), 0.0f);
        writeIndex = 0;
        quietSamples = lineLength();
        highPassA.clear();
        lowPassA.clear();
        highPassB.clear();
        lowPassB.clear();
    }

    bool isAllocated() const noexcept   { return ! line1.empty(); }
    int lineLength() const noexcept     { return static_cast<int> (line1.size()); }
    int delaySamples() const noexcept   { return delay; }

    /** Sets the delay to three quarters of a beat (held inside the line) and the pass-band filters. */
    void beginBlock (float beatSeconds, float sampleRate) noexcept
    {
        const int length = lineLength();
        const int d = static_cast<int> (kDelayBeats * beatSeconds * sampleRate);
        delay = (length - 2 >= d) ? std::max (d, 1) : length - 2;

        highPassA.setCoefficients (kHighPassHz, kFilterQ, sampleRate);
        lowPassA.setCoefficients (kLowPassHz, kFilterQ, sampleRate);
        highPassB.setCoefficients (kHighPassHz, kFilterQ, sampleRate);
        lowPassB.setCoefficients (kLowPassHz, kFilterQ, sampleRate);
    }

    /** The most samples one process() call takes. */
    static constexpr int kMaxBlock = kRenderChunk;

    /** True while both lines hold only zeros, so the echo is silent until new input. */
    bool isQuiet() const noexcept       { return quietSamples >= lineLength(); }

    /** Feeds numSamples (at most kMaxBlock) of input into line 1 and writes the two delayed
        taps (line 1, line 2). A quiet echo fed only zeros skips the work and writes zeros. */
    void process (const float* input, float* tap1, float* tap2, int numSamples, float feedback) noexcept
    {
        const int length = lineLength();
        const int n = std::min (numSamples, kMaxBlock);
        if (length == 0)
            return;

        if (isQuiet() && std::all_of (input, input + n, [] (float x) { return x == 0.0f; }))
        {
            std::fill (tap1, tap1 + n, 0.0f);
            std::fill (tap2, tap2 + n, 0.0f);
            highPassA.clear();   // they have decayed below anything the lines could hold
            lowPassA.clear();
            highPassB.clear();
            lowPassB.clear();
            writeIndex = (writeIndex + n) % length;
            return;
        }

        // A piece no longer than the delay only reads samples written before it, so the
        // taps, the filters and the saturator each run over the whole piece.
        for (int start = 0; start < n;)
        {
            const int m = std::min (n - start, delay);

            for (int j = 0; j < m; ++j)
            {
                int readIndex = writeIndex + j - delay;
                if (readIndex < 0)
                    readIndex += length;
                tap1[start + j] = line1[(std::size_t) readIndex];
                tap2[start + j] = line2[(std::size_t) readIndex];
            }

            float feed1[kMaxBlock], feed2[kMaxBlock];
            highPassA.highBlock (tap2 + start, feed1, m);
            lowPassA.lowBlock (feed1, feed1, m);
            highPassB.highBlock (tap1 + start, feed2, m);
            lowPassB.lowBlock (feed2, feed2, m);

            for (int j = 0; j < m; ++j)
            {
                feed1[j] = input[start + j] + feedback * feed1[j];
                feed2[j] = feedback * feed2[j];
            }
            fastTanhInPlace (feed1, m);
            fastTanhInPlace (feed2, m);

            for (int j = 0; j < m; ++j)
            {
                // Repeats below -120 dB are written as silence, so a fading echo empties its
                // lines and goes idle instead of circulating ever smaller numbers for a minute.
                const float into1 = std::abs (feed1[j]) < kSilentRepeat ? 0.0f : feed1[j];
                const float into2 = std::abs (feed2[j]) < kSilentRepeat ? 0.0f : feed2[j];
                line1[(std::size_t) writeIndex] = into1;
                line2[(std::size_t) writeIndex] = into2;
                quietSamples = (into1 == 0.0f && into2 == 0.0f) ? std::min (quietSamples + 1, length) : 0;

                if (++writeIndex >= length)
                    writeIndex = 0;
            }

            start += m;
        }
    }

private:
    StateVariableFilter highPassA, lowPassA, highPassB, lowPassB;
    std::vector<float> line1, line2;
    int writeIndex = 0;
    int delay = 1;
    int quietSamples = 0;   // samples since either line was last written a non-zero
    float filterRate = 0.0f; // the rate the pass-band filters are set for
};

} // namespace vemla
