#include "voices/KickEngine.h"

namespace vemla
{

namespace
{
    constexpr float kSweepHz = 190.0f;        // the pitch drop on top of the base frequency
    constexpr float kClickSeconds = 0.004f;
    constexpr float kClickLevel = 0.25f;
    constexpr float kOutputLevel = 0.9f;
}

void KickEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    reset();
}

void KickEngine::reset()
{
    amplitude = 0.0f;
    pitchEnvelope = 0.0f;
    noiseEnvelope = 0.0f;
    phase = 0.0f;
}

void KickEngine::noteOn (int, float velocity, bool, int)
{
    amplitude = 0.35f + 0.65f * velocity;
    pitchEnvelope = 1.0f;
    noiseEnvelope = 1.0f;
    phase = 0.0f;
    amplitudeFactor = decayFactor (0.22f + 0.33f * params[0], sampleRate);
    pitchFactor = decayFactor (0.09f - 0.055f * params[1], sampleRate);
    noiseFactor = decayFactor (kClickSeconds, sampleRate);
    baseFrequency = 42.0f + 12.0f * params[2];
    drive = 1.2f + 2.0f * params[3];
}

void KickEngine::render (float* left, float* right, int numSamples)
{
    if (numSamples <= 0 || amplitude < kSilenceLevel)
        return;

    const ScopedFlushDenormals flushDenormals;
    const float inverseRate = 1.0f / sampleRate;

    // The loop runs on local copies of the state, which stay in registers while it writes
    // the buffers; the members could share memory with them as far as the compiler knows.
    float level = amplitude, pitch = pitchEnvelope, clickLevel = noiseEnvelope, cycle = phase;
    NoiseSource white = noise;

    for (int i = 0; i < numSamples; ++i)
    {
        cycle = advancePhase (cycle, (kSweepHz * pitch * pitch + baseFrequency) * inverseRate);
        const float click = white.next() * clickLevel * kClickLevel;
        const float y = saturate (sineOfPhase (cycle) * level + click, drive) * kOutputLevel;
        left[i] += y;
        right[i] += y;

        level *= amplitudeFactor;
        pitch *= pitchFactor;
        clickLevel *= noiseFactor;
    }

    amplitude = level;
    pitchEnvelope = pitch;
    noiseEnvelope = clickLevel;
    phase = cycle;
    noise = white;
}

} // namespace vemla
