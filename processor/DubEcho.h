#pragma once

#include "voices/Dsp.h"

#include <cstdint>
#include <vector>

namespace vemla
{

/** The ping-pong dub echo of the main bus.

    The mono send enters the left line only; each line is refilled from the other line's
    output through a high-pass, a tone low-pass and a soft saturator, so every repeat
    changes side and grows darker and thinner. A slow wow bends the delay slightly; its
    phase follows the song position (alignClock), so the same song sample always hears the
    same bend, whatever the host ran before.
*/
class DubEcho
{
public:
    static constexpr float lineSeconds = 3.2f;
    static constexpr int spareSamples = 8;

    /** Sizes both lines for the sample rate and clears them. Not for the audio thread. */
    void prepare (double sampleRate);

    /** Clears both lines (lazily: at once they only read as zeros), the write index and the
        filter states; the wow clock runs on. */
    void reset() noexcept;

    /** Sets the song sample that the next processed sample stands at; the wow's phase is
        read from it. Between alignments the clock counts the processed samples. */
    void alignClock (std::int64_t songSample) noexcept { clock = songSample; }

    /** Runs n samples: `input` feeds the echo, the returns are added (× level) into left
        and right. The delay is held inside the lines; feedback is the gain of each
        repeat; tone 0..1 opens the low-pass from 900 Hz to 9 kHz. Does nothing before
        prepare. */
    void process (const float* input, float* left, float* right, int numSamples,
                  float delaySeconds, float feedback, float tone, float level) noexcept;

    int lineLength() const noexcept { return (int) lineLeft.size(); }

    /** True while the lines hold nothing: after a reset until something enters, and again
        once what entered has died away below -120 dB (then the echo starts clean). */
    bool isSilent() const noexcept { return silent; }

private:
    static constexpr int chunkSamples = 64;

    void setTone (float toneAmount) noexcept;
    void readTaps (std::int64_t firstSample, int numSamples, double delay, double longestRead,
                   double wowCyclesPerSample) noexcept;
    void readTapsOneByOne (std::int64_t firstSample, int from, int to, double delay, double longestRead,
                           double wowCyclesPerSample) noexcept;
    void filterFeedback (const float* input, int numSamples, float feedback) noexcept;
    void writeFeed (int numSamples) noexcept;

    std::vector<float> lineLeft, lineRight;
    vemla::LazyLineClear oldSamples;
    int writeIndex = 0;
    float sampleRate = 44100.0f;
    vemla::StateVariableFilter highPassLeft, highPassRight, lowPassLeft, lowPassRight;
    float lowPassTone = -1.0f; // the tone the low-passes are set for; none yet
    std::int64_t clock = 0;   // the song sample of the next processed sample
    bool silent = true;   // nothing but zeros entered since the last reset
    int quietSamples = 0; // samples in a row that wrote only values below the forgotten level

    // The taps and the filtered feedback of one chunk of samples.
    alignas (16) float tapLeft[chunkSamples] {};
    alignas (16) float tapRight[chunkSamples] {};
    alignas (16) float feedLeft[chunkSamples] {};
    alignas (16) float feedRight[chunkSamples] {};
};

} // namespace vemla
