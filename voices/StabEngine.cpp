/*
 * Renders a chord stab: noteOn turns one note into eight saw increments (four chord tones, each
 * detuned up and down) and restarts the amplitude and filter envelopes. render sums the saws,
 * low-passes them under a decaying cutoff sweep and runs the result through the echo in chunks,
 * adding echo taps and dry signal to the output. render does nothing until prepare has allocated
 * the echo.
 */
#include "voices/StabEngine.h"

namespace vemla
{

namespace
{
    constexpr int kChordOffsets[4] = { 0, 3, 7, 10 };     // minor seventh
    constexpr float kDetuneUp = 1.004f;
    constexpr float kDetuneDown = 0.996f;
    constexpr float kFilterEnvelopeSeconds = 0.12f;
    constexpr float kLowestCutoffHz = 350.0f;
    // Cutoff maps exponentially from p0: 0 gives 350 Hz, 0.5 about 1255 Hz, 1 about 4500 Hz.
    constexpr float kCutoffRange = 12.857142f;            // up to 4500 Hz
    constexpr float kEnvelopeSweep = 3.0f;
    constexpr float kChordQ = 1.4f;
    constexpr float kSawMixLevel = 0.2f;
    constexpr float kDryLevel = 0.8f;
    constexpr int kSweepInterval = 16;
}

void StabEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    echo.allocate (sampleRate);
    reset();
}

void StabEngine::reset()
{
    amplitude = 0.0f;
    filterEnvelope = 0.0f;
    chordLowPass.clear();
    echo.clear();
}

void StabEngine::setTempo (double bpm)
{
    // Tempo is clamped to 40–300 bpm, so 120 bpm gives a 0.5 s beat.
    beatSeconds = static_cast<float> (60.0 / std::clamp (bpm, 40.0, 300.0));
}

void StabEngine::noteOn (int note, float velocity, bool, int lengthSamples)
{
    for (int n = 0; n < 4; ++n)
    {
        // Note 69 is 440 Hz; for note 60 the minor third (offset 3) gives 440·2^(−6/12) ≈ 311 Hz.
        const float f = 440.0f * std::exp2 (static_cast<float> (note + kChordOffsets[n] - 69) / 12.0f);
        increments[2 * n] = f * kDetuneUp / sampleRate;
        increments[2 * n + 1] = f * kDetuneDown / sampleRate;
    }
    amplitude = velocity;
    filterEnvelope = 1.0f;
    // A zero or negative length still holds the level for one sample before the decay starts.
    gate = std::max (lengthSamples, 1);
    // Decay time runs from 0.12 s at p3 = 0 to 0.45 s at p3 = 1.
    amplitudeFactor = decayFactor (0.12f + 0.33f * params[3], sampleRate);
    filterEnvelopeFactor = decayFactor (kFilterEnvelopeSeconds, sampleRate);
}

void StabEngine::render (float* left, float* right, int numSamples)
{
    if (numSamples <= 0 || ! echo.isAllocated())
        return;

    const ScopedFlushDenormals flushDenormals;

    echo.beginBlock (beatSeconds, sampleRate);
    const float feedback = 0.3f + 0.56f * params[1];
    const float wet = 0.15f + 0.5f * params[2];
    const float baseCutoff = kLowestCutoffHz * std::pow (kCutoffRange, std::clamp (params[0], 0.0f, 1.0f));

    // A chord that has died away into an echo holding only zeros has nothing to add.
    if (amplitude <= kSilenceLevel && echo.isQuiet())
        return;

    for (int start = 0; start < numSamples; start += kRenderChunk)
    {
        const int n = std::min (numSamples - start, kRenderChunk);
        float dry[kRenderChunk], tap1[kRenderChunk], tap2[kRenderChunk];

        for (int j = 0; j < n; ++j)
        {
            dry[j] = 0.0f;
            if (amplitude > kSilenceLevel)
            {
                float chord = 0.0f;
                for (int s = 0; s < kNumSaws; ++s)
                {
                    phases[s] = advancePhase (phases[s], increments[s]);
                    chord += polyBlepSaw (phases[s], increments[s]);
                }

                // Coefficients are refreshed only every 16 samples, counted from the block start;
                // at envelope 1 the cutoff is four times the base.
                if ((start + j) % kSweepInterval == 0)
                    chordLowPass.setCoefficients ((kEnvelopeSweep * filterEnvelope + 1.0f) * baseCutoff, kChordQ, sampleRate);

                dry[j] = chordLowPass.low (chord * kSawMixLevel) * amplitude;

                // The chord holds its level for the note length, then decays.
                if (gate > 0)
                    --gate;
                if (gate == 0)
                    amplitude *= amplitudeFactor;
                filterEnvelope *= filterEnvelopeFactor;
            }
        }

        // The echo runs even on chunks whose dry signal is all zeros, so its tail keeps sounding
        // after the chord.
        echo.process (dry, tap1, tap2, n, feedback);

        for (int j = 0; j < n; ++j)
        {
            // Output is added to the buffers, not written over them.
            left[start + j] += tap1[j] * wet + kDryLevel * dry[j];
            right[start + j] += tap2[j] * wet + kDryLevel * dry[j];
        }
    }
}

void StabEngine::restartClocks()
{
    // Only the saw phases restart; the envelopes and echo keep their state.
    for (auto& p : phases)
        p = 0.0f;
}

} // namespace vemla
