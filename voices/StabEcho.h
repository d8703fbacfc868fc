#pragma once

#include "voices/Dsp.h"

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

    /** Feeds one sample into line 1 and returns the two delayed taps (line 1, line 2). */
    void process (float input, float feedback, float& tap1, float& tap2) noexcept
    {
        const int length = lineLength();
        int readIndex = writeIndex - delay;
        if (readIndex < 0)
            readIndex += length;

        tap1 = line1[(std::size_t) readIndex];
        tap2 = line2[(std::size_t) readIndex];

        const float returnA = lowPassA.low (highPassA.high (tap2));
        const float returnB = lowPassB.low (highPassB.high (tap1));

        line1[(std::size_t) writeIndex] = fastTanh (input + feedback * returnA);
        line2[(std::size_t) writeIndex] = fastTanh (feedback * returnB);

        if (++writeIndex >= length)
            writeIndex = 0;
    }

private:
    StateVariableFilter highPassA, lowPassA, highPassB, lowPassB;
    std::vector<float> line1, line2;
    int writeIndex = 0;
    int delay = 1;
};

} // namespace vemla
