/*
 * Renders the kick as a sine swept from a high pitch down to its base pitch, plus a fading noise
 * click, soft-clipped and added equally to both channels. noteOn turns the macros into per-sample
 * envelope factors once per note. render carries the envelopes, phase and noise across blocks
 * until the amplitude falls below the silence level.
 */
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
    // Velocity 0.05..1 maps to 0.3825..1, so even the softest hit keeps a solid body.
    amplitude = 0.35f + 0.65f * velocity;
    pitchEnvelope = 1.0f;
    noiseEnvelope = 1.0f;
    phase = 0.0f;
    amplitudeFactor = decayFactor (0.22f + 0.33f * params[0], sampleRate);
    // A higher p1 shortens the sweep, from 0.09 s at 0 down to 0.035 s at 1.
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

    for (int start = 0; start < numSamples; start += kRenderChunk)
    {
        const int n = std::min (numSamples - start, kRenderChunk);
        float body[kRenderChunk];

        for (int j = 0; j < n; ++j)
        {
            // Squaring the envelope makes the pitch drop fast at first: at note-on with p2 at 0.5
            // the oscillator runs at 190 + 48 = 238 Hz, then settles toward 48 Hz.
            cycle = advancePhase (cycle, (kSweepHz * pitch * pitch + baseFrequency) * inverseRate);
            const float click = white.next() * clickLevel * kClickLevel;
            body[j] = (sineOfPhase (cycle) * level + click) * drive;

            level *= amplitudeFactor;
            pitch *= pitchFactor;
            clickLevel *= noiseFactor;
        }

        // The saturator works on a whole chunk at a time, which is why the body is gathered into a
        // stack buffer before it reaches the output.
        fastTanhInPlace (body, n);

        for (int j = 0; j < n; ++j)
        {
            const float y = body[j] * kOutputLevel;
            left[start + j] += y;
            right[start + j] += y;
        }
    }

    amplitude = level;
    pitchEnvelope = pitch;
    noiseEnvelope = clickLevel;
    phase = cycle;
    noise = white;
}

void KickEngine::restartClocks()
{
    // Only the noise restarts here; noteOn already resets the phase and every envelope.
    noise = NoiseSource {};
}

} // namespace vemla
