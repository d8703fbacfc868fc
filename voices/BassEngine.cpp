/*
 * Renders one monophonic bass voice. noteOn fixes the pitch, gate length, level target and
 * starting filter envelope. render then mixes a sine sub an octave down with a PolyBLEP saw and
 * runs it through two chained state-variable low-passes whose cutoff follows the decaying
 * envelope. It hands each chunk of driven samples, with its per-sample levels, to
 * addSaturatedToBoth. prepare sets the sample rate that the factors and coefficients are computed
 * from, so it should come before noteOn.
 */
#include "voices/BassEngine.h"

namespace vemla
{

namespace
{
    constexpr float kLowestCutoffHz = 90.0f;
    constexpr float kCutoffRange = 17.777779f;   // up to 1600 Hz
    constexpr float kEnvelopeSweep = 6.0f;       // the envelope opens the filter up to 7x
    constexpr float kAccentEnvelope = 1.4f;
    constexpr float kAttackSeconds = 0.0015f;
    constexpr float kReleaseSeconds = 0.03f;
    constexpr float kSawLevel = 0.7f;
    constexpr float kSubLevel = 0.55f;
    constexpr float kOutputLevel = 0.8f;
    constexpr int kSweepInterval = 16;            // samples between filter updates
}

void BassEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    reset();
}

void BassEngine::reset()
{
    amplitude = 0.0f;
    targetLevel = 0.0f;
    stage1.clear();
    stage2.clear();
    gate = 0;
}

void BassEngine::noteOn (int note, float velocity, bool accent, int lengthSamples)
{
    // Equal-tempered pitch from the note number: note 69 gives 440 Hz and note 57 gives 220 Hz.
    frequency = 440.0f * std::exp2 (static_cast<float> (note - 69) / 12.0f);
    // A zero or negative length still holds the gate for one sample.
    gate = std::max (lengthSamples, 1);
    targetLevel = 0.3f + 0.7f * velocity;
    filterEnvelope = accent ? kAccentEnvelope : 1.0f;
    filterEnvelopeFactor = decayFactor (0.08f + 0.27f * params[3], sampleRate);
    releaseFactor = decayFactor (kReleaseSeconds, sampleRate);
    attackFactor = 1.0f - onePoleFactor (kAttackSeconds, sampleRate);
}

void BassEngine::render (float* left, float* right, int numSamples)
{
    // A silent, ungated voice returns before advancing its phases, so they stand still until the
    // next note.
    if (numSamples <= 0 || (amplitude < kSilenceLevel && gate <= 0))
        return;

    const ScopedFlushDenormals flushDenormals;

    const float baseCutoff = kLowestCutoffHz * std::pow (kCutoffRange, std::clamp (params[0], 0.0f, 1.0f));
    const float resonanceQ = 0.7f + 4.8f * params[1];
    const float drive = 1.0f + 5.0f * params[2];
    const float outputScale = kOutputLevel / std::sqrt (drive);
    const float increment = frequency / sampleRate;

    for (int start = 0; start < numSamples; start += kRenderChunk)
    {
        const int n = std::min (numSamples - start, kRenderChunk);
        float shaped[kRenderChunk], level[kRenderChunk];

        for (int j = 0; j < n; ++j)
        {
            stepGatedLevel (amplitude, gate, targetLevel, attackFactor, releaseFactor);

            sawPhase = advancePhase (sawPhase, increment);
            subPhase = advancePhase (subPhase, increment * 0.5f);
            const float x = sineOfPhase (subPhase) * kSubLevel + polyBlepSaw (sawPhase, increment) * kSawLevel;

            // The count restarts with each render call, so the coefficients are also set at that
            // call's first sample.
            if ((start + j) % kSweepInterval == 0)
            {
                // With an accent the sweep starts at 6 × 1.4² + 1 = 12.76 times the base cutoff.
                const float cutoff = (kEnvelopeSweep * filterEnvelope * filterEnvelope + 1.0f) * baseCutoff;
                stage1.setCoefficients (cutoff, resonanceQ, sampleRate);
                stage2.setCoefficients (cutoff, 0.707f, sampleRate);
            }

            shaped[j] = stage2.low (stage1.low (x)) * drive;
            level[j] = amplitude;
            filterEnvelope *= filterEnvelopeFactor;
        }

        addSaturatedToBoth (shaped, level, n, outputScale, left + start, right + start);
    }
}

void BassEngine::restartClocks()
{
    sawPhase = 0.0f;
    subPhase = 0.0f;
}

} // namespace vemla
