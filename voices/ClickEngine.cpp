/*
 * Renders a short click. noteOn reads all four parameters and restarts the sine phase at velocity
 * level. render adds a decaying mix of that sine and band-passed noise to both channels, with the
 * right one quieter.
 */
#include "voices/ClickEngine.h"

namespace vemla
{

namespace
{
    constexpr float kLowestToneHz = 1400.0f;
    constexpr float kToneRange = 3.7142856f;      // up to 5200 Hz
    constexpr float kResonatorAboveTone = 1.3f;
    constexpr float kNoiseGain = 3.0f;
    constexpr float kOutputLevel = 0.5f;
    constexpr float kRightWeight = 0.7f;          // a slight lean to the left
}

void ClickEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    reset();
}

void ClickEngine::reset()
{
    amplitude = 0.0f;
    phase = 0.0f;
    resonator.clear();
}

// Note, flag and length are ignored; parameters set after this take effect only at the next note.
void ClickEngine::noteOn (int, float velocity, bool, int)
{
    amplitude = velocity;
    phase = 0.0f;
    toneFrequency = kLowestToneHz * std::pow (kToneRange, std::clamp (params[1], 0.0f, 1.0f));
    // Length 0 gives a 4 ms fall of about 60 dB, and length 1 gives 16 ms.
    decay = decayFactor (0.004f + 0.012f * params[0], sampleRate);
    resonator.setCoefficients (kResonatorAboveTone * toneFrequency, 2.0f + 7.0f * params[2], sampleRate);
    noiseMix = 0.1f + 0.6f * params[3];
}

void ClickEngine::render (float* left, float* right, int numSamples)
{
    if (numSamples <= 0 || amplitude < kSilenceLevel)
        return;

    const ScopedFlushDenormals flushDenormals;

    const float increment = toneFrequency / sampleRate;
    for (int i = 0; i < numSamples; ++i)
    {
        phase = advancePhase (phase, increment);
        const float ring = resonator.band (noise.next());
        const float y = (sineOfPhase (phase) * (1.0f - noiseMix) + ring * noiseMix * kNoiseGain)
                        * amplitude * kOutputLevel;
        left[i] += y;
        right[i] += kRightWeight * y;

        amplitude *= decay;
    }
}

void ClickEngine::restartClocks()
{
    // Puts the noise back at its starting state, so the noise sequence repeats from there.
    noise = NoiseSource {};
}

} // namespace vemla
