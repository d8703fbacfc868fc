#pragma once

#include "voices/Dsp.h"

#include <vector>

namespace vemla
{

/** The ping-pong dub echo of the main bus.

    The mono send enters the left line only; each line is refilled from the other line's
    output through a high-pass, a tone low-pass and a soft saturator, so every repeat
    changes side and grows darker and thinner. A slow wow bends the delay slightly.
*/
class DubEcho
{
public:
    static constexpr float lineSeconds = 3.2f;
    static constexpr int spareSamples = 8;

    /** Sizes both lines for the sample rate and clears them. Not for the audio thread. */
    void prepare (double sampleRate);

    /** Clears both lines, the write index and the filter states. */
    void reset() noexcept;

    /** Runs n samples: `input` feeds the echo, the returns are added (× level) into left
        and right. The delay is held inside the lines; feedback is the gain of each
        repeat; tone 0..1 opens the low-pass from 900 Hz to 9 kHz. Does nothing before
        prepare. */
    void process (const float* input, float* left, float* right, int numSamples,
                  float delaySeconds, float feedback, float tone, float level) noexcept;

    int lineLength() const noexcept { return (int) lineLeft.size(); }

private:
    std::vector<float> lineLeft, lineRight;
    int writeIndex = 0;
    float sampleRate = 44100.0f;
    vemla::StateVariableFilter highPassLeft, highPassRight, lowPassLeft, lowPassRight;
    float wowPhase = 0.0f;
    bool silent = true;   // nothing but zeros entered since the last reset

    // The taps and the filtered feedback of one chunk of samples.
    static constexpr int chunkSamples = 64;
    float tapLeft[chunkSamples] {}, tapRight[chunkSamples] {};
    float feedLeft[chunkSamples] {}, feedRight[chunkSamples] {};
};

} // namespace vemla
