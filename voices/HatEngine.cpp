#include "voices/HatEngine.h"

#include <iterator>

namespace vemla
{

namespace
{
    // The inharmonic square-wave cluster of a classic analogue cymbal.
    constexpr float kMetalHz[HatEngine::kNumOscillators] = { 205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f };
    constexpr float kOutputLevel = 0.55f;
    constexpr float kLeftWeight = 0.8f;   // a slight lean to the right
}

void HatEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    reset();
}

void HatEngine::reset()
{
    amplitude = 0.0f;
    bandPass.clear();
    highPass.clear();
    for (auto& p : phases)
        p = 0.0f;
}

void HatEngine::noteOn (int, float velocity, bool openHat, int)
{
    amplitude = velocity;
    const float decaySeconds = openHat ? 0.18f + 0.24f * params[0]
                                       : 0.022f + 0.053f * params[0];
    decay = decayFactor (decaySeconds, sampleRate);

    const float ratio = 0.85f + 0.65f * params[1];
    for (int i = 0; i < kNumOscillators; ++i)
        increments[i] = kMetalHz[i] * ratio / sampleRate;

    bandPass.setCoefficients (8000.0f + 3500.0f * params[1], 1.2f, sampleRate);
    highPass.setCoefficients (6000.0f + 2500.0f * params[2], 0.7f, sampleRate);
    noiseMix = 0.15f + 0.45f * params[3];
}

void HatEngine::render (float* left, float* right, int numSamples)
{
    if (numSamples <= 0 || amplitude < kSilenceLevel)
        return;

    const ScopedFlushDenormals flushDenormals;

    // The loop runs on local copies of the state, which stay in registers while it writes
    // the buffers; the members could share memory with them as far as the compiler knows.
    float level = amplitude;
    float phase[kNumOscillators];
    std::copy (std::begin (phases), std::end (phases), phase);
    StateVariableFilter band = bandPass, high = highPass;
    NoiseSource white = noise;

    for (int i = 0; i < numSamples; ++i)
    {
        float metal = 0.0f;
        for (int o = 0; o < kNumOscillators; ++o)
        {
            phase[o] = advancePhase (phase[o], increments[o]);
            metal += phase[o] < 0.5f ? 1.0f : -1.0f;
        }

        const float x = metal / kNumOscillators * (1.0f - noiseMix) + white.next() * noiseMix;
        const float y = high.high (2.0f * band.band (x)) * level * kOutputLevel;
        left[i] += kLeftWeight * y;
        right[i] += y;

        level *= decay;
    }

    amplitude = level;
    std::copy (std::begin (phase), std::end (phase), phases);
    bandPass = band;
    highPass = high;
    noise = white;
}

void HatEngine::restartClocks()
{
    for (auto& p : phases)
        p = 0.0f;
    noise = NoiseSource {};
}

} // namespace vemla
